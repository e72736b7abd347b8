/*
 * Loads the term table and answers lookups in the current language or a named one. Everything
 * lives in one process-wide State, where a language's index in the list is also its column in the
 * table. A lookup takes the stored text, fills in parameters, then wraps and fixes it for
 * right-to-left display when asked to. Loading a table or changing the language raises the
 * notification after the state has been updated, so listeners already read the new texts.
 */
#include "packages/localization/LocalizationManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "engine/content/Asset.h"
#include "engine/core/AsciiText.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Utf8.h"
#include "packages/localization/RtlFixer.h"
#include "packages/localization/TermTable.h"
#include "packages/richtext/RichTextParser.h"

namespace localization {

namespace {

constexpr std::string_view LOG_CONTEXT = "Localization";

// Languages whose script runs right to left, by the names translators put in the header.
constexpr std::string_view RIGHT_TO_LEFT_LANGUAGES[] = {"Arabic", "Hebrew", "Persian", "Farsi", "Urdu", "Pashto", "Sindhi", "Uyghur", "Yiddish", "Dhivehi"};

// current indexes languages and is -1 when there is none. LoadTerms replaces table, languages and
// current together, because an index from one table means nothing in another.
struct State {
    TermTable table;
    bool loaded = false;
    std::vector<LanguageInfo> languages;
    int current = -1;
    engine::Notification<> onLocalize;
    std::vector<std::pair<std::string, std::string>> parameters;
    RtlFixer fixer;  // kept so repeated lookups reuse its buffers
};

State& S() {
    static State state;
    return state;
}

// Registered during static initialisation. S() builds the state on first use, so the order in
// which source files are initialised does not matter to it.
[[maybe_unused]] const bool registered = engine::AddProcessReset(&LocalizationManager::Reset);

const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

bool IsParameterChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Arabic diacritics and Quranic marks sit on the letter before them and take no room on a line.
bool TakesNoRoom(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED);
}

// The rich text's style tags of a text being wrapped: they take no room on a line, and a space
// inside one ("<color= red>") is no place to break.
class TagRanges {
public:
    explicit TagRanges(std::string_view text) { richtext::FindTags(text, _tags); }

    // The end of the tag that holds byte `at`, or `at` when no tag does.
    size_t SkipTag(size_t at) const {
        // Finds the first tag that begins after the byte, so the one before it is the only tag
        // that can hold it. This needs the tags sorted by begin and not overlapping. A tag's end
        // is exclusive: for a tag over bytes 3 to 6 with end 7, byte 6 gives 7 and byte 7 gives 7
        // itself.
        const auto after = std::upper_bound(_tags.begin(), _tags.end(), at, [](size_t p, const richtext::MarkupTag& t) { return p < t.begin; });
        if (after == _tags.begin()) return at;
        const richtext::MarkupTag& tag = *std::prev(after);
        return at < tag.end ? tag.end : at;
    }

    // The first space at or after `from` that is not inside a tag, or npos.
    size_t NextBreak(std::string_view text, size_t from) const {
        for (size_t at = text.find(' ', from); at != std::string_view::npos; at = text.find(' ', at + 1)) {
            const size_t skipped = SkipTag(at);
            if (skipped == at) return at;
            // The loop searches from at + 1, so stepping back one makes it resume exactly at the
            // tag's end and not miss a space there.
            at = skipped - 1;
        }
        return std::string_view::npos;
    }

    // Characters of text[begin, end) that take room on a line.
    size_t Width(std::string_view text, size_t begin, size_t end) const {
        size_t width = 0;
        for (size_t at = SkipTag(begin); at < end; at = SkipTag(at)) {
            // Cutting the text at end keeps the decoder from reading past the word being measured.
            const engine::Utf8Step step = engine::DecodeUtf8At(text.substr(0, end), at);
            if (!TakesNoRoom(step.codepoint)) ++width;
            at += step.length;
        }
        return width;
    }

private:
    std::vector<richtext::MarkupTag> _tags;
};

std::string KnownLanguageNames() {
    std::string names;
    for (const LanguageInfo& language : S().languages) names += (names.empty() ? "" : ", ") + language.name;
    return names.empty() ? std::string("none, no term table loaded") : names;
}

std::string FixForDisplay(std::string_view text, int maxLineLength, bool ignoreNumbers) {
    if (maxLineLength > 0) {
        // Wrapping comes first, while the text is still in its stored order, and the fixer then
        // works on lines that are already broken. The result is copied because the fixer reuses
        // its buffers on the next call. The number flag is passed inverted: ignoring numbers means
        // the fixer gets false.
        const std::string wrapped = LocalizationManager::WrapLines(text, maxLineLength);
        return std::string(S().fixer.FixInto(wrapped, true, !ignoreNumbers));
    }
    return std::string(S().fixer.FixInto(text, true, !ignoreNumbers));
}

}  // namespace

