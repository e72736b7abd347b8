/*
 * Checks the scenario player from both ends: what Scenario::Parse accepts and rejects, and what
 * ScenarioRunner reports when parsed steps run against a tiny game. The game is two scenes written
 * to a temporary content folder, with Watcher counting the input it sees and PanelTag marking
 * panels. A fixture test hands JSON to Play, which parses it, runs it with the shared options and
 * returns an exit code, a message and a frame count. Expected messages quote paths, field names
 * and positions from the scene and the JSON, so changing either text means changing the
 * expectations too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/EngineTypes.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/tools/Scenario.h"
#include "engine/tools/ScenarioRunner.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// SetUp registers these values under the same names, which is how the scene JSON and the "panels"
// check can write them as text.
enum class PanelName { Main, Pause };

// Shows up in "panels" like a game's panel would: by a registered `_panelName` field.
class PanelTag : public Component {
public:
    static void Reflect(TypeBuilder<PanelTag>& t) { t.Field("_panelName", &PanelTag::_panelName); }
    // START_SCENE sets this on both panels. The default would hide a failure to read "Main" but
    // not one to read "Pause".
    PanelName _panelName = PanelName::Main;
};

// Reads the devices the way game code does, and offers methods for "call".
class Watcher : public Behaviour {
public:
    // The strings given here are the names scenarios use in "field", "set" and "call" steps, so
    // renaming one breaks the JSON that mentions it. The load handle is left unregistered and
    // cannot be reached from a scenario.
    static void Reflect(TypeBuilder<Watcher>& t) {
        t.Field("spaceDowns", &Watcher::spaceDowns)
            .Field("wHeldFrames", &Watcher::wHeldFrames)
            .Field("southDowns", &Watcher::southDowns)
            .Field("stickX", &Watcher::stickX)
            .Field("taps", &Watcher::taps)
            .Field("clicks", &Watcher::clicks)
            .Method("Clicked", &Watcher::Clicked)
            .Method("LoadNext", &Watcher::LoadNext)
            .Method("LoadNextInBackground", &Watcher::LoadNextInBackground)
            .Method("SaveProgress", &Watcher::SaveProgress)
            .Method("Say", &Watcher::Say)
            .Method("Pause", &Watcher::Pause)
            .Method("Quit", &Watcher::Quit);
    }

    int spaceDowns = 0;
    // Counts frames, not presses: a hold of 0.5 s is expected to give 30, while a press of Space
    // raises spaceDowns by one.
    int wHeldFrames = 0;
    int southDowns = 0;
    // Overwritten every frame rather than summed, so a check sees the axis as it was on the latest
    // frame.
    float stickX = 0;
    int taps = 0;
    int clicks = 0;

    void Clicked() { ++clicks; }
    void LoadNext() { Scenes::Load("Next"); }
    // Keeps the returned handle in a member so that it outlives this call while the load is still
    // under way.
    void LoadNextInBackground() { _load = Scenes::LoadAsync("Next"); }
    // Takes an int, which lets a "call" step pass a number as "arg"; Say does the same for text.
    void SaveProgress(int level) {
        Preferences::SetInt("LevelProgress", level);
        Preferences::Save();
    }
    void Say(const std::string& text) { Log::Info(text, "Watcher"); }
    // Slows time almost to a stop without reaching zero. The long scenario then waits 5.5 s and
    // still expects 330 frames, which shows that scenario seconds are not stretched by the time
    // scale.
    void Pause() { Time::SetTimeScale(1e-7f); }
    void Quit() { Engine::RequestQuit(); }

protected:
    // Runs once per frame and polls the devices, so the counters reflect what game code could
    // observe, not what the runner queued.
    void OnFrame() override {
        if (InputDevices::GetKeyDown(Key::Space)) ++spaceDowns;
        if (InputDevices::GetKey(Key::W)) ++wHeldFrames;
        // Reads joystick 1 only. Scenarios that expect southDowns or stickX to change must connect
        // a pad with id 1 in their start block.
        if (InputDevices::GetJoystickButtonDown(1, GamepadButton::South)) ++southDowns;
        stickX = InputDevices::GetJoystickAxis(1, GamepadAxis::LeftStickX);
        // Counts a touch on the frame it begins; later phases of the same touch add nothing, so
        // one tap gives one.
        for (const Touch& t : InputDevices::Touches())
            if (t.phase == TouchPhase::Began) ++taps;
    }

private:
    std::shared_ptr<AsyncLoad> _load;
};

// Each child of Ui serves a case. Go is clickable and calls Watcher.Clicked; Locked is not
// interactable; Hidden is inactive. Covered and Cover share the position [0, -200], but Cover
// comes later and is larger, 300 by 80 over 200 by 50, so a click on Covered lands on Cover.
// MainMenu is active and PauseMenu is not, which makes the shown panels exactly ["Main"]. Managers
// carries Probe before Watcher, the order in which an error message lists them.
const char* START_SCENE = R"({"objects": [
  {"name": "Managers", "components": [{"type": "Probe", "label": "managers"}, {"type": "Watcher"}]},
  {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [
      {"type": "RectLayout", "sizeDelta": [200, 50]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Managers", "component": "Watcher", "method": "Clicked"}]}]},
    {"name": "Locked", "components": [
      {"type": "RectLayout", "anchoredPosition": [0, 100], "sizeDelta": [200, 50]}, {"type": "Image"},
      {"type": "Button", "interactable": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Covered", "components": [
      {"type": "RectLayout", "anchoredPosition": [0, -200], "sizeDelta": [200, 50]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [{"type": "RectLayout", "anchoredPosition": [0, -200], "sizeDelta": [300, 80]}, {"type": "Image"}]},
    {"name": "MainMenu", "components": [{"type": "PanelTag", "_panelName": "Main"}]},
    {"name": "PauseMenu", "active": false, "components": [{"type": "PanelTag", "_panelName": "Pause"}]}
  ]}
]})";

// Gives each test its own content folder, options and runner. Tests adjust options_ or install
// hooks on runner_ before calling Play, and those settings stay in force for later Play calls in
// the same test.
class ScenarioTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The component types, including the two defined here, are registered by name before a
        // scenario runs, because the scene files refer to them by these strings.
        RegisterEngineTypes();
        RegisterEnum<PanelName>({{"Main", PanelName::Main}, {"Pause", PanelName::Pause}});
        TypeRegistry::Get().Register<PanelTag>("PanelTag");
        TypeRegistry::Get().Register<Watcher>("Watcher");
        // Start is listed first, and scenarios that name no start scene are expected to begin
        // there. Next holds a single object, Level, and no Managers, so either one tells which
        // scene is loaded.
        content_.Write("build.json", R"({"scenes": ["Start", "Next"]})");
        content_.Write("scenes/Start.json", START_SCENE);
        content_.Write("scenes/Next.json", R"({"objects": [{"name": "Level"}]})");
        options_.engine.contentDir = content_.Root();
    }

    // Parses under the name "test.json", which is why that name appears in expected messages. A
    // parse error becomes a MALFORMED result carrying the parser's message, so callers can treat
    // bad text and a failed run alike; the runner is not touched in that case.
    ScenarioResult Play(const std::string& text) {
        Scenario scenario;
        std::string error;
        if (!Scenario::Parse(text, "test.json", scenario, error)) return {ScenarioResult::MALFORMED, error};
        return runner_.Run(scenario, options_);
    }

    testsupport::TempContent content_;
    ScenarioOptions options_;
    ScenarioRunner runner_;
};

// Each text breaks one rule, and the message must say where and why. Positions count from 1.
TEST(ScenarioParse, MalformedFilesNameLineAndColumn) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"steps\": [\n  {\"wait\": {\"frames\": 1}},\n]}", "test.json:3:1:"},  // trailing comma
        {"{\"steps\": [\n  {\"jump\": 1}\n]}", "test.json:2:3: step 1: unknown step \"jump\""},
        {"{\"steps\": [{\"wait\": {\"frames\": 1, \"extra\": 2}}]}", "test.json:1:44: step 1 (wait): unknown key \"extra\""},
        {"{\"steps\": [{\"press\": \"Spcae\"}]}", "test.json:1:22: step 1 (press): no key is called \"Spcae\""},
        {"{\"steps\": [{\"press\": \"A\", \"click\": \"B\"}]}", "unknown key \"click\" (one step per object)"},
        {"{\"steps\": [{\"press\": {\"pad\": 1, \"button\": \"Z\"}}]}", "no pad button is called \"Z\""},
        {"{\"steps\": [{\"wait\": {\"frames\": 1, \"seconds\": 2}}]}", "give exactly one of"},
        {"{\"steps\": [{\"wait\": {\"frames\": -1}}]}", "frames: must not be negative"},
        {"{\"steps\": [{\"expect\": {\"scen\": \"A\"}}]}", "test.json:1:32: step 1 (expect): unknown check \"scen\""},
        {"{\"steps\": [{\"expect\": {}}]}", "nothing to check"},
        {"{\"steps\": [{\"expect\": {\"field\": {\"object\": \"A\", \"component\": \"B\"}}}]}", "missing \"field\""},
        {"{\"steps\": [{\"click\": 3}]}", "expected a string, found number"},
        {"{\"steps\": [{\"stick\": {\"pad\": 1, \"axis\": \"LeftX\", \"value\": 2}}]}", "read -1..1"},
        {"{\"steps\": [{\"pointer\": {\"x\": 1}}]}", "step 1 (pointer): missing \"y\""},
        {"{\"steps\": [{\"wheel\": \"up\"}]}", "step 1 (wheel): expected a number"},
        {"{\"start\": {\"levle\": 1}, \"steps\": []}", "test.json:1:21: start: unknown key \"levle\""},
        {"{\"start\": {\"preferences\": {\"A\": 1}, \"damagedPreferences\": true}, \"steps\": []}", "cannot both be given"},
        {"{\"start\": {\"preferences\": {\"A\": [1]}}, \"steps\": []}", "start.preferences.A: expected a number or a text"},
        {"{\"start\": {\"pads\": [{\"id\": 1, \"kind\": \"Joypad\"}]}, \"steps\": []}", "unknown pad kind \"Joypad\""},
        {"{\"start\": {\"platform\": \"Amiga\"}, \"steps\": []}", "unknown platform \"Amiga\""},
        {"{\"start\": {}}", "test.json:1:1: scenario: missing \"steps\""},
        {"[]", "scenario: expected an object, found array"},
        {"{\"steps\": [{\"expect\": {\"cursor\": {}}}]}", "expected \"visible\", \"locked\" or both"},
        {"{\"steps\": [{\"expect\": {\"cursor\": {\"shown\": true}}}]}", "unknown key \"shown\""},
        {"{\"steps\": [{\"expect\": {\"position\": {\"object\": \"P\", \"min\": [0, 0]}}}]}", "min: expected [x, y, z]"},
        {"{\"steps\": [{\"expect\": {\"position\": {\"object\": \"P\", \"min\": [0, 0, 0]}}}]}", "missing \"max\""},
    };
    // Parser and error string are fresh for each case, so a message cannot carry over from the one
    // before.
    for (const Case& c : cases) {
        Scenario s;
        std::string error;
        EXPECT_FALSE(Scenario::Parse(c.text, "test.json", s, error)) << c.text;
        // Looks for a part of the message, so a case may leave out the position or the wording it
        // does not care about.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

// Covers one example of each form and checks the typed values the parser stores. An unknown
// "about" text beside "start" and "steps" would be an error, so this also shows that the key is
// accepted.
TEST(ScenarioParse, ReadsTheStepForms) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(Scenario::Parse(R"({"about": "x", "start": {"scene": "Start", "language": "Arabic", "pads": [{"id": 1, "name": "Pad", "kind": "DualShock4"}]},
      "steps": [
        {"hold": "W", "seconds": 2}, {"press": {"pad": 1, "button": "South"}}, {"stick": {"pad": 1, "axis": "LeftX", "value": 0.8}},
        {"action": "Pause"}, {"moveTo": {"object": "P", "target": [1, 2, 3]}}, {"waitUntil": {"scene": "Next", "timeout": 2}}
      ]})",
                                "s.json", s, error))
        << error;
    EXPECT_EQ(s.Start().scene, "Start");
    ASSERT_EQ(s.Start().pads.size(), 1u);
    EXPECT_EQ(s.Start().pads[0].kind, JoystickKind::DualShock4);
    // The language is read from the JSON kept with the start block rather than from a typed
    // member. The start hook gets its values the same way.
    EXPECT_EQ(s.Start().json.Get("language").AsString(), "Arabic");
    ASSERT_EQ(s.Steps().size(), 6u);
    EXPECT_EQ(s.Steps()[0].holdSeconds, 2.0);
    EXPECT_EQ(s.Steps()[1].input.button, GamepadButton::South);
    // The short name "LeftX" gives the same axis as "LeftStickX", the spelling used in the long
    // scenario below.
    EXPECT_EQ(s.Steps()[2].axis, GamepadAxis::LeftStickX);
    EXPECT_EQ(s.Steps()[3].input.action, "Pause");
    // Index 2 is the third number of "target": [1, 2, 3].
    EXPECT_EQ(s.Steps()[4].position[2], 3.0f);
    EXPECT_EQ(s.Steps()[5].timeout, 2.0);
    // The sixth step sits on the fourth line of the raw string, counting the line with "about" as
    // the first. Reflowing the JSON changes this number.
    EXPECT_EQ(s.Steps()[5].pos.line, 4);
}

// Plays one long scenario in which later checks depend on earlier steps: the input counters are
// read after the input, the renamed label after the "set", and the missing Managers after the
// scene switch. Inserting a step changes the step count, and one that runs frames also changes the
// frame count.
TEST_F(ScenarioTest, PlaysInputCallsAndChecks) {
    ScenarioResult r = Play(R"({
      "start": {"scene": "Start", "preferences": {"LevelProgress": 2, "Volume": 0.5, "Name": "Ana"}, "pads": [{"id": 1, "kind": "XboxOne"}]},
      "steps": [
        {"wait": {"frames": 2}},
        {"expect": {"scene": "Start", "preference": {"key": "LevelProgress", "value": 2}, "panels": ["Main"]}},
        {"expect": {"preference": {"key": "Volume", "value": 0.5}}},
        {"expect": {"preference": {"key": "Name", "value": "Ana"}, "preferenceAbsent": "Missing"}},
        {"press": "Space"},
        {"hold": "W", "seconds": 0.5},
        {"press": {"pad": 1, "button": "South"}},
        {"stick": {"pad": 1, "axis": "LeftStickX", "value": 0.75}},
        {"touch": {"x": 10, "y": 20}},
        {"expect": {"field": {"object": "Managers", "component": "Watcher", "field": "spaceDowns", "value": 1}}},
        {"expect": {"field": {"object": "Managers", "component": "Watcher", "field": "wHeldFrames", "value": 30}}},
        {"expect": {"field": {"object": "Managers", "component": "Watcher", "field": "southDowns", "value": 1}}},
        {"expect": {"field": {"object": "Managers", "component": "Watcher", "field": "stickX", "value": 0.75}}},
        {"expect": {"field": {"object": "Managers", "component": "Watcher", "field": "taps", "value": 1}}},
        {"call": {"object": "Managers", "component": "Probe", "method": "Add", "arg": 3}},
        {"set": {"object": "Managers", "component": "Probe", "field": "label", "value": "renamed"}},
        {"expect": {"field": {"object": "Managers", "component": "Probe", "field": "count", "value": 3}}},
        {"expect": {"field": {"object": "Managers", "component": "Probe", "field": "label", "value": "renamed"}}},
        {"call": {"object": "Managers", "component": "Watcher", "method": "SaveProgress", "arg": 1}},
        {"expect": {"preference": {"key": "LevelProgress", "value": 1}}},
        {"call": {"object": "Managers", "component": "Watcher", "method": "Say", "arg": "hello there"}},
        {"expect": {"log": "hello there", "noLog": "error"}},
        {"click": "Ui/Go"},
        {"expect": {"field": {"object": "*/Go", "component": "Button", "field": "interactable", "value": true}}},
        {"expect": {"field": {"object": "Managers", "component": "Watcher", "field": "clicks", "value": 1}}},
        {"expect": {"active": {"object": "Ui/PauseMenu", "value": false}, "exists": "Ui/Hidden"}},
        {"call": {"object": "Managers", "component": "Watcher", "method": "Pause"}},
        {"wait": {"seconds": 5.5}},
        {"expect": {"timeScale": 1e-7}},
        {"call": {"object": "Managers", "component": "Watcher", "method": "LoadNext"}},
        {"waitUntil": {"scene": "Next", "timeout": 1}},
        {"expect": {"exists": "Level", "missing": "Managers"}}
      ]})");
    EXPECT_EQ(r.exitCode, ScenarioResult::PASSED) << r.message;
    // The count covers each entry in "steps", checks included, and not just those that take
    // frames.
    EXPECT_EQ(r.message, "scenario passed: 32 steps");
    // 2 + press 2 + hold 30+1 + press 2 + stick 1 + tap 2 + click 2 + 5.5 s + the switch.
    EXPECT_EQ(r.framesRun, 2 + 2 + 31 + 2 + 1 + 2 + 2 + 330 + 1);
}

