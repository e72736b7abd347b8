#pragma once
// The parsed form of a text component's markup, kept until the markup, base colour, base size or
// direction changes. Text components are asked for their runs every frame by the renderer, and
// most of them never change after they are shown; comparing the inputs costs far less than
// parsing, and re-parsing into the same storage keeps a changing text from allocating once its
// buffers have grown.
#include <cstdint>
#include <string>
#include <string_view>

#include "packages/richtext/RichTextParser.h"

namespace richtext {

class StyledTextCache {
public:
    // Parse warnings are logged with `logContext` (the owner's name) once per parse.
    const ParsedText& Get(std::string_view markup, RunColor baseColor, float baseSize, bool rightToLeft, std::string_view logContext) const;

    uint64_t ParseCount() const { return _parses; }

private:
    mutable ParsedText _parsed;
    mutable std::string _markup;
    mutable RunColor _color;
    mutable float _size = 0.0f;
    mutable bool _rightToLeft = false;
    mutable bool _valid = false;
    mutable uint64_t _parses = 0;
};

// Base sizes outside what the parser accepts (zero, negative, NaN from a bad tween) would make
// every glyph vanish or explode; they are brought back into range here.
float SaneTextSize(float size);

}  // namespace richtext
