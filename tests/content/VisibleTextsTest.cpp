// Every text a player can see in the shipped scenes and templates follows the language: a text
// on screen or in the world has a localizer beside it, or it is on the short list below of texts
// that are the same in every language, each with its reason; and every term the content names
// is in the term table with both its translations.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Json.h"
#include "packages/localization/TermTable.h"

namespace {

namespace fs = std::filesystem;
const fs::path CONTENT = IB_SOURCE_CONTENT_DIR;

constexpr std::string_view TEXT_TYPES[] = {"Text", "RichText", "TextMesh3D"};
constexpr std::string_view LOCALIZER_TYPES[] = {"Localize", "CustomLocalizer"};

// A text that stays as it stands. An empty `object` takes every text of that component type in
// the file.
struct Untranslated {
    std::string_view file;
    std::string_view object;
    std::string_view type;
    std::string_view reason;
};

constexpr Untranslated UNTRANSLATED[] = {
    {"scenes/GameWonScene.json", "CreditsUI/Roll/Line 0", "RichText", "the game's name"},
    {"scenes/scene_town.json", "Hud/Location", "Text", "designers' read-out: the building's name in the scene and its floor"},
    {"scenes/scene_town.json", "Hud/CameraLabel", "Text", "designers' read-out of the camera in use"},
    {"templates/town/AssetTag.json", "", "TextMesh3D", "designers' asset boards: file names, levels of detail, map sizes"},
    {"templates/FpsCounter.json", "", "Text", "frame rate and memory figures for the developers"},
    {"templates/ui/HealthBar.json", "HealthBar/Value", "RichText", "a number"},
    {"templates/ui/LevelButton.json", "LevelButton/Number", "RichText", "a number"},
    {"templates/ui/LanguageSelection.json", "LanguageChoice/LanguageSelection/Plate/Heading", "Text",
     "asked in both languages at once, before there is a language"},
    {"templates/ui/LanguageSelection.json", "LanguageChoice/LanguageSelection/Plate/HeadingArabic", "Text",
     "asked in both languages at once, before there is a language"},
    {"templates/ui/TitleScreen.json", "TitleScreen/Language/English/Label", "Text", "a language's own name"},
    {"templates/ui/TitleScreen.json", "TitleScreen/Language/Arabic/Label", "Text", "a language's own name"},
};

struct Found {
    std::string file;
    std::string object;
    std::string type;
    std::string text;
};

bool IsOneOf(std::string_view value, const auto& list) {
    for (std::string_view item : list)
        if (value == item) return true;
    return false;
}

// Every text (string) anywhere in the file: a component that writes a text at run time names its
// object by path in one of them.
void CollectStrings(const engine::JsonValue& value, std::set<std::string>& out) {
    if (value.IsString()) out.insert(value.AsString());
    if (value.IsArray())
        for (const engine::JsonValue& item : value.Items()) CollectStrings(item, out);
    if (value.IsObject())
        for (const auto& member : value.Members()) CollectStrings(member.second, out);
}

// The texts of one object description and those under it with no localizer beside them. A
// template instance is walked in its own file. An empty text that nothing names is a spacer.
void Walk(const engine::JsonValue& node, const std::string& path, const std::string& file, const std::set<std::string>& strings,
          std::vector<Found>& found) {
    if (!node.IsObject() || node.Has("template")) return;
    const engine::JsonValue& components = node.Get("components");
    bool localized = false;
    if (components.IsArray())
        for (const engine::JsonValue& c : components.Items()) localized |= IsOneOf(c.Get("type").AsString(), LOCALIZER_TYPES);
    if (components.IsArray() && !localized) {
        for (const engine::JsonValue& c : components.Items()) {
            const std::string& type = c.Get("type").AsString();
            if (!IsOneOf(type, TEXT_TYPES)) continue;
            const engine::JsonValue& text = c.Get("text");
            const std::string shown = text.IsString() ? text.AsString() : "";
            if (shown.empty() && !strings.contains(path)) continue;
            found.push_back({file, path, type, shown});
        }
    }
    if (const engine::JsonValue* children = node.Find("children"))
        for (const engine::JsonValue& child : children->Items())
            Walk(child, path + "/" + (child.Get("name").IsString() ? child.Get("name").AsString() : "?"), file, strings, found);
}

std::vector<Found> UntranslatedTexts() {
    std::vector<Found> found;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : fs::recursive_directory_iterator(CONTENT / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            engine::JsonValue doc;
            engine::JsonError error;
            if (!engine::ParseJsonFile(entry.path(), doc, error)) {
                ADD_FAILURE() << error.Describe();
                continue;
            }
            const std::string file = fs::relative(entry.path(), CONTENT).generic_string();
            std::set<std::string> strings;
            CollectStrings(doc, strings);
            if (const engine::JsonValue* root = doc.Find("root")) Walk(*root, root->Get("name").AsString(), file, strings, found);
            if (const engine::JsonValue* objects = doc.Find("objects"); objects && objects->IsArray())
                for (const engine::JsonValue& object : objects->Items())
                    Walk(object, object.Get("name").IsString() ? object.Get("name").AsString() : "?", file, strings, found);
        }
    }
    return found;
}

