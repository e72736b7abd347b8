// The button prompts as shipped, against the input maps that define the buttons: rebinding an
// action in content/input.json fails here until its pictures follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Json.h"

namespace {

// Comes from a build-time macro. The JSON files and the pictures are both resolved against this
// one root, so the existence check in the test looks at the same tree the layouts were read from.
const std::filesystem::path CONTENT = IB_SOURCE_CONTENT_DIR;

// A missing or malformed file is reported through EXPECT, because gtest's ASSERT macros can only
// be used in functions that return void. The document then goes back as the parser left it, so the
// parse error in the log comes before any follow-on failures.
engine::JsonValue Read(const std::string& file) {
    engine::JsonValue doc;
    engine::JsonError error;
    EXPECT_TRUE(engine::ParseJsonFile(CONTENT / file, doc, error)) << error.Describe();
    return doc;
}

// What a prompt picture stands for in the input maps: a controller map and a binding field's value.
struct Source {
    const char* controller;
    const char* field;  // "key" also matches the two sides of a positive/negative pair
    const char* value;
};
// Keys are sprite paths below textures/ui/prompts/. Both pads' pictures of one control share a
// source: ps/cross.png and xbox/A.png each mean Joystick South. A stick, or the moving mouse, is
// represented by its horizontal axis, so stick_left.png matches a binding on LeftStickX. A new
// prompt picture needs a row here, or the test stops at it as unknown.
const std::map<std::string, Source> PICTURES = {
    {"keyboard/w.png", {"Keyboard", "key", "W"}},         {"keyboard/a.png", {"Keyboard", "key", "A"}},
    {"keyboard/s.png", {"Keyboard", "key", "S"}},         {"keyboard/d.png", {"Keyboard", "key", "D"}},
    {"keyboard/c.png", {"Keyboard", "key", "C"}},         {"keyboard/v.png", {"Keyboard", "key", "V"}},
    {"keyboard/q.png", {"Keyboard", "key", "Q"}},         {"keyboard/e.png", {"Keyboard", "key", "E"}},
    {"keyboard/space.png", {"Keyboard", "key", "Space"}}, {"keyboard/shift.png", {"Keyboard", "key", "LeftShift"}},
    {"keyboard/alt.png", {"Keyboard", "key", "LeftAlt"}}, {"keyboard/escape.png", {"Keyboard", "key", "Escape"}},
    {"keyboard/enter.png", {"Keyboard", "key", "Return"}}, {"mouse/move.png", {"Mouse", "axis", "X"}},
    {"mouse/left.png", {"Mouse", "button", "Left"}},      {"mouse/right.png", {"Mouse", "button", "Right"}},
    {"stick_left.png", {"Joystick", "axis", "LeftStickX"}}, {"stick_right.png", {"Joystick", "axis", "RightStickX"}},
    {"stick_left_press.png", {"Joystick", "button", "LeftStick"}}, {"stick_right_press.png", {"Joystick", "button", "RightStick"}},
    {"ps/R2.png", {"Joystick", "axis", "RightTrigger"}},  {"xbox/RT.png", {"Joystick", "axis", "RightTrigger"}},
    {"ps/L2.png", {"Joystick", "axis", "LeftTrigger"}},   {"xbox/LT.png", {"Joystick", "axis", "LeftTrigger"}},
    {"ps/cross.png", {"Joystick", "button", "South"}},    {"xbox/A.png", {"Joystick", "button", "South"}},
    {"ps/circle.png", {"Joystick", "button", "East"}},    {"xbox/B.png", {"Joystick", "button", "East"}},
    {"ps/L1.png", {"Joystick", "button", "LeftShoulder"}}, {"xbox/LB.png", {"Joystick", "button", "LeftShoulder"}},
    {"ps/R1.png", {"Joystick", "button", "RightShoulder"}}, {"xbox/RB.png", {"Joystick", "button", "RightShoulder"}},
    {"ps/options.png", {"Joystick", "button", "Start"}},  {"xbox/menu.png", {"Joystick", "button", "Start"}},
    {"touch/stick_base.png", {"Custom", "axis", "MoveHorizontal"}}, {"touch/drag.png", {"Custom", "axis", "LookX"}},
    {"touch/button_fire.png", {"Custom", "button", "Fire"}}, {"touch/button_aim.png", {"Custom", "button", "Aim"}},
    {"touch/button_jump.png", {"Custom", "button", "Jump"}}, {"touch/button_crouch.png", {"Custom", "button", "Crouch"}},
    {"touch/button_view.png", {"Custom", "button", "ChangeCamera"}},
};

// The input actions a prompt's row or hint stands for.
const std::map<std::string, std::vector<std::string>> ACTIONS = {
    {"Move", {"Horizontal", "Vertical"}}, {"Look", {"Mouse_X"}},       {"Fire", {"Fire1"}},         {"Aim", {"Fire2"}},
    {"Jump", {"Jump"}},                   {"Crouch", {"Crouch"}},      {"Run", {"Change_Speeds"}}, {"CameraView", {"Toggle_Perspective"}},
    {"FreeCursor", {"Unlock_Cursor"}},    {"Pause", {"Pause"}},        {"Select", {"Submit"}},      {"Resume", {"Cancel"}},
    {"Previous", {"UI_PrevCategory"}},    {"Next", {"UI_NextCategory"}}, {"BackHint", {"Cancel"}},    {"PauseHint", {"Pause"}},
};

// The sprite must start with the prompts folder: the prefix is cut by length without being
// compared, and a shorter string would make substr throw. The result points into the constant
// table, so it stays valid for the whole run, and is null when neither lookup finds a row.
const Source* Picture(const std::string& sprite) {
    const std::string prompts = "textures/ui/prompts/";
    const std::string name = sprite.substr(prompts.size());
    // The full name goes first, since most rows keep their folder: keyboard/a.png would miss if
    // only a.png were looked up.
    if (auto it = PICTURES.find(name); it != PICTURES.end()) return &it->second;
    // For ps/stick_left.png the slash is at 2, so the lookup uses stick_left.png. Without a slash,
    // npos + 1 wraps to 0 and the same name simply misses again.
    if (auto it = PICTURES.find(name.substr(name.find('/') + 1)); it != PICTURES.end()) return &it->second;  // a stick of either pad
    return nullptr;
}

// One match is enough: any listed action, in any map of the source's controller. The W picture
// therefore passes for Move when either Horizontal or Vertical has W, and the pictures of the
// other directions are checked by their own calls.
bool Binds(const engine::JsonValue& config, const Source& source, const std::vector<std::string>& actions) {
    for (const engine::JsonValue& map : config.Get("maps").Items()) {
        // No early exit here, because several maps may name the same controller and each of them
        // is searched.
        if (map.Get("controller").AsString() != source.controller) continue;
        for (const engine::JsonValue& b : map.Get("bindings").Items()) {
            bool ours = false;
            for (const std::string& a : actions) ours = ours || b.Get("action").AsString() == a;
            if (!ours) continue;
            std::vector<const char*> fields = {source.field};
            // A two-sided binding keeps its keys under positive and negative, so A on the negative
            // side of Horizontal still counts for keyboard/a.png. An axis source keeps its single
            // field.
            if (std::string(source.field) == "key" || std::string(source.field) == "button") fields = {source.field, "positive", "negative"};
            // A binding need not have every one of these fields, so each is looked up with Find
            // and skipped when it is absent or not a string.
            for (const char* f : fields)
                if (const engine::JsonValue* v = b.Find(f); v && v->IsString() && v->AsString() == source.value) return true;
        }
    }
    return false;
}

// Every image in `node`'s subtree, with the path of the object that shows it.
void Sprites(const engine::JsonValue& node, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
    if (const engine::JsonValue* comps = node.Find("components"))
        for (const engine::JsonValue& c : comps->Items())
            if (c.Get("type").AsString() == "Image" && c.Find("sprite")) out.emplace_back(path, c.Get("sprite").AsString());
    // A template instance can change a picture without listing the Image itself. The overridden
    // object's path is joined to the node's, so ActionOf can find an action name in either part.
    if (const engine::JsonValue* overrides = node.Find("overrides"))
        for (const engine::JsonValue& o : overrides->Items())
            if (o.Get("field").AsString() == "sprite") out.emplace_back(path + "/" + o.Get("object").AsString(), o.Get("value").AsString());
    if (const engine::JsonValue* children = node.Find("children"))
        for (const engine::JsonValue& child : children->Items()) Sprites(child, path + "/" + child.Get("name").AsString(), out);
}

// The action a picture at `path` stands for: the nearest object on its path named after one.
std::string ActionOf(const std::string& path) {
    std::string best;
    size_t start = 0;
    // For Move/Icon the first pass takes Move and sets start to 5; the second finds no slash,
    // takes Icon and breaks. The bound includes size() so that a trailing slash gives one last
    // empty part, which matches no action.
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Later parts overwrite earlier ones, so the deepest name wins: Pause/Select/Icon gives
        // Select. Parts are compared whole, so PauseHint is never taken for Pause.
        if (ACTIONS.count(part)) best = part;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return best;
}

TEST(PromptContentTest, EveryPromptPictureShowsAButtonThatDoesWhatItsLabelSays) {
    const engine::JsonValue config = Read("input.json");
    // Counts the pictures that were really compared. Without the lower bound at the end, renamed
    // objects or moved sprites would leave nothing to check and the test would still pass.
    int checked = 0;
    for (const char* file : {"templates/ui/TabHints.json", "templates/ui/PauseHints.json", "templates/ui/HowToPlayPanel.json", "templates/ui/GameUI.json"}) {
        const engine::JsonValue doc = Read(file);
        std::vector<std::pair<std::string, std::string>> sprites;
        // Sprites appends only the names of children, so the root's own name has to be supplied as
        // the start of the path.
        Sprites(doc.Get("root"), doc.Get("root").Get("name").AsString(), sprites);
        for (const auto& [path, sprite] : sprites) {
            // rfind at position 0 is a prefix test. It drops other images and also meets the
            // precondition of Picture.
            if (sprite.rfind("textures/ui/prompts/", 0) != 0) continue;
            const std::string action = ActionOf(path);
            // Pictures under no action name carry no label to compare with, so they are neither
            // checked nor counted.
            if (action.empty()) continue;
            SCOPED_TRACE(std::string(file) + ": " + path + " " + sprite);
            const Source* source = Picture(sprite);
            // Has to be an ASSERT, as the next check dereferences the source.
            ASSERT_NE(source, nullptr) << "a prompt picture this test does not know";
            // ACTIONS.at cannot throw here: ActionOf returns only keys of that table or an empty
            // string, which was skipped above.
            EXPECT_TRUE(Binds(config, *source, ACTIONS.at(action))) << source->controller << " " << source->value << " is not bound to " << action;
            EXPECT_TRUE(std::filesystem::exists(CONTENT / sprite));
            ++checked;
        }
    }
    EXPECT_GE(checked, 18);  // the tab keys, the pause panel's, the back and pause keys
}

}  // namespace