const std::string* TermData::Translation(int languageIndex) const {
    if (languageIndex < 0 || static_cast<size_t>(languageIndex) >= translations.size()) return nullptr;
    const std::string& text = translations[static_cast<size_t>(languageIndex)];
    // An empty text counts as no translation, which undoes the empty strings GetTermData puts in
    // for gaps. The pointer refers into this TermData and lives no longer than it.
    return text.empty() ? nullptr : &text;
}

bool LocalizationManager::Initialize(std::string_view termsPath) {
    std::string error;
    if (!LoadTerms(termsPath, error)) {
        engine::Log::Error("cannot load the texts: " + error, LOG_CONTEXT);
        return false;
    }
    return true;
}

bool LocalizationManager::LoadTerms(std::string_view contentPath, std::string& error) {
    const std::string name = engine::Assets::Normalize(contentPath);
    std::filesystem::path file;
    if (!engine::Assets::Resolve(name, file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot open the file";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        error = name + ": read error";
        return false;
    }

    // The new table and languages are built in locals, so an error up to the swap below leaves the
    // texts in use untouched.
    TermTable table;
    if (!TermTable::LoadFromText(content.str(), name, table, error)) return false;

    std::vector<LanguageInfo> languages;
    for (const std::string& column : table.LanguageNames()) {
        LanguageInfo language;
        language.name = column;
        // A header cell "[French]" becomes the language French, disabled. The size test leaves a
        // bare "[]" as it is, since stripping it would give an empty name.
        if (column.size() > 2 && column.front() == '[' && column.back() == ']') {
            language.name = column.substr(1, column.size() - 2);
            language.enabled = false;
        }
        // Compared after the brackets are gone, so "French" and "[French]" clash. Lookup by name
        // relies on names being unique.
        for (const LanguageInfo& other : languages) {
            if (other.name == language.name) {
                error = name + ":1: language \"" + language.name + "\" appears twice in the header";
                return false;
            }
        }
        language.rightToLeft = IsRightToLeftLanguage(language.name);
        languages.push_back(std::move(language));
    }

    State& s = S();
    // The name is copied before the list is replaced, because the index alone may point at another
    // column afterwards.
    const std::string previous = s.current >= 0 ? s.languages[static_cast<size_t>(s.current)].name : std::string();
    s.table = std::move(table);
    s.languages = std::move(languages);
    s.loaded = true;
    s.current = -1;
    // The previous language is kept by name, even if the new header disables it: French at index 2
    // before and 1 now gives 1. Only when it is gone does the next loop take the first enabled
    // language.
    for (size_t i = 0; i < s.languages.size() && !previous.empty(); ++i)
        if (s.languages[i].name == previous) s.current = static_cast<int>(i);
    for (size_t i = 0; i < s.languages.size() && s.current < 0; ++i)
        if (s.languages[i].enabled) s.current = static_cast<int>(i);
    // A table whose languages are all disabled still shows something rather than nothing.
    if (s.current < 0 && !s.languages.empty()) s.current = 0;
    s.onLocalize.Raise();
    return true;
}

bool LocalizationManager::HasTerms() { return S().loaded; }

// Leaves the notification's subscribers in place and raises nothing, so listeners are not told
// that the texts are gone.
void LocalizationManager::Reset() {
    State& s = S();
    s.table = TermTable();
    s.loaded = false;
    s.languages.clear();
    s.current = -1;
    s.parameters.clear();
}

const std::string& LocalizationManager::CurrentLanguage() {
    const State& s = S();
    // Returns a reference, hence the static empty string when there is no language. A later load
    // or reset ends the life of the name it refers to.
    return s.current >= 0 ? s.languages[static_cast<size_t>(s.current)].name : EmptyString();
}

int LocalizationManager::CurrentLanguageIndex() { return S().current; }

void LocalizationManager::SetCurrentLanguage(std::string_view name) {
    State& s = S();
    const int index = GetLanguageIndex(name);
    if (index < 0) {
        engine::Log::Warning("unknown language \"" + std::string(name) + "\" ignored (languages: " + KnownLanguageNames() + ")", LOG_CONTEXT);
        return;
    }
    if (!s.languages[static_cast<size_t>(index)].enabled) {
        engine::Log::Warning("language \"" + std::string(name) + "\" is disabled, ignored", LOG_CONTEXT);
        return;
    }
    // Choosing the language already in use raises nothing, so listeners do not rebuild their texts
    // for no change.
    if (index == s.current) return;
    s.current = index;
    s.onLocalize.Raise();
}

bool LocalizationManager::IsRight2Left() {
    const State& s = S();
    return s.current >= 0 && s.languages[static_cast<size_t>(s.current)].rightToLeft;
}

bool LocalizationManager::IsRightToLeftLanguage(std::string_view name) {
    // Compares the whole name: "arabic" matches, "Arabic (Egypt)" does not.
    for (const std::string_view rtl : RIGHT_TO_LEFT_LANGUAGES)
        if (engine::EqualsIgnoringAsciiCase(name, rtl)) return true;
    return false;
}

const std::vector<LanguageInfo>& LocalizationManager::Languages() { return S().languages; }

std::vector<std::string> LocalizationManager::GetAllLanguages(bool onlyEnabled) {
    std::vector<std::string> names;
    for (const LanguageInfo& language : S().languages)
        if (language.enabled || !onlyEnabled) names.push_back(language.name);
    return names;
}

int LocalizationManager::GetLanguageIndex(std::string_view name) {
    const auto& languages = S().languages;
    // Unlike the right-to-left test, this match is case-sensitive.
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i].name == name) return static_cast<int>(i);
    return -1;
}