bool Covers(const Untranslated& entry, const Found& text) {
    return entry.file == text.file && entry.type == text.type && (entry.object.empty() || entry.object == text.object);
}

TEST(VisibleTexts, EveryShownTextIsLocalizedOrListedAsTheSameInEveryLanguage) {
    const std::vector<Found> found = UntranslatedTexts();
    std::set<const Untranslated*> used;
    for (const Found& text : found) {
        const Untranslated* cover = nullptr;
        for (const Untranslated& entry : UNTRANSLATED)
            if (Covers(entry, text)) cover = &entry;
        if (cover)
            used.insert(cover);
        else
            ADD_FAILURE() << text.file << ": " << text.object << ": the " << text.type << " \"" << text.text
                          << "\" has no Localize or CustomLocalizer: give it a term in localization/terms.csv";
    }
    // An entry that matches nothing any more hides the next text put at that place.
    for (const Untranslated& entry : UNTRANSLATED)
        EXPECT_TRUE(used.contains(&entry)) << entry.file << ": " << entry.object << " (" << entry.type << ") is localized or gone now: take it off the list";
}

// The terms a file names: a Localize's term, set in place or by an override, and the words of
// a custom localizer's pieces.
void CollectTerms(const engine::JsonValue& value, bool inInputs, std::set<std::string>& out) {
    if (value.IsArray()) {
        for (const engine::JsonValue& item : value.Items()) CollectTerms(item, inInputs, out);
        return;
    }
    if (!value.IsObject()) return;
    const std::string& type = value.Get("type").AsString();
    const engine::JsonValue& term = value.Get("term");
    if (type == "Localize" && term.IsString() && !term.AsString().empty()) out.insert(term.AsString());
    if (inInputs && type == "Word" && value.Get("content").IsString()) out.insert(value.Get("content").AsString());
    const bool overridesTerm = value.Get("component").IsString() && value.Get("component").AsString() == "Localize" &&
                               value.Get("field").IsString() && value.Get("field").AsString() == "term";
    if (overridesTerm && value.Get("value").IsString() && !value.Get("value").AsString().empty()) out.insert(value.Get("value").AsString());
    const bool overridesInputs = value.Get("field").IsString() && value.Get("field").AsString() == "inputs";
    for (const auto& [key, member] : value.Members())
        CollectTerms(member, key == "inputs" || (overridesInputs && key == "value"), out);
}

TEST(VisibleTexts, EveryTermTheContentNamesIsTranslated) {
    localization::TermTable table;
    std::string error;
    ASSERT_TRUE(localization::TermTable::LoadFromFile(CONTENT / "localization/terms.csv", "localization/terms.csv", table, error)) << error;
    size_t named = 0;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : fs::recursive_directory_iterator(CONTENT / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            engine::JsonValue doc;
            engine::JsonError parseError;
            if (!engine::ParseJsonFile(entry.path(), doc, parseError)) continue;  // the walk above reports it
            std::set<std::string> terms;
            CollectTerms(doc, false, terms);
            named += terms.size();
            const std::string file = fs::relative(entry.path(), CONTENT).generic_string();
            for (const std::string& term : terms)
                for (const std::string& language : table.LanguageNames())
                    EXPECT_NE(table.Translation(term, table.LanguageIndex(language)), nullptr)
                        << file << " names the term \"" << term << "\", which has no " << language << " in localization/terms.csv";
        }
    }
    EXPECT_GT(named, 50u);  // the walk found the content's terms at all
}

}  // namespace
