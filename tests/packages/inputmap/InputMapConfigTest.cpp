#include "packages/inputmap/InputMapConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputMapFixture.h"
#include "engine/core/Log.h"
#include "packages/inputmap/TouchControls.h"

namespace inputmap::testing {
namespace {

// A one-map file around the given bindings.
std::string KeyboardMap(const std::string& bindings) {
    return R"({"maps": [{"player": "Player0", "controller": "Keyboard", "bindings": [)" + bindings + "]}]}";
}

bool AnyContains(const std::vector<std::string>& problems, const std::string& fragment) {
    for (const std::string& p : problems) {
        if (p.find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST(InputMapConfigTest, DamagedEntriesAreNamedAndSkipped) {
    struct Case {
        std::string text;
        std::string fragment;     // what the message must say, entry path included
        size_t bindingsKept;      // of the first map
    };
    const std::vector<Case> cases = {
        {KeyboardMap(R"({"action": "Jump", "key": "Spcae"}, {"action": "Jump", "key": "Space"})"),
         "maps[0] (Keyboard).bindings[0] (Jump): unknown key \"Spcae\"", 1},
        {KeyboardMap(R"({"action": "Jumpp", "key": "Space"})"), "maps[0] (Keyboard).bindings[0]: unknown action \"Jumpp\"", 0},
        {KeyboardMap(R"({"action": 14, "key": "Space"})"), "unknown action 14", 0},
        {KeyboardMap(R"({"key": "Space"})"), "bindings[0]: needs an \"action\"", 0},
        {KeyboardMap(R"({"action": "Horizontal", "positive": "D", "negative": "Left Arrow"})"),
         "bindings[0] (Horizontal).negative: unknown key \"Left Arrow\"", 0},
        {KeyboardMap(R"({"action": "Jump", "key": "Space", "axis": "X"})"), "needs exactly one of", 0},
        {KeyboardMap(R"({"action": "Jump", "axis": "X"})"), "a keyboard has no axes", 0},
        {KeyboardMap(R"({"action": "Jump", "key": "Space", "sacle": 2})"), "unknown field \"sacle\" (ignored)", 1},
        {KeyboardMap(R"("Space")"), "bindings[0]: must be an object", 0},
        {R"({"maps": [{"player": "Player0", "controller": "Mouse", "bindings": [{"action": "Fire1", "button": 5}]}]})",
         "unknown mouse button 5", 0},
        {R"({"maps": [{"player": "Player0", "controller": "Mouse", "bindings": [{"action": "Mouse_X", "axis": "X", "scale": "fast"}]}]})",
         "\"scale\" must be a number", 0},
        {R"({"maps": [{"player": "Player0", "controller": "Joystick", "bindings": [{"action": "Jump", "button": "A"}]}]})",
         "unknown gamepad button \"A\"", 0},
        {R"({"maps": [{"player": "Player0", "controller": "Joystick", "bindings": [{"action": "Fire1", "axis": "RightTrigger", "range": "half"}]}]})",
         "\"range\" must be", 0},
        {R"({"stickDeadZone": 1.5, "maps": [{"player": "Player0", "controller": "Keyboard", "bindings": []}]})",
         "stickDeadZone: must be a number from 0 to 0.95", 0},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        InputMapConfig config;
        const LoadReport report = ParseInputMapConfig(c.text, "test.json", config);
        EXPECT_TRUE(report.loaded) << c.text;
        for (const std::string& problem : report.problems) EXPECT_EQ(problem.rfind("test.json: ", 0), 0u) << problem;
        EXPECT_TRUE(AnyContains(report.problems, c.fragment))
            << c.fragment << "\n got: " << (report.problems.empty() ? "(nothing)" : report.problems.front());
        EXPECT_TRUE(capture.Contains(c.fragment)) << c.fragment;
        ASSERT_EQ(config.maps.size(), 1u) << c.text;
        EXPECT_EQ(config.maps[0].bindings.size(), c.bindingsKept) << c.text;
    }
}

TEST(InputMapConfigTest, DamagedMapsAndControllersAreSkipped) {
    const std::string text = R"({
      "customControllers": [
        {"name": "Pad", "sourceId": 3, "axes": [{"id": 0, "name": "X"}, {"id": 0, "name": "Y"}], "buttons": [{"name": "B"}]},
        {"name": "Pad", "sourceId": 4},
        {"sourceId": 5}
      ],
      "maps": [
        {"player": "Player7", "controller": "Keyboard", "bindings": []},
        {"player": "Player0", "controller": "Gamepad", "bindings": []},
        {"player": "Player0", "controller": "Custom", "customController": "Nope", "bindings": []},
        {"player": "Player0", "controller": "Custom", "customController": "Pad", "bindings": [{"action": "Jump", "button": "B"}, {"action": "Horizontal", "axis": "X"}]},
        {"player": "System", "controller": "Keyboard", "category": "Menus", "bindings": [{"action": "Pause", "key": "F1"}]},
        {"player": "Player0", "controller": "Mouse"}
      ]})";
    engine::LogCapture capture;
    InputMapConfig config;
    const LoadReport report = ParseInputMapConfig(text, "test.json", config);
    ASSERT_TRUE(report.loaded);
    for (const char* fragment : {
             "customControllers[0] (\"Pad\").axes[1]: repeats an earlier element",
             "customControllers[0] (\"Pad\").buttons[0]: needs an integer \"id\"",
             "customControllers[1] (\"Pad\"): has the same name",
             "customControllers[2]: needs a \"name\"",
             "maps[0]: \"player\" must be",
             "maps[1]: \"controller\" must be",
             "maps[2]: \"customController\" must name",
             "maps[3] (Custom).bindings[0] (Jump): \"Pad\" has no button \"B\"",
             "maps[4]: unknown category \"Menus\"",
             "maps[5] (Mouse): needs a list of \"bindings\"",
         }) {
        EXPECT_TRUE(AnyContains(report.problems, fragment)) << fragment;
    }
    ASSERT_EQ(config.customControllers.size(), 1u);
    EXPECT_EQ(config.customControllers[0].axes.size(), 1u);
    ASSERT_EQ(config.maps.size(), 2u);
    EXPECT_EQ(config.maps[0].bindings.size(), 1u);  // the axis binding survives
    EXPECT_EQ(config.maps[1].player, Players::System);
}

using InputMapLoadTest = InputMapFixture;

TEST_F(InputMapLoadTest, UnreadableFilesLoadNothingAndKeepTheMapInUse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"maps\": [", "broken.json: [json.exception.parse_error"},
        {"[1, 2]", "broken.json: the top level must be an object"},
        {"", "broken.json: [json.exception.parse_error"},
        {"{\"stickDeadZone\": 2e308}", "broken.json: [json.exception.out_of_range"},
    };
    for (const auto& [text, fragment] : cases) {
        engine::LogCapture capture;
        const LoadReport report = manager.LoadText(text, "broken.json");
        EXPECT_FALSE(report.loaded);
        EXPECT_TRUE(AnyContains(report.problems, fragment)) << fragment;
        EXPECT_TRUE(capture.Contains("nothing loaded"));
    }
    {
        engine::LogCapture capture;
        const LoadReport report = manager.LoadFile("/nonexistent/input.json");
        EXPECT_FALSE(report.loaded);
        EXPECT_TRUE(capture.Contains("/nonexistent/input.json: cannot be opened"));
    }

    engine::InputDevices::QueueKey(engine::Key::Space, true);
    Frame();
    EXPECT_TRUE(player().GetButtonDown(Actions::Jump));  // the shipped map is still the one in use
}

TEST_F(InputMapLoadTest, ReloadingKeepsTheTouchControllerObject) {
    CustomController* touch = manager.GetCustomController("TouchControls");
    touch->SetButtonValue(TouchControls::Button::Jump, true);
    ASSERT_TRUE(manager.LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json").Clean());
    EXPECT_EQ(manager.GetCustomController("TouchControls"), touch);
    Frame();
    EXPECT_TRUE(player().GetButton(Actions::Jump));
}

}  // namespace
}  // namespace inputmap::testing