bool LocalizationManager::HasLanguage(std::string_view name) { return GetLanguageIndex(name) >= 0; }

void LocalizationManager::SetLanguageEnabled(std::string_view name, bool enabled) {
    const int index = GetLanguageIndex(name);
    if (index < 0) {
        engine::Log::Warning("unknown language \"" + std::string(name) + "\" cannot be enabled or disabled", LOG_CONTEXT);
        return;
    }
    // Only the flag changes: disabling the current language leaves it current, and the next
    // LoadTerms sets the flags from the header again.
    S().languages[static_cast<size_t>(index)].enabled = enabled;
}

engine::Notification<>& LocalizationManager::OnLocalizeEvent() { return S().onLocalize; }

void LocalizationManager::LocalizeAll() { S().onLocalize.Raise(); }

std::vector<std::string> LocalizationManager::GetTermsList() { return S().table.TermNames(); }

bool LocalizationManager::HasTerm(std::string_view term) { return S().table.HasTerm(term); }

std::optional<TermData> LocalizationManager::GetTermData(std::string_view term) {
    const State& s = S();
    if (!s.table.HasTerm(term)) return std::nullopt;
    TermData data;
    data.term = std::string(term);
    data.translations.reserve(s.languages.size());
    for (size_t i = 0; i < s.languages.size(); ++i) {
        const std::string* text = s.table.Translation(term, static_cast<int>(i));
        // A gap is stored as an empty string rather than left out, so positions stay equal to
        // language indexes.
        data.translations.push_back(text ? *text : std::string());
    }
    return data;
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term, bool fixForRTL, int maxLineLengthForRTL, bool ignoreRTLnumbers,
                                                               bool applyParameters, std::string_view overrideLanguage) {
    State& s = S();
    int language = s.current;
    if (!overrideLanguage.empty()) {
        // A disabled language is accepted here, unlike in SetCurrentLanguage. An unknown one gives
        // no text instead of falling back to the current language.
        language = GetLanguageIndex(overrideLanguage);
        if (language < 0) {
            engine::Log::Warning("no translation of \"" + std::string(term) + "\" into unknown language \"" + std::string(overrideLanguage) + "\"",
                                 LOG_CONTEXT);
            return std::nullopt;
        }
    }
    const std::string* stored = s.table.Translation(term, language);
    if (!stored) return std::nullopt;
    // Parameters go in before the fix, so the inserted values count towards line width and are
    // fixed along with the rest.
    std::string text = applyParameters ? ApplyParameters(*stored) : *stored;
    if (fixForRTL && s.languages[static_cast<size_t>(language)].rightToLeft) text = FixForDisplay(text, maxLineLengthForRTL, ignoreRTLnumbers);
    return text;
}

