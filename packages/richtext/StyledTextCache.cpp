/*
 * Parses markup again only when an input differs from the previous call; a miss also mirrors
 * right-to-left text and logs the warnings, so a hit does neither. SaneTextSize brings base sizes
 * into the parser's range.
 */
#include "packages/richtext/StyledTextCache.h"

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace richtext {

namespace {

// Bitwise, so a NaN channel compares equal to itself and does not force a parse every frame.
bool SameColor(const RunColor& a, const RunColor& b) { return std::memcmp(&a, &b, sizeof(RunColor)) == 0; }

}  // namespace

const ParsedText& StyledTextCache::Get(std::string_view markup, RunColor baseColor, float baseSize, bool rightToLeft,
                                       std::string_view logContext) const {
    // The result is a reference to the cache's own storage, so a later call with different inputs
    // rewrites what earlier callers still hold.
    if (_valid && rightToLeft == _rightToLeft && baseSize == _size && SameColor(baseColor, _color) && markup == _markup) return _parsed;
    _markup.assign(markup);
    _color = baseColor;
    _size = baseSize;
    _rightToLeft = rightToLeft;
    _valid = true;
    ++_parses;
    ParseInto(markup, baseColor, baseSize, _parsed);
    if (rightToLeft) ReverseForRightToLeft(_parsed);
    for (const std::string& warning : _parsed.warnings) engine::Log::Warning(warning, logContext);
    return _parsed;
}

float SaneTextSize(float size) {
    // Infinity takes this branch too, so it becomes 1 rather than 1000.
    if (!std::isfinite(size) || size < MIN_TEXT_SIZE) return MIN_TEXT_SIZE;
    return size > MAX_TEXT_SIZE ? MAX_TEXT_SIZE : size;
}

}  // namespace richtext
