#pragma once
// Comma-separated text as spreadsheet tools write it (RFC 4180): fields may be quoted,
// a quoted field may hold commas, line breaks and "" for a quote. Records end with CRLF,
// LF or a lone CR; a UTF-8 byte order mark at the start is skipped. Blank lines are
// skipped, since translators leave them between groups of terms.
//
// Line breaks inside quoted fields come back as "\n" whatever the file used, so a text
// edited on another system does not grow stray '\r's.
//
// Every field remembers where it starts (line and column, columns in code points as in every
// content message), so a table can point at the very cell that is wrong.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/SourcePos.h"

namespace localization {

struct CsvRecord {
    int line = 0;  // 1-based line the record starts on
    std::vector<std::string> fields;
    std::vector<engine::SourcePos> starts;  // where each field starts
    engine::SourcePos end;                  // just past the last field: where a missing one would go
};

struct CsvError {
    int line = 0;    // 1-based line where the problem is
    int column = 0;  // 1-based, in code points
    std::string message;
};

class Csv {
public:
    // Parses the whole text. Stops at the first malformed record: returns false, fills
    // error, and records then holds every well-formed record before the bad one.
    static bool Parse(std::string_view text, std::vector<CsvRecord>& records, CsvError& error);
};

}  // namespace localization
