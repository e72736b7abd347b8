#include "packages/inputmap/InputMappingManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputDevices.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace inputmap::testing {
namespace {

using engine::InputDevices;
using engine::Key;

class CountingSink final : public UiNavigationSink {
public:
    void Navigate(int, int) override { ++steps; }
    void Submit() override { ++submits; }
    void Cancel() override {}
    int steps = 0;
    int submits = 0;
};

class InputMappingManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputDevices::Reset();
        ASSERT_TRUE(InputMappingManager::Map().LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json").Clean());
    }
    void TearDown() override {
        InputMappingManager::SetUiSink(&engine::UiSystem::Get());  // where menus go in the game
        InputDevices::Reset();
        EngineTest::TearDown();
    }
    void Press(Key key) {
        for (bool down : {true, false}) {
            InputDevices::QueueKey(key, down);
            InputDevices::BeginFrame();
            engine::World::Get().Tick(1.0 / 60.0);
        }
    }
};

// Whoever owns the menus (the UI, or nothing while a game screen wants none) takes the feed the
// world updates each frame.
TEST_F(InputMappingManagerTest, MenuInputGoesToTheSinkSetForIt) {
    CountingSink sink;
    InputMappingManager::SetUiSink(&sink);
    Press(Key::DownArrow);
    Press(Key::Return);
    EXPECT_EQ(sink.steps, 1);
    EXPECT_EQ(sink.submits, 1);

    InputMappingManager::SetUiSink(nullptr);
    Press(Key::DownArrow);
    EXPECT_EQ(sink.steps, 1);
}

}  // namespace
}  // namespace inputmap::testing
