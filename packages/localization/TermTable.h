#pragma once
// The game's translated strings: one row per term key, one column per language, read
// from content/localization/terms.csv. The header row names the languages:
//
//   Key,English,Arabic
//   menu.play,Play,العب
//
// Language indices follow the header (English 0, Arabic 1). Texts are stored exactly as
// written, in logical order; Arabic is fixed for display later, by the text renderer.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace localization {

class TermTable {
public:
    // Reads a whole table. On any problem (a row with a cell too few or too many, a duplicate
    // key, broken quoting, invalid UTF-8) returns false with a message such as
    // "terms.csv:12:20: row has 2 columns, the header has 3" and leaves out as it was, so a
    // failed reload keeps the texts already shown.
    static bool LoadFromText(std::string_view csv, const std::string& fileName, TermTable& out, std::string& error);
    static bool LoadFromFile(const std::filesystem::path& file, const std::string& fileName, TermTable& out, std::string& error);
    // The start-up check of the content (engine::ContentChecks): the table must load whole,
    // since one bad row would otherwise leave the game without any text at all.
    static bool CheckFile(const std::filesystem::path& file, const std::string& contentPath, std::string& error);

    std::vector<std::string> LanguageNames() const { return _languages; }
    // -1 when the table has no such language.
    int LanguageIndex(std::string_view name) const;

    bool HasTerm(std::string_view key) const;
    // nullptr when the term or the language is missing, or the cell is empty: an empty
    // cell means "not translated yet", and the caller decides what to show instead.
    const std::string* Translation(std::string_view key, int languageIndex) const;

    std::vector<std::string> TermNames() const;  // in file order
    size_t TermCount() const { return _terms.size(); }

private:
    struct Term {
        std::string key;
        std::vector<std::string> texts;  // one per language
        int line = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    const Term* FindTerm(std::string_view key) const;

    std::vector<std::string> _languages;
    std::vector<Term> _terms;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> _index;
};

}  // namespace localization
