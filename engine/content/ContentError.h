#pragma once
// A content error: what is wrong, and where (file:line:column). The game never starts on one.
// Loaders throw it at the value at fault and catch it at their own entry point, which returns
// false with e.what(); it never travels past a loader (the README's "Errors" section).
#include <stdexcept>
#include <string>

#include "engine/content/Json.h"

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, SourcePos pos, const std::string& message)
        : std::runtime_error(FormatPos(file, pos) + ": " + message), _file(file), _pos(pos), _detail(message) {}
    const std::string& File() const { return _file; }
    SourcePos Pos() const { return _pos; }
    const std::string& Detail() const { return _detail; }

private:
    std::string _file;
    SourcePos _pos;
    std::string _detail;
};

}  // namespace engine
