#pragma once
// A place in a content file, for messages that say file:line:column. Every content reader
// (JSON, the term table's CSV) reports its errors this way, so a designer finds the spot the
// same way whatever the file.
#include <string>

namespace engine {

struct SourcePos {
    int line = 0;    // 1-based; 0 = unknown (values built in code)
    int column = 0;  // 1-based, in code points; a tab counts as one
    bool IsKnown() const { return line > 0; }
    bool operator==(const SourcePos&) const = default;
};

// "file:line:column"; just "file" when pos is unknown, "line:column" when file is empty.
std::string FormatPos(const std::string& file, SourcePos pos);

}  // namespace engine
