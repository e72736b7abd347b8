/*
 * Checks how an input map file is read, how damage in it is reported, and what is kept. There are
 * three degrees of strictness. ParseInputMapConfig skips or ignores a damaged entry and keeps the
 * rest, the manager's loads keep the map in use when a text cannot be read at all, and
 * CheckInputMapFile refuses a file with any problem. Messages are compared with their line and
 * column, so the layout of the test texts is part of what they check and reformatting one shifts
 * the expected numbers.
 */
#include "packages/inputmap/InputMapConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InputMapFixture.h"
#include "engine/core/Log.h"
#include "packages/inputmap/TouchControls.h"

namespace inputmap::testing {
namespace {

// A one-map file around the given bindings.
std::string KeyboardMap(const std::string& bindings) {
    // The text before the bindings is 71 characters on one line, which is why the first binding
    // starts at column 72. A change to this prefix moves the expected columns of the cases that
    // use it.
    return R"({"maps": [{"player": "Player0", "controller": "Keyboard", "bindings": [)" + bindings + "]}]}";
}

// Looks for the fragment anywhere in any problem, so neither the order of the problems nor their
// position prefix matters.
bool AnyContains(const std::vector<LoadProblem>& problems, const std::string& fragment) {
    for (const LoadProblem& p : problems) {
        if (p.Describe().find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Usable on a clean report too, where front() on the empty list would be undefined behaviour.
std::string First(const LoadReport& report) { return report.problems.empty() ? "(nothing)" : report.problems.front().Describe(); }

// Each problem starts with the file, line and column of the value at fault.
TEST(InputMapConfigTest, DamagedEntriesAreNamedWithTheirPlaceAndSkipped) {
    // The column is that of the value at fault, or of the whole object when something is missing
    // from it. In the first case the binding opens at 72 and "Spcae" stands 26 characters further
    // on, at 98. A binding without an action has no such value and is reported at 72 itself.
    struct Case {
        std::string text;
        std::string problem;  // the whole first problem
        // A misspelled field name is only ignored, so that binding is kept, while a bad action,
        // key or axis costs the binding.
        size_t bindingsKept;  // of the first map
    };
    // KeyboardMap puts the first binding at column 72.
    const std::vector<Case> cases = {
        {KeyboardMap(R"({"action": "Jump", "key": "Spcae"}, {"action": "Jump", "key": "Space"})"),
         "test.json:1:98: maps[0] (Keyboard).bindings[0] (Jump): unknown key \"Spcae\"", 1},
        {KeyboardMap(R"({"action": "Jumpp", "key": "Space"})"),
         "test.json:1:83: maps[0] (Keyboard).bindings[0]: unknown action \"Jumpp\"; binding skipped", 0},
        {KeyboardMap(R"({"action": 14, "key": "Space"})"), "test.json:1:83: maps[0] (Keyboard).bindings[0]: unknown action 14; binding skipped", 0},
        {KeyboardMap(R"({"key": "Space"})"), "test.json:1:72: maps[0] (Keyboard).bindings[0]: needs an \"action\"; binding skipped", 0},
        {KeyboardMap(R"({"action": "Horizontal", "positive": "D", "negative": "Left Arrow"})"),
         "test.json:1:126: maps[0] (Keyboard).bindings[0] (Horizontal).negative: unknown key \"Left Arrow\"", 0},
        {KeyboardMap(R"({"action": "Jump", "key": "Space", "axis": "X"})"),
         "test.json:1:72: maps[0] (Keyboard).bindings[0] (Jump): needs exactly one of \"key\", \"axis\" or a \"positive\"/\"negative\" pair; binding skipped", 0},
        {KeyboardMap(R"({"action": "Jump", "axis": "X"})"),
         "test.json:1:99: maps[0] (Keyboard).bindings[0] (Jump): a keyboard has no axes: use a \"positive\"/\"negative\" key pair", 0},
        {KeyboardMap(R"({"action": "Jump", "key": "Space", "sacle": 2})"),
         "test.json:1:116: maps[0] (Keyboard).bindings[0]: unknown field \"sacle\"; ignored", 1},
        {KeyboardMap(R"("Space")"), "test.json:1:72: maps[0] (Keyboard).bindings[0]: must be an object, not \"Space\"; binding skipped", 0},
        {R"({"maps": [{"player": "Player0", "controller": "Mouse", "bindings": [{"action": "Fire1", "button": 5}]}]})",
         "test.json:1:99: maps[0] (Mouse).bindings[0] (Fire1): unknown mouse button 5 (0-2, Left, Right or Middle)", 0},
        {R"({"maps": [{"player": "Player0", "controller": "Joystick", "bindings": [{"action": "Jump", "button": "A"}]}]})",
         "test.json:1:101: maps[0] (Joystick).bindings[0] (Jump): unknown gamepad button \"A\"", 0},
        {R"({"maps": [{"player": "Player0", "controller": "Joystick", "bindings": [{"action": "Fire1", "axis": "RightTrigger", "range": "half"}]}]})",
         "test.json:1:125: maps[0] (Joystick).bindings[0] (Fire1): \"range\" must be \"full\", \"positive\" or \"negative\", not \"half\"; binding skipped", 0},
        {R"({"stickDeadZone": 1.5, "maps": [{"player": "Player0", "controller": "Keyboard", "bindings": []}]})",
         "test.json:1:19: stickDeadZone: must be a number from 0 to 0.95, not 1.5; using 0.200000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputMapConfig config;
        const LoadReport report = ParseInputMapConfig(c.text, "test.json", config);
        // Damage inside an entry does not make the load fail. The map itself also stays, even when
        // all its bindings are gone.
        EXPECT_TRUE(report.loaded);
        EXPECT_EQ(First(report), c.problem);
        ASSERT_EQ(config.maps.size(), 1u);
        EXPECT_EQ(config.maps[0].bindings.size(), c.bindingsKept);
    }
}

// 1e39 reads as a double but is infinity as a float; 0 silences the binding; past the limit a
// pixel of mouse motion is a full turn.
TEST(InputMapConfigTest, AxisScalesOutsideTheLimitAreRefused) {
    struct Case {
        // Pasted into the JSON as it stands, so a case can also supply a quoted string where a
        // number belongs.
        const char* scale;
        bool accepted;
    };
    // The limit of 100 is itself allowed, in both directions, and 100.5 is refused. The largest
    // float is about 3.4e38, so 1e39 must be caught before it is stored as one.
    const Case cases[] = {{"0.1", true},    {"-2", true},  {"100", true},   {"-100", true}, {"1e39", false},
                          {"-1e39", false}, {"0", false},  {"100.5", false}, {"1e300", false}, {"\"fast\"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const std::string text = std::string(R"({"maps": [{"player": "Player0", "controller": "Mouse", "bindings": [)") +
                                 "\n" + R"(  {"action": "Mouse_X", "axis": "X", "scale": )" + c.scale + "}]}]}";
        InputMapConfig config;
        const LoadReport report = ParseInputMapConfig(text, "input.json", config);
        ASSERT_EQ(config.maps.size(), 1u);
        if (c.accepted) {
            EXPECT_TRUE(report.Clean()) << First(report);
            ASSERT_EQ(config.maps[0].bindings.size(), 1u);
            EXPECT_TRUE(std::isfinite(config.maps[0].bindings[0].scale));
        } else {
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // rest of the message, after the rule on 0, is left open.
            EXPECT_EQ(First(report).rfind("input.json:2:47: maps[0] (Mouse).bindings[0] (Mouse_X): \"scale\" must be a number other than 0", 0), 0u)
                << First(report);
            EXPECT_TRUE(config.maps[0].bindings.empty());
        }
    }
}

TEST(InputMapConfigTest, DamagedMapsAndControllersAreSkipped) {
    // One text holds many kinds of damage, and some of it has consequences. Button "B" has no id
    // and is dropped from "Pad", so the Jump binding in maps[3] then finds no such button, while
    // the axis "X" in the same map still resolves.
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
    // All of these must come out of a single parse, which shows that one damaged entry does not
    // stop the reading of later ones.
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
    // The first "Pad" is kept. The second repeats its name and the third has none, so both are
    // dropped.
    ASSERT_EQ(config.customControllers.size(), 1u);
    EXPECT_EQ(config.customControllers[0].axes.size(), 1u);
    // The kept maps close up: maps[3] and maps[4] of the text become 0 and 1 here, while problems
    // are numbered by the place in the text. An unknown category is reported but does not cost the
    // map.
    ASSERT_EQ(config.maps.size(), 2u);
    EXPECT_EQ(config.maps[0].bindings.size(), 1u);  // the axis binding survives
    EXPECT_EQ(config.maps[1].player, Players::System);
}

using InputMapLoadTest = InputMapFixture;

TEST_F(InputMapLoadTest, UnreadableFilesLoadNothingAndKeepTheMapInUse) {
    // Each text is paired with its whole expected message. The first one is 10 characters long, so
    // the value it lacks is reported at column 11, just past the end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"maps\": [", "broken.json:1:11: expected a value but found end of input; nothing loaded"},
        {"[1, 2]", "broken.json:1:1: the top level must be an object; nothing loaded"},
        {"", "broken.json:1:1: empty document; nothing loaded"},
    };
    for (const auto& [text, fragment] : cases) {
        // A new capture for each text, so a line logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture capture;
        const LoadReport report = manager.LoadText(text, "broken.json");
        // Unlike damage to a single entry, a text that is not a readable object counts as not
        // loaded.
        EXPECT_FALSE(report.loaded);
        EXPECT_EQ(First(report), fragment);
        EXPECT_TRUE(capture.Contains(fragment));  // the manager logs what it met
    }
    {
        engine::LogCapture capture;
        const LoadReport report = manager.LoadFile("/nonexistent/input.json");
        EXPECT_FALSE(report.loaded);
        EXPECT_TRUE(capture.Contains("/nonexistent/input.json: cannot open file (No such file or directory); nothing loaded"));
    }

    // The fixture loaded the shipped map before these failures, and Space must still reach Jump
    // through it.
    engine::InputDevices::QueueKey(engine::Key::Space, true);
    Frame();
    EXPECT_TRUE(player().GetButtonDown(Actions::Jump));  // the shipped map is still the one in use
}

TEST_F(InputMapLoadTest, ReloadingKeepsTheTouchControllerObject) {
    // This pointer is used again after the reload, which works only because the manager keeps the
    // object and does not build a new one.
    CustomController* touch = manager.GetCustomController("TouchControls");
    // Set before the reload and read after it, so the test covers the controller's values as well
    // as its address.
    touch->SetButtonValue(TouchControls::Button::Jump, true);
    ASSERT_TRUE(manager.LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json").Clean());
    EXPECT_EQ(manager.GetCustomController("TouchControls"), touch);
    Frame();
    EXPECT_TRUE(player().GetButton(Actions::Jump));
}

// The start-up check refuses what a forgiving load would skip, with the first problem's place.
TEST(InputMapConfigTest, TheStartUpCheckRefusesAnyProblem) {
    const auto dir = std::filesystem::temp_directory_path() / ("ib-inputmap-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    };
    // The misspelled key is the same damage that an ordinary load skips with a report, and here it
    // refuses the file. The third text has two unknown fields: the first is quoted and the other
    // is counted as "1 more". The accepted text shows that a // comment line is allowed.
    const Case cases[] = {
        {"// the keyboard only\n{\"maps\": [{\"player\": \"Player0\", \"controller\": \"Keyboard\", \"bindings\": [{\"action\": \"Jump\", \"key\": \"Space\"}]}]}",
         ""},
        {"{\"maps\": [{\"player\": \"Player0\", \"controller\": \"Keyboard\", \"bindings\": [\n  {\"action\": \"Jump\", \"key\": \"Spcae\"}]}]}",
         "input.json:2:29: maps[0] (Keyboard).bindings[0] (Jump): unknown key \"Spcae\""},
        {"{\"maps\": [], \"deadZone\": 0.1, \"x\": 1}", "input.json:1:26: top level: unknown field \"deadZone\" (and 1 more problems)"},
        {"{\"maps\": [}", "input.json:1:11: expected a value but found '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the check opens it. Truncating removes the previous case's text.
        std::ofstream(dir / "input.json", std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        // The second argument is the name used in messages, which is why the expected errors start
        // with input.json and not with the temporary path.
        EXPECT_EQ(CheckInputMapFile(dir / "input.json", "input.json", error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The shipped file has to pass the strict check as well, without a single problem.
    EXPECT_TRUE(CheckInputMapFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json", "input.json", error)) << error;
    // The checks above use EXPECT, so a failed one still reaches this cleanup.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace inputmap::testing