std::optional<std::string> LocalizationManager::GetTranslationByIndex(std::string_view term, int languageIndex) {
    // Gives the text as stored, with no parameters filled in and no right-to-left fix.
    const std::string* stored = S().table.Translation(term, languageIndex);
    if (!stored) return std::nullopt;
    return *stored;
}

std::string LocalizationManager::ApplyRTLfix(std::string_view line, int maxCharacters, bool ignoreNumbers) {
    return FixForDisplay(line, maxCharacters, ignoreNumbers);
}

void LocalizationManager::SetParameter(std::string_view name, std::string_view value) {
    // Replacing an existing value keeps names unique, which ApplyParameters relies on. Nothing is
    // raised here; texts already shown change only when they are looked up again, for instance
    // after LocalizeAll.
    for (auto& [key, stored] : S().parameters) {
        if (key == name) {
            stored = std::string(value);
            return;
        }
    }
    S().parameters.emplace_back(std::string(name), std::string(value));
}

void LocalizationManager::ClearParameters() { S().parameters.clear(); }

std::string LocalizationManager::ApplyParameters(std::string_view text) {
    const auto& parameters = S().parameters;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            size_t end = i + 1;
            while (end < text.size() && IsParameterChar(text[end])) ++end;
            // Needs a closing brace and at least one name character, so "{}" and "{a b}" stay as
            // written.
            if (end < text.size() && text[end] == '}' && end > i + 1) {
                const std::string_view name = text.substr(i + 1, end - i - 1);
                const std::string* value = nullptr;
                for (const auto& [key, stored] : parameters)
                    if (key == name) value = &stored;
                if (value) {
                    // The value goes straight to the output and is not scanned again, so braces
                    // inside a value are not expanded.
                    out += *value;
                    i = end + 1;
                    continue;
                }
            }
        }
        // For an unknown or malformed placeholder only the brace is copied here, and scanning goes
        // on right after it. With score set to 12, "{score}/{max}" becomes "12/{max}" and
        // "{{score}" becomes "{12".
        out += text[i];
        ++i;
    }
    return out;
}

std::string LocalizationManager::WrapLines(std::string_view text, int maxCharacters) {
    if (maxCharacters <= 0) return std::string(text);
    const size_t limit = static_cast<size_t>(maxCharacters);
    const TagRanges tags(text);
    std::string out;
    out.reserve(text.size() + text.size() / limit + 1);
    size_t lineStart = 0;
    // The bound includes the text's size so that an empty text, or the empty line after a final
    // line break, still takes one pass and leaves through the last test.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        const bool last = lineEnd == std::string_view::npos;
        if (last) lineEnd = text.size();
        // The '\r' is kept out of the words so that it adds no width; it is written back after the
        // line, and breaks added to this line use CRLF too.
        const bool crlf = lineEnd > lineStart && text[lineEnd - 1] == '\r';
        const size_t contentEnd = crlf ? lineEnd - 1 : lineEnd;

        size_t width = 0;
        bool lineEmpty = true;
        size_t wordStart = lineStart;
        // Also runs when wordStart equals contentEnd, which yields an empty last word and so keeps
        // a trailing space.
        while (wordStart <= contentEnd) {
            size_t wordEnd = tags.NextBreak(text, wordStart);
            if (wordEnd == std::string_view::npos || wordEnd > contentEnd) wordEnd = contentEnd;
            const std::string_view word = text.substr(wordStart, wordEnd - wordStart);
            const size_t wordWidth = tags.Width(text, wordStart, wordEnd);
            // The first word is placed without a width check, and words are never split, so one
            // longer than the limit makes an overlong line of its own.
            if (lineEmpty) {
                out += word;
                width = wordWidth;
                lineEmpty = false;
            } else if (width + 1 + wordWidth <= limit || word.empty()) {
                // With a limit of 5, "ab cd ef" puts cd beside ab (2 + 1 + 2 = 5), but ef would
                // reach 8 and starts a new line. Empty words from repeated spaces are added even
                // past the limit, so a run of spaces does not cause a break by itself.
                out += ' ';
                out += word;
                width += 1 + wordWidth;
            } else {
                out += crlf ? "\r\n" : "\n";
                out += word;
                // The break replaces the space before the word, so the new line's width is that of
                // the word alone.
                width = wordWidth;
            }
            wordStart = wordEnd + 1;
        }

        if (crlf) out += '\r';
        if (last) break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

std::string RTLFixer::Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers) { return RtlFixer::Fix(text, showTashkeel, useHinduNumbers); }

}  // namespace localization
