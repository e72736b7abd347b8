// The controls as players read them, in the README and on the How to Play page, against the input
// maps that define them: rebinding a key in content/input.json fails here until both texts say so.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "packages/localization/Csv.h"

namespace {

// Binary mode keeps line endings as they are in the file, and the README searches below expect a
// bare newline right after the text. A file that cannot be opened gives an empty string and no
// error, so the caller has to test for that.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at newlines. A final newline adds no empty entry, but a blank line inside the text does:
// "A\n\nB\n" gives "A", "" and "B". Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// The English how-to-play texts by term.
std::map<std::string, std::string> HowToPlayTerms() {
    std::vector<localization::CsvRecord> records;
    localization::CsvError error;
    // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
    // return void. After a parse failure the loop still runs over whatever records there are.
    EXPECT_TRUE(localization::Csv::Parse(Read(std::string(IB_SOURCE_CONTENT_DIR) + "/localization/terms.csv"), records, error)) << error.message;
    std::map<std::string, std::string> out;
    // Keeps the records whose key starts with HowToPlay, except the bare key itself, and takes the
    // text from the second column. Records with fewer than three fields are skipped, and for a
    // repeated key the last one wins.
    for (const localization::CsvRecord& r : records)
        if (r.fields.size() >= 3 && r.fields[0].rfind("HowToPlay", 0) == 0 && r.fields[0] != "HowToPlay") out[r.fields[0]] = r.fields[1];
    return out;
}

// Whether the input maps bind `field`: `value` (e.g. "key": "Space") to `action` for `controller`.
bool Binds(const engine::JsonValue& config, const std::string& controller, const std::string& action, const std::string& field,
           const std::string& value) {
    // Several bindings may serve one action, so a binding that does not match never ends the
    // search: Crouch is found for C as well as for LeftControl.
    for (const engine::JsonValue& map : config.Get("maps").Items()) {
        if (map.Get("controller").AsString() != controller) continue;
        for (const engine::JsonValue& b : map.Get("bindings").Items()) {
            // Bindings differ in the fields they carry, so the lookup may give null, and the value
            // is compared only once it is known to be a string.
            const engine::JsonValue* v = b.Find(field);
            if (b.Get("action").AsString() == action && v && v->IsString() && v->AsString() == value) return true;
        }
    }
    return false;
}

// Ties one line of a text to one binding. Nothing derives the binding from the wording, so a line
// that names several keys takes several rows, and rewording it means changing each of them.
struct Control {
    const char* term;
    const char* line;  // as it stands in the English text and the README
    const char* controller;
    const char* action;
    // The member of the binding that must hold the value: key, button or axis, or one side of a
    // positive and negative pair.
    const char* field;
    const char* value;
};

// The keyboard's Move line takes five rows: W and S are the two sides of Vertical, D and A those
// of Horizontal, and UpArrow stands in for the arrow keys. A new line on the page needs at least
// one row here, or the second loop of the test fails.
const Control CONTROLS[] = {
    {"HowToPlayKeyboard", "Move: W A S D or the arrow keys", "Keyboard", "Vertical", "positive", "W"},
    {"HowToPlayKeyboard", "Move: W A S D or the arrow keys", "Keyboard", "Horizontal", "negative", "A"},
    {"HowToPlayKeyboard", "Move: W A S D or the arrow keys", "Keyboard", "Vertical", "negative", "S"},
    {"HowToPlayKeyboard", "Move: W A S D or the arrow keys", "Keyboard", "Horizontal", "positive", "D"},
    {"HowToPlayKeyboard", "Move: W A S D or the arrow keys", "Keyboard", "Vertical", "positive", "UpArrow"},
    {"HowToPlayKeyboard", "Look: move the mouse", "Mouse", "Mouse_X", "axis", "X"},
    {"HowToPlayKeyboard", "Fire: left mouse button", "Mouse", "Fire1", "button", "Left"},
    {"HowToPlayKeyboard", "Aim: right mouse button", "Mouse", "Fire2", "button", "Right"},
    {"HowToPlayKeyboard", "Jump: Space", "Keyboard", "Jump", "key", "Space"},
    {"HowToPlayKeyboard", "Crouch: C or Left Ctrl", "Keyboard", "Crouch", "key", "C"},
    {"HowToPlayKeyboard", "Crouch: C or Left Ctrl", "Keyboard", "Crouch", "key", "LeftControl"},
    {"HowToPlayKeyboard", "Run: hold Left Shift", "Keyboard", "Change_Speeds", "key", "LeftShift"},
    {"HowToPlayKeyboard", "Change view: V", "Keyboard", "Toggle_Perspective", "key", "V"},
    {"HowToPlayKeyboard", "Free the cursor: hold Left Alt", "Keyboard", "Unlock_Cursor", "key", "LeftAlt"},
    {"HowToPlayKeyboard", "Pause: Esc or P", "Keyboard", "Pause", "key", "Escape"},
    {"HowToPlayKeyboard", "Pause: Esc or P", "Keyboard", "Pause", "key", "P"},
    {"HowToPlayKeyboard", "Menus: arrow keys, Enter, Esc", "Keyboard", "UI_MenuVertical", "positive", "UpArrow"},
    {"HowToPlayKeyboard", "Menus: arrow keys, Enter, Esc", "Keyboard", "Submit", "key", "Return"},
    {"HowToPlayKeyboard", "Menus: arrow keys, Enter, Esc", "Keyboard", "Cancel", "key", "Escape"},
    {"HowToPlayPad", "Move: left stick", "Joystick", "Vertical", "axis", "LeftStickY"},
    {"HowToPlayPad", "Look: right stick", "Joystick", "Mouse_X", "axis", "RightStickX"},
    {"HowToPlayPad", "Fire: right trigger", "Joystick", "Fire1", "axis", "RightTrigger"},
    {"HowToPlayPad", "Aim: left trigger", "Joystick", "Fire2", "axis", "LeftTrigger"},
    {"HowToPlayPad", "Jump: A / Cross", "Joystick", "Jump", "button", "South"},
    {"HowToPlayPad", "Crouch: B / Circle", "Joystick", "Crouch", "button", "East"},
    {"HowToPlayPad", "Run: press the left stick", "Joystick", "Change_Speeds", "button", "LeftStick"},
    {"HowToPlayPad", "Change view: press the right stick", "Joystick", "Toggle_Perspective", "button", "RightStick"},
    {"HowToPlayPad", "Pause: Menu / Options", "Joystick", "Pause", "button", "Start"},
    {"HowToPlayPad", "Menus: d-pad, A / Cross, B / Circle", "Joystick", "UI_MenuVertical", "positive", "DpadUp"},
    {"HowToPlayPad", "Menus: d-pad, A / Cross, B / Circle", "Joystick", "Submit", "button", "South"},
    {"HowToPlayPad", "Menus: d-pad, A / Cross, B / Circle", "Joystick", "Cancel", "button", "East"},
    {"HowToPlayTouch", "Move: the stick on the left", "Custom", "Vertical", "axis", "MoveVertical"},
    {"HowToPlayTouch", "Look: drag on the right", "Custom", "Mouse_X", "axis", "LookX"},
    {"HowToPlayTouch", "Fire, Aim: the upper buttons", "Custom", "Fire1", "button", "Fire"},
    {"HowToPlayTouch", "Fire, Aim: the upper buttons", "Custom", "Fire2", "button", "Aim"},
    {"HowToPlayTouch", "Jump, Crouch, View: the lower buttons", "Custom", "Jump", "button", "Jump"},
    {"HowToPlayTouch", "Jump, Crouch, View: the lower buttons", "Custom", "Crouch", "button", "Crouch"},
    {"HowToPlayTouch", "Jump, Crouch, View: the lower buttons", "Custom", "Toggle_Perspective", "button", "ChangeCamera"},
    // The pause button is the HUD's own, not a binding of the touch controller.
    {"HowToPlayTouch", "Pause: the Pause button", "Keyboard", "Pause", "key", "Escape"},
};

// Checks both directions. The first loop goes from the table to the input maps and the page, so a
// row with no binding or no matching line fails; the second goes from the page to the table and
// the README, so a line without a row fails.
TEST(HowToPlayTest, EveryControlTheTextsNameIsBoundAndBothTextsSayTheSame) {
    engine::JsonValue config;
    engine::JsonError jsonError;
    ASSERT_TRUE(engine::ParseJsonFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json", config, jsonError)) << jsonError.message;
    const std::map<std::string, std::string> terms = HowToPlayTerms();
    // One term each for keyboard, pad and touch. Another key with the HowToPlay prefix in
    // terms.csv fails here until this count is raised.
    ASSERT_EQ(terms.size(), 3u);
    const std::string readme = Read(std::string(IB_TEST_DIR) + "/../README.md");
    ASSERT_FALSE(readme.empty());

    for (const Control& c : CONTROLS) {
        // Adds the row to each failure in this pass, as the messages below do not all name the
        // term and line.
        SCOPED_TRACE(std::string(c.term) + ": " + c.line);
        EXPECT_TRUE(Binds(config, c.controller, c.action, c.field, c.value))
            << "content/input.json no longer binds " << c.field << " " << c.value << " to " << c.action << " (" << c.controller << ")";
        // Stops before at(), which throws for a key that is not in the map.
        ASSERT_EQ(terms.count(c.term), 1u);
        const std::vector<std::string> lines = Lines(terms.at(c.term));
        // Compares whole lines, so even a trailing space makes a difference.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << "the How to Play text does not say it";
    }
    // Every line of the page (its heading aside) is backed by the maps above and stands in the
    // README's list for that device.
    for (const auto& [term, text] : terms) {
        const std::vector<std::string> lines = Lines(text);
        // A heading and at least one control; this also makes lines[0] valid below.
        ASSERT_GT(lines.size(), 1u) << term;
        EXPECT_NE(readme.find("### " + lines[0] + "\n"), std::string::npos) << "the README has no section " << lines[0];
        for (size_t i = 1; i < lines.size(); ++i) {
            bool backed = false;
            // The term must match too, so a row for the keyboard cannot vouch for the same words
            // on the pad's page.
            for (const Control& c : CONTROLS) backed = backed || (term == c.term && lines[i] == c.line);
            EXPECT_TRUE(backed) << term << ": nothing checks \"" << lines[i] << "\" against the input maps";
            // The newline rules out longer items: "- Jump: Space" is not satisfied by an item that
            // goes on after Space. The README's last item needs a newline after it as well.
            EXPECT_NE(readme.find("- " + lines[i] + "\n"), std::string::npos) << "the README does not list \"" << lines[i] << "\"";
        }
    }
}

}  // namespace
