#include "packages/localization/TermTable.h"

#include "packages/localization/Csv.h"

#include "engine/core/Utf8.h"

#include <fstream>
#include <sstream>

namespace localization {

namespace {

constexpr std::string_view KEY_COLUMN = "Key";

bool HasOuterSpace(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && (isSpace(text.front()) || isSpace(text.back()));
}

std::string Located(const std::string& fileName, int line, std::string_view message) {
    std::string text = fileName;
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += message;
    return text;
}

}  // namespace

bool TermTable::LoadFromText(std::string_view csv, const std::string& fileName, TermTable& out, std::string& error) {
    std::vector<CsvRecord> records;
    CsvError csvError;
    if (!Csv::Parse(csv, records, csvError)) {
        error = Located(fileName, csvError.line, csvError.message);
        return false;
    }
    if (records.empty()) {
        error = Located(fileName, 1, "missing header, expected \"Key\" followed by one column per language");
        return false;
    }

    TermTable table;
    const CsvRecord& header = records.front();
    if (header.fields.front() != KEY_COLUMN) {
        error = Located(fileName, header.line,
                        "header must start with \"Key\", found \"" + header.fields.front() + "\"");
        return false;
    }
    if (header.fields.size() < 2) {
        error = Located(fileName, header.line, "header names no language after \"Key\"");
        return false;
    }
    for (size_t column = 1; column < header.fields.size(); ++column) {
        const std::string& name = header.fields[column];
        if (name.empty()) {
            error = Located(fileName, header.line, "language name in column " + std::to_string(column + 1) + " is empty");
            return false;
        }
        if (table.LanguageIndex(name) >= 0) {
            error = Located(fileName, header.line, "language \"" + name + "\" appears twice in the header");
            return false;
        }
        table._languages.push_back(name);
    }

    const size_t columns = header.fields.size();
    for (size_t r = 1; r < records.size(); ++r) {
        CsvRecord& record = records[r];
        if (record.fields.size() != columns) {
            error = Located(fileName, record.line,
                            "row has " + std::to_string(record.fields.size()) + " columns, the header has " +
                                std::to_string(columns));
            return false;
        }
        const std::string& key = record.fields.front();
        if (key.empty()) {
            error = Located(fileName, record.line, "empty key");
            return false;
        }
        if (HasOuterSpace(key)) {
            error = Located(fileName, record.line, "key \"" + key + "\" starts or ends with a space");
            return false;
        }
        if (const Term* first = table.FindTerm(key)) {
            error = Located(fileName, record.line,
                            "duplicate key \"" + key + "\" (first defined on line " + std::to_string(first->line) + ")");
            return false;
        }
        for (size_t column = 0; column < columns; ++column) {
            if (!engine::IsValidUtf8(record.fields[column])) {
                const std::string what = column == 0 ? std::string("the key") : table._languages[column - 1];
                error = Located(fileName, record.line, "invalid UTF-8 in " + what + " (save the file as UTF-8)");
                return false;
            }
        }
        Term term;
        term.key = std::move(record.fields.front());
        term.texts.assign(std::make_move_iterator(record.fields.begin() + 1),
                          std::make_move_iterator(record.fields.end()));
        term.line = record.line;
        table._index.emplace(term.key, table._terms.size());
        table._terms.push_back(std::move(term));
    }

    out = std::move(table);
    return true;
}

bool TermTable::LoadFromFile(const std::string& path, TermTable& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open file";
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        error = path + ": read error";
        return false;
    }
    return LoadFromText(content.str(), path, out, error);
}

int TermTable::LanguageIndex(std::string_view name) const {
    for (size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool TermTable::HasTerm(std::string_view key) const { return FindTerm(key) != nullptr; }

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
