#include "packages/localization/Csv.h"

namespace localization {

namespace {

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : _text(text) {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _pos = 3;
    }

    bool Parse(std::vector<CsvRecord>& records, CsvError& error) {
        records.clear();
        while (!AtEnd()) {
            if (AtLineBreak()) {
                SkipLineBreak();
                continue;
            }
            CsvRecord record;
            record.line = _line;
            if (!ReadRecord(record.fields, error)) return false;
            records.push_back(std::move(record));
        }
        return true;
    }

private:
    bool AtEnd() const { return _pos >= _text.size(); }
    bool AtLineBreak() const { return !AtEnd() && (_text[_pos] == '\n' || _text[_pos] == '\r'); }

    void SkipLineBreak() {
        if (_text[_pos] == '\r' && _pos + 1 < _text.size() && _text[_pos + 1] == '\n') ++_pos;
        ++_pos;
        ++_line;
    }

    // Reads fields up to and including the record's line break (or the end of the text).
    bool ReadRecord(std::vector<std::string>& fields, CsvError& error) {
        while (true) {
            std::string& field = fields.emplace_back();
            const bool ok = (!AtEnd() && _text[_pos] == '"') ? ReadQuoted(field, error) : ReadPlain(field, error);
            if (!ok) return false;
            if (AtEnd()) return true;
            if (AtLineBreak()) {
                SkipLineBreak();
                return true;
            }
            ++_pos;  // the comma
        }
    }

    bool ReadPlain(std::string& field, CsvError& error) {
        const size_t start = _pos;
        while (!AtEnd() && _text[_pos] != ',' && !AtLineBreak()) {
            if (_text[_pos] == '"') {
                return Fail(error, _line,
                            "stray quote in unquoted field (a field that holds quotes must be quoted as a whole, "
                            "with each quote doubled)");
            }
            ++_pos;
        }
        field.assign(_text.substr(start, _pos - start));
        return true;
    }

    bool ReadQuoted(std::string& field, CsvError& error) {
        const int openLine = _line;
        ++_pos;  // opening quote
        while (true) {
            if (AtEnd()) return Fail(error, openLine, "unterminated quoted field");
            const char c = _text[_pos];
            if (c == '"') {
                if (_pos + 1 < _text.size() && _text[_pos + 1] == '"') {
                    field.push_back('"');
                    _pos += 2;
                    continue;
                }
                ++_pos;  // closing quote
                break;
            }
            if (c == '\r' || c == '\n') {
                SkipLineBreak();
                field.push_back('\n');
                continue;
            }
            field.push_back(c);
            ++_pos;
        }
        if (!AtEnd() && _text[_pos] != ',' && !AtLineBreak()) {
            return Fail(error, _line, "unexpected text after closing quote (a quote inside a quoted field is written as \"\")");
        }
        return true;
    }

    static bool Fail(CsvError& error, int line, std::string message) {
        error.line = line;
        error.message = std::move(message);
        return false;
    }

    std::string_view _text;
    size_t _pos = 0;
    int _line = 1;
};

}  // namespace

bool Csv::Parse(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
    return CsvReader(text).Parse(records, error);
}

}  // namespace localization