// The check inside the scenario shows the game can read the value; the file read afterwards shows
// it also reached the disk.
TEST_F(ScenarioTest, StartPreferencesAreWrittenToTheDataDirectory) {
    testsupport::TempContent data;  // only for its fresh folder
    // Points the run at a folder the test owns, so prefs.txt can be found and opened once Play has
    // returned.
    options_.engine.dataDir = data.Root();
    options_.engine.contentDir = content_.Root();
    ScenarioResult r = Play(R"({"start": {"preferences": {"LevelProgress": 4}}, "steps": [{"expect": {"preference": {"key": "LevelProgress", "value": 4}}}]})");
    EXPECT_TRUE(r.Passed()) << r.message;
    std::ifstream file(data.Root() / "prefs.txt");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LevelProgress"), std::string::npos) << text;
}

// Two things must hold together: a log line mentions prefs.txt, and the key has no value. The
// check is the first step, so the line must have been logged while starting up, and the log check
// has to reach back that far.
TEST_F(ScenarioTest, DamagedPreferencesStartFromDefaults) {
    ScenarioResult r = Play(R"({"start": {"damagedPreferences": true}, "steps": [
        {"expect": {"log": "prefs.txt", "preferenceAbsent": "LevelProgress"}}]})");
    EXPECT_TRUE(r.Passed()) << r.message;
}

