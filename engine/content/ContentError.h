#pragma once
// A content error: what is wrong, and where (file:line:column). The game never starts on one.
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
