#include "engine/content/SourcePos.h"

namespace engine {

std::string FormatPos(const std::string& file, SourcePos pos) {
    std::string out = file;
    if (!pos.IsKnown()) return out;
    if (!out.empty()) out += ':';
    out += std::to_string(pos.line);
    if (pos.column > 0) {
        out += ':';
        out += std::to_string(pos.column);
    }
    return out;
}

}  // namespace engine
