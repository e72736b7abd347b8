/*
 * Splits comma-separated text into records in one forward pass. Parse skips blank lines and calls
 * ReadRecord, which picks the quoted or plain reader for each field by its first character. All of
 * them share one cursor, and line breaks go through SkipLineBreak so that the line number and line
 * start used for error positions stay in step with it. The first malformed field ends the parse.
 */
#include "packages/localization/Csv.h"

namespace localization {

namespace {

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : _text(text) {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _pos = _lineStart = 3;  // the mark takes no column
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
            if (!ReadRecord(record, error)) return false;
            // A record is added only once it is complete, so a failure leaves no partial one in
            // the list.
            records.push_back(std::move(record));
        }
        return true;
    }

private:
    bool AtEnd() const { return _pos >= _text.size(); }
    bool AtLineBreak() const { return !AtEnd() && (_text[_pos] == '\n' || _text[_pos] == '\r'); }

    void SkipLineBreak() {
        // CRLF moves two bytes but counts as one line; a lone CR or LF moves one.
        if (_text[_pos] == '\r' && _pos + 1 < _text.size() && _text[_pos + 1] == '\n') ++_pos;
        ++_pos;
        ++_line;
        _lineStart = _pos;
    }

    // Code points from the line's start: UTF-8 continuation bytes take no column.
    engine::SourcePos Here() const {
        int column = 1;
        for (size_t i = _lineStart; i < _pos; ++i)
            if ((static_cast<unsigned char>(_text[i]) & 0xC0) != 0x80) ++column;
        return {_line, column};
    }

    // Reads fields up to and including the record's line break (or the end of the text).
    bool ReadRecord(CsvRecord& record, CsvError& error) {
        while (true) {
            record.starts.push_back(Here());
            std::string& field = record.fields.emplace_back();
            // A quote opens a quoted field only as the very first character; after a leading space
            // it is a stray quote in a plain field.
            const bool ok = (!AtEnd() && _text[_pos] == '"') ? ReadQuoted(field, error) : ReadPlain(field, error);
            if (!ok) return false;
            if (AtEnd() || AtLineBreak()) {
                record.end = Here();
                if (!AtEnd()) SkipLineBreak();
                return true;
            }
            // Both readers stop only at a comma, a line break or the end, so this byte must be a
            // comma. The loop then reads another field even at the end of the text: "a," gives "a"
            // and an empty field that starts at column 3.
            ++_pos;  // the comma
        }
    }

    bool ReadPlain(std::string& field, CsvError& error) {
        const size_t start = _pos;
        while (!AtEnd() && _text[_pos] != ',' && !AtLineBreak()) {
            if (_text[_pos] == '"') {
                return Fail(error, Here(),
                            "stray quote in unquoted field (a field that holds quotes must be quoted as a whole, "
                            "with each quote doubled)");
            }
            ++_pos;
        }
        field.assign(_text.substr(start, _pos - start));
        return true;
    }

    bool ReadQuoted(std::string& field, CsvError& error) {
        const engine::SourcePos open = Here();
        ++_pos;  // opening quote
        while (true) {
            // The error points at the opening quote, since the end of the text says nothing about
            // where the quote was left open.
            if (AtEnd()) return Fail(error, open, "unterminated quoted field");
            const char c = _text[_pos];
            if (c == '"') {
                // The doubled quote is tested before the closing one: "a""b" in the file yields
                // a"b, while a single quote ends the field.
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
            return Fail(error, Here(), "unexpected text after closing quote (a quote inside a quoted field is written as \"\")");
        }
        return true;
    }

    static bool Fail(CsvError& error, engine::SourcePos at, std::string message) {
        error.line = at.line;
        error.column = at.column;
        error.message = std::move(message);
        return false;
    }

    std::string_view _text;
    size_t _pos = 0;
    size_t _lineStart = 0;
    int _line = 1;
};

}  // namespace

bool Csv::Parse(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
    return CsvReader(text).Parse(records, error);
}

}  // namespace localization
