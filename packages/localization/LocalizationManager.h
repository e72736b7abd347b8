#pragma once
// The game's languages and translated texts, one set per process, used from the main thread.
//
// Languages come from the header of the term table (content/localization/terms.csv), in column
// order, so English is language 0 and Arabic language 1. A header name written in square
// brackets ("[French]") is a language whose column exists but is not offered to players yet:
// it is listed as disabled until code enables it.
//
// Whenever texts must be shown anew (the language changed, the table was reloaded, or someone
// asked with LocalizeAll) OnLocalizeEvent is raised; every text on screen re-reads its
// translation then.
//
// Translations are stored in reading order. Texts for a right-to-left language are turned into
// display order (shaped Arabic letters, visual order) only when a lookup asks for it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callbacks.h"

namespace localization {

inline constexpr const char* DEFAULT_TERMS_PATH = "localization/terms.csv";

struct LanguageInfo {
    std::string name;
    bool enabled = true;
    bool rightToLeft = false;
};

// One row of the term table: the translation in every language, in language order; an empty
// text means "not translated yet".
struct TermData {
    std::string term;
    std::vector<std::string> translations;

    // nullptr when the language is out of range or the text is empty.
    const std::string* Translation(int languageIndex) const;
};

class LocalizationManager {
public:
    LocalizationManager() = delete;

    // Start-up: loads the table from a content path and selects the first enabled language.
    // A missing or damaged table is logged and leaves the game running with no texts (every
    // lookup then yields no translation).
    static bool Initialize(std::string_view termsPath = DEFAULT_TERMS_PATH);

    // Loads (or reloads) the table. On failure `error` says file and line and everything
    // loaded before stays as it was. On success the current language is kept when the new
    // table still has it, and OnLocalizeEvent is raised.
    static bool LoadTerms(std::string_view contentPath, std::string& error);
    static bool HasTerms();
    // Forgets terms, languages and parameters (tests, shutdown). Listeners stay subscribed.
    static void Reset();

    // ---- languages ----
    // The current language's name; empty while no table is loaded.
    static const std::string& CurrentLanguage();
    static int CurrentLanguageIndex();  // -1 while no table is loaded
    // Unknown or disabled names are ignored with a warning. Raises OnLocalizeEvent when the
    // language actually changes.
    static void SetCurrentLanguage(std::string_view name);
    // The current language is written right to left.
    static bool IsRight2Left();
    static bool IsRightToLeftLanguage(std::string_view name);

    static const std::vector<LanguageInfo>& Languages();
    static std::vector<std::string> GetAllLanguages(bool onlyEnabled = true);
    static int GetLanguageIndex(std::string_view name);  // -1 when unknown
    static bool HasLanguage(std::string_view name);
    // Disabling the current language leaves it current; it just stops being offered.
    static void SetLanguageEnabled(std::string_view name, bool enabled);

    // ---- the localization notification ----
    static engine::Notification<>& OnLocalizeEvent();
    static void LocalizeAll();

    // ---- terms ----
    static std::vector<std::string> GetTermsList();  // in file order
    static bool HasTerm(std::string_view term);
    static std::optional<TermData> GetTermData(std::string_view term);

    // The translation of `term` in the current language (or in `overrideLanguage`), or none
    // when the term is missing or not translated into that language.
    //  - fixForRTL: when the language is right to left, turn the text into display order.
    //  - maxLineLengthForRTL: with the fix, first wrap the text at spaces into lines of at most
    //    this many characters (0: no wrapping).
    //  - ignoreRTLnumbers: the fix leaves the digits 0-9 as they are; otherwise they become
    //    Arabic-Indic digits.
    //  - applyParameters: fill in "{name}" placeholders from SetParameter (before the fix).
    static std::optional<std::string> GetTranslation(std::string_view term, bool fixForRTL = true, int maxLineLengthForRTL = 0,
                                                     bool ignoreRTLnumbers = true, bool applyParameters = false,
                                                     std::string_view overrideLanguage = {});
    // The stored text of `term` for a language, as written (no fix, no parameters).
    static std::optional<std::string> GetTranslationByIndex(std::string_view term, int languageIndex);

    // Right-to-left display fix of a text in any language, with optional wrapping (0: none).
    static std::string ApplyRTLfix(std::string_view line, int maxCharacters = 0, bool ignoreNumbers = true);

    // ---- parameters ----
    // Values for "{name}" placeholders; names are letters, digits and '_'. A placeholder with
    // no value is left as written, so the gap shows on screen.
    static void SetParameter(std::string_view name, std::string_view value);
    static void ClearParameters();
    static std::string ApplyParameters(std::string_view text);

    // Breaks a text at spaces into lines of at most maxCharacters characters (diacritics take
    // no room). Existing line breaks are kept; a word longer than a line gets a line of its
    // own and is not cut, since cutting an Arabic word changes the letters' shapes.
    static std::string WrapLines(std::string_view text, int maxCharacters);
};

// The right-to-left fixer, for texts that do not come from the term table (numbers, names).
class RTLFixer {
public:
    RTLFixer() = delete;
    // showTashkeel: keep the Arabic diacritics; useHinduNumbers: digits 0-9 become Arabic-Indic.
    static std::string Fix(std::string_view text, bool showTashkeel = true, bool useHinduNumbers = false);
};

}  // namespace localization
