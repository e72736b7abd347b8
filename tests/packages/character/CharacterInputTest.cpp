#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Cursor.h"
#include "packages/character/CharacterInput.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

class CharacterInputTest : public CharacterTest {};

// What the input asks of the cursor when play starts and stops, with and without a handler.
TEST_F(CharacterInputTest, CursorRequestsGoToTheHandlerOrElseToTheCursor) {
    std::vector<std::string> asked;
    CharacterInput::SetCursorHandler([&](bool show) { asked.push_back(show ? "show" : "hide"); });
    auto* player = SceneObject::Create("Player");
    auto* input = player->AddComponent<CharacterInput>();
    input->disableCursor = true;
    input->SetEnabled(false);
    asked.clear();

    input->SetEnabled(true);
    input->SetGameplayInput(false);
    input->SetGameplayInput(false);  // no change, no request
    input->SetGameplayInput(true);
    input->SetEnabled(false);
    EXPECT_EQ(asked, (std::vector<std::string>{"hide", "show", "hide", "show"}));
    EXPECT_TRUE(Cursor::Visible());  // the handler decides; the input touched nothing
    EXPECT_EQ(Cursor::LockMode(), CursorLockMode::None);

    // Without a handler the input sets the cursor itself; without disableCursor it asks nothing.
    CharacterInput::SetCursorHandler({});
    input->SetEnabled(true);
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockMode(), CursorLockMode::Locked);
    input->SetEnabled(false);
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockMode(), CursorLockMode::None);
    input->disableCursor = false;
    CharacterInput::SetCursorHandler([&](bool show) { asked.push_back(show ? "show" : "hide"); });
    asked.clear();
    input->SetEnabled(true);
    input->SetEnabled(false);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace character::testing