// The timeout of 0.05 s is only three frames at 60 per second, while the worker thread takes as
// long as it takes. The wait is expected to hold on for a load in progress instead of failing on
// frame count alone; otherwise this test would depend on the machine's speed.
TEST_F(ScenarioTest, WaitUntilOutlastsABackgroundLoad) {
    ScenarioResult r = Play(R"({"steps": [
        {"call": {"object": "Managers", "component": "Watcher", "method": "LoadNextInBackground"}},
        {"waitUntil": {"scene": "Next", "timeout": 0.05}},
        {"expect": {"exists": "Level"}}]})");
    EXPECT_TRUE(r.Passed()) << r.message;
}

// Runs one failing scenario per case and checks the exit code together with the pieces of the
// message that help someone find the cause.
TEST_F(ScenarioTest, FailuresNameTheStepTheExpectationAndWhatWasFound) {
    struct Case {
        // One step, or several separated by commas, without the surrounding list; the loop below
        // adds that.
        const char* steps;
        int exitCode;
        // All fragments must occur in the message, in any order.
        std::vector<const char*> fragments;
    };
    // Numbers in the messages follow from the steps. With 1.5 and a tolerance of 0.1, values from
    // 1.4 to 1.6 pass, so the actual 1 fails. A timeout of 0.5 s is reported as 30 frames. In the
    // last case the wrapper's wait is step 1, Quit is step 2 and the "quit" check, step 3, still
    // passes; the wait after it is step 4 and fails because no more frames can be run.
    const Case cases[] = {
        {R"({"expect": {"field": {"object": "Managers", "component": "Probe", "field": "count", "value": 1}}})", 1,
         {"test.json:3: step 2 {\"expect\":{\"field\"", "Probe.count on \"Managers\": expected 1, actual 0"}},
        {R"({"expect": {"field": {"object": "Managers", "component": "Probe", "field": "speed", "value": 1.5, "tolerance": 0.1}}})", 1,
         {"expected 1.5 (±0.1), actual 1"}},
        {R"({"expect": {"field": {"object": "Managers", "component": "Probe", "field": "nope", "value": 1}}})", 1,
         {"Probe has no registered field \"nope\" (it has: label, count, speed, other, peer, onPoke)"}},
        {R"({"expect": {"scene": "Next"}})", 1, {"expected scene \"Next\", but the active scene is \"Start\""}},
        {R"({"expect": {"panels": ["Pause"]}})", 1, {"expected panels [\"Pause\"], shown [\"Main\"]"}},
        {R"({"expect": {"timeScale": 0.5}})", 1, {"expected time scale 0.5, actual 1"}},
        {R"({"expect": {"preference": {"key": "LevelProgress", "value": 1}}})", 1, {"actual none (the key is absent)"}},
        {R"({"expect": {"selected": "Ui/Go"}})", 1, {"expected selection \"Ui/Go\", but nothing is selected"}},
        {R"({"expect": {"active": {"object": "Ui/Hidden", "value": true}}})", 1, {"to be active, but it is inactive"}},
        {R"({"expect": {"missing": "Managers"}})", 1, {"expected no object at \"Managers\", but there is one"}},
        {R"({"expect": {"log": "never said"}})", 1, {"no log line contains \"never said\""}},
        {R"({"click": "Ui/Hidden"})", 1, {"cannot click \"Ui/Hidden\": it is inactive"}},
        {R"({"click": "Ui/Locked"})", 1, {"cannot click \"Ui/Locked\": it is not interactable"}},
        {R"({"click": "Ui/Covered"})", 1, {"the pointer lands on \"Ui/Cover\""}},
        {R"({"click": "Ui/Nowhere"})", 1, {"no object at \"Ui/Nowhere\""}},
        {R"({"call": {"object": "Gone", "component": "Probe", "method": "Poke"}})", 1, {"no object at \"Gone\""}},
        {R"({"call": {"object": "Managers", "component": "Door", "method": "Open"}})", 1, {"\"Managers\" has no Door component (it has: Probe, Watcher)"}},
        {R"({"call": {"object": "Managers", "component": "Probe", "method": "Add"}})", 1, {"Probe.Add takes a whole number, not nothing"}},
        {R"({"call": {"object": "Managers", "component": "Probe", "method": "Kick"}})", 1, {"no registered method \"Kick\" (it has: Poke, Add)"}},
        {R"({"set": {"object": "Managers", "component": "Probe", "field": "count", "value": "many"}})", 1, {"cannot set Probe.count: expected a number"}},
        {R"({"press": {"pad": 2, "button": "South"}})", 1, {"pad 2 is not connected"}},
        {R"({"action": "Pause"})", 1, {"this runner has no action resolver"}},
        {R"({"waitUntil": {"scene": "Next", "timeout": 0.5}})", 1, {"still not so after 0.5 s (30 frames): expected scene \"Next\""}},
        {R"({"call": {"object": "Managers", "component": "Watcher", "method": "Quit"}}, {"expect": {"quit": true}}, {"wait": {"frames": 1}})", 1,
         {"step 4", "the game has quit"}},
    };
    for (const Case& c : cases) {
        ScenarioResult r = Play(std::string("{\"steps\": [\n  {\"wait\": {\"frames\": 1}},\n  ") + c.steps + "\n]}");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.steps << "\n  gave: " << r.message;
        for (const char* fragment : c.fragments) EXPECT_NE(r.message.find(fragment), std::string::npos) << c.steps << "\n  gave: " << r.message;
    }
}

