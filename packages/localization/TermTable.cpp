/*
 * Turns the CSV term table into languages and terms that can be looked up by key. Text passes from
 * the file reader through the CSV parser into a private table, which replaces the caller's only
 * after the header and each row have passed their checks. Loading stops at the first problem and
 * reports its position. Lookups go through an index from key to a term's position, and a term's
 * texts stand in the same order as the languages.
 */
#include "packages/localization/TermTable.h"

#include "engine/content/FileText.h"
#include "packages/localization/Csv.h"

#include "engine/core/Utf8.h"

namespace localization {

namespace {

constexpr std::string_view KEY_COLUMN = "Key";

// Only plain spaces and tabs count. The empty test must come first, because front() and back()
// need at least one character.
bool HasOuterSpace(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && (isSpace(text.front()) || isSpace(text.back()));
}

std::string Located(const std::string& fileName, engine::SourcePos at, std::string_view message) {
    return engine::FormatPos(fileName, at) + ": " + std::string(message);
}

// "[French]" is French not yet offered to players: the same language as "French".
std::string_view LanguageOf(std::string_view column) {
    // The size test leaves a bare "[]" as it is instead of turning it into an empty name. The
    // result is a view into the argument, so that text must outlive it.
    if (column.size() > 2 && column.front() == '[' && column.back() == ']') return column.substr(1, column.size() - 2);
    return column;
}

}  // namespace

// On failure `out` keeps its former content, since all work goes into a local table until the end.
bool TermTable::LoadFromText(std::string_view csv, const std::string& fileName, TermTable& out, std::string& error) {
    std::vector<CsvRecord> records;
    CsvError csvError;
    if (!Csv::Parse(csv, records, csvError)) {
        error = Located(fileName, {csvError.line, csvError.column}, csvError.message);
        return false;
    }
    if (records.empty()) {
        error = Located(fileName, {1, 1}, "missing header, expected \"Key\" followed by one column per language");
        return false;
    }

    TermTable table;
    const CsvRecord& header = records.front();
    if (header.fields.front() != KEY_COLUMN) {
        error = Located(fileName, header.starts.front(),
                        "header must start with \"Key\", found \"" + header.fields.front() + "\"");
        return false;
    }
    if (header.fields.size() < 2) {
        error = Located(fileName, header.end, "header names no language after \"Key\"");
        return false;
    }
    for (size_t column = 1; column < header.fields.size(); ++column) {
        const std::string& name = header.fields[column];
        if (name.empty()) {
            error = Located(fileName, header.starts[column], "language name in column " + std::to_string(column + 1) + " is empty");
            return false;
        }
        // Both names are compared without brackets, so "French" and "[French]" in one header
        // clash.
        for (const std::string& earlier : table._languages) {
            if (LanguageOf(earlier) == LanguageOf(name)) {
                error = Located(fileName, header.starts[column], "language \"" + std::string(LanguageOf(name)) + "\" appears twice in the header");
                return false;
            }
        }
        // The name is stored with its brackets, which still mark the language as not offered.
        table._languages.push_back(name);
    }

    const size_t columns = header.fields.size();
    for (size_t r = 1; r < records.size(); ++r) {
        CsvRecord& record = records[r];
        // With 3 header columns, a row of 4 cells is reported at starts[3], its first surplus
        // cell. This check also makes the indexing by column below valid.
        if (record.fields.size() != columns) {
            // A missing cell is pointed at where it should be, an extra one where it starts.
            const engine::SourcePos at = record.fields.size() < columns ? record.end : record.starts[columns];
            error = Located(fileName, at,
                            "row has " + std::to_string(record.fields.size()) + " columns, the header has " +
                                std::to_string(columns) + " (a cell or a comma missing?)");
            return false;
        }
        const std::string& key = record.fields.front();
        const engine::SourcePos keyPos = record.starts.front();
        if (key.empty()) {
            error = Located(fileName, keyPos, "empty key");
            return false;
        }
        if (HasOuterSpace(key)) {
            error = Located(fileName, keyPos, "key \"" + key + "\" starts or ends with a space");
            return false;
        }
        // The pointer leads into _terms and is used before the next push_back could move the
        // terms.
        if (const Term* first = table.FindTerm(key)) {
            error = Located(fileName, keyPos,
                            "duplicate key \"" + key + "\" (first defined on line " + std::to_string(first->line) + ")");
            return false;
        }
        for (size_t column = 0; column < columns; ++column) {
            if (!engine::IsValidUtf8(record.fields[column])) {
                // Column 0 holds the key, so column 1 belongs to language 0.
                const std::string what = column == 0 ? std::string("the key") : table._languages[column - 1];
                error = Located(fileName, record.starts[column], "invalid UTF-8 in " + what + " (save the file as UTF-8)");
                return false;
            }
        }
        Term term;
        // `key` refers to this field, so it must not be read after the move.
        term.key = std::move(record.fields.front());
        term.texts.assign(std::make_move_iterator(record.fields.begin() + 1),
                          std::make_move_iterator(record.fields.end()));
        term.line = record.line;
        // The size before push_back is the position the new term will take: 0 for the first.
        // Positions, unlike pointers, stay right when the vector grows.
        table._index.emplace(term.key, table._terms.size());
        table._terms.push_back(std::move(term));
    }

    out = std::move(table);
    return true;
}

// `file` is the path that is read, while `fileName` only labels the error messages.
bool TermTable::LoadFromFile(const std::filesystem::path& file, const std::string& fileName, TermTable& out, std::string& error) {
    std::string text;
    if (!engine::ReadFileText(file, text, error)) {
        error = fileName + ": " + error;
        return false;
    }
    return LoadFromText(text, fileName, out, error);
}

// Runs the same load as the game and discards the table, so both accept the same files.
bool TermTable::CheckFile(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    TermTable scratch;
    return LoadFromFile(file, contentPath, scratch, error);
}

// Matches the name exactly as stored, brackets included.
int TermTable::LanguageIndex(std::string_view name) const {
    for (size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool TermTable::HasTerm(std::string_view key) const { return FindTerm(key) != nullptr; }

// A missing key, an index out of range (such as -1 from LanguageIndex) and an empty cell all give
// nullptr. Otherwise the pointer leads into this table and must not outlive its content.
const std::string* TermTable::Translation(std::string_view key, int languageIndex) const {
    const Term* term = FindTerm(key);
    if (term == nullptr || languageIndex < 0 || static_cast<size_t>(languageIndex) >= term->texts.size()) {
        return nullptr;
    }
    const std::string& text = term->texts[static_cast<size_t>(languageIndex)];
    return text.empty() ? nullptr : &text;
}

std::vector<std::string> TermTable::TermNames() const {
    std::vector<std::string> names;
    names.reserve(_terms.size());
    for (const Term& term : _terms) names.push_back(term.key);
    return names;
}

const TermTable::Term* TermTable::FindTerm(std::string_view key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_terms[it->second];
}

}  // namespace localization
