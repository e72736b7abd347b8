#pragma once
// Scripted devices for the input-mapping tests: queue raw events, then Frame() runs the frame
// the way the game loop does (devices first, then the manager).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "packages/inputmap/InputMapManager.h"

namespace inputmap::testing {

class InputMapFixture : public ::testing::Test {
protected:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    void SetUp() override {
        engine::ResetProcessState();
        const LoadReport report = manager.LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json");
        ASSERT_TRUE(report.Clean()) << (report.problems.empty() ? "not loaded" : report.problems.front().Describe());
    }
    void TearDown() override { engine::ResetProcessState(); }

    void Frame(double seconds = FRAME_SECONDS) {
        engine::Time::BeginFrame(seconds);
        engine::InputDevices::BeginFrame();
        manager.Update();
    }

    Player& player() { return *manager.GetPlayer(Players::Player0); }

    InputMapManager manager;
};

}  // namespace inputmap::testing