// Where an object stands and what the cursor does, for the scenarios that walk and change device.
TEST_F(ScenarioTest, PositionAndCursorChecks) {
    // Sets the cursor to a known state before the run, since the checks below count on it being
    // shown and free.
    Cursor::SetVisible(true);
    Cursor::SetLockMode(CursorLockMode::None);
    // A null bound leaves that axis open: Managers stands at [0, 0, 0], x and z must lie within -1
    // to 1, and y may be anything.
    EXPECT_TRUE(Play(R"({"steps": [{"expect": {"position": {"object": "Managers", "min": [-1, null, -1], "max": [1, null, 1]},
        "cursor": {"visible": true, "locked": false}}}]})").Passed());
    struct Case {
        const char* check;
        const char* message;
    };
    // In the first case x must be at least 1 but is 0, while the null bounds play no part. The
    // cursor messages name just the properties the check asked for, but describe the found state
    // in full, as in "hidden" against "shown and free".
    const Case cases[] = {
        {R"({"position": {"object": "Managers", "min": [1, null, null], "max": [null, null, null]}})", "\"Managers\" is at [0, 0, 0], outside [1, null, null]"},
        {R"({"position": {"object": "Gone", "min": [0, 0, 0], "max": [0, 0, 0]}})", "expected an object at \"Gone\", but there is none"},
        {R"({"cursor": {"visible": false}})", "expected the cursor hidden, but it is shown and free"},
        {R"({"cursor": {"visible": true, "locked": true}})", "expected the cursor shown and locked, but it is shown and free"},
    };
    for (const Case& c : cases) {
        ScenarioResult r = Play(std::string(R"({"steps": [{"expect": )") + c.check + "}]}");
        EXPECT_EQ(r.exitCode, 1) << c.check;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.check << "\n  gave: " << r.message;
    }
}

TEST_F(ScenarioTest, ActionsPressTheKeyTheResolverNames) {
    // Maps an action name to a key, with nullopt for a name it does not know. Without a resolver
    // an "action" step fails with a different message, covered among the failure cases above.
    runner_.SetActionResolver([](std::string_view action) -> std::optional<Key> {
        if (action == "Jump") return Key::Space;
        return std::nullopt;
    });
    ScenarioResult r = Play(R"({"steps": [{"action": "Jump"},
        {"expect": {"field": {"object": "Managers", "component": "Watcher", "field": "spaceDowns", "value": 1}}},
        {"action": "Fly"}]})");
    EXPECT_EQ(r.exitCode, ScenarioResult::FAILED);
    // Reaching step 3 proves that "Jump" pressed Space and that the check on spaceDowns passed;
    // only "Fly" fails.
    EXPECT_NE(r.message.find("step 3"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("action \"Fly\" has no keyboard key"), std::string::npos) << r.message;
}

// The hook gets the start block as JSON and may reject it by filling in the error and returning
// false.
TEST_F(ScenarioTest, StartHookSeesTheStartBlockAndCanRefuseIt) {
    std::string language;
    // Captures by reference so the test can see what the hook read; language therefore has to live
    // as long as runner_ may call the hook, which here is within this test.
    runner_.SetStartHook([&](const JsonValue& start, std::string& error) {
        language = start.Get("language").AsString();
        if (language == "Klingon") {
            error = "no such language";
            return false;
        }
        return true;
    });
    // An empty step list is valid and passes, so the result depends on the start block alone.
    EXPECT_TRUE(Play(R"({"start": {"language": "Arabic"}, "steps": []})").Passed());
    EXPECT_EQ(language, "Arabic");
    ScenarioResult r = Play(R"({"start": {"language": "Klingon"}, "steps": []})");
    // A refusal counts as a malformed scenario, not a failed one, and the hook's text is given the
    // prefix "start: ".
    EXPECT_EQ(r.exitCode, ScenarioResult::MALFORMED);
    EXPECT_NE(r.message.find("start: no such language"), std::string::npos) << r.message;
}

// Trouble before the first step, such as an unknown scene or an unreadable file, is reported as
// MALFORMED, which keeps it apart from a game that ran and failed a check.
TEST_F(ScenarioTest, AGameThatCannotStartIsMalformed) {
    ScenarioResult r = Play(R"({"start": {"scene": "Elsewhere"}, "steps": []})");
    EXPECT_EQ(r.exitCode, ScenarioResult::MALFORMED);
    EXPECT_NE(r.message.find("no scene named \"Elsewhere\""), std::string::npos) << r.message;

    // Goes through RunFile instead of Play, as only that path opens a file; the message must name
    // the file that was not found.
    ScenarioResult missing = runner_.RunFile(content_.Root() / "nothing.json", options_);
    EXPECT_EQ(missing.exitCode, ScenarioResult::MALFORMED);
    EXPECT_NE(missing.message.find("nothing.json"), std::string::npos) << missing.message;
}

}  // namespace
