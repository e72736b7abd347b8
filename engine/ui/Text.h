#pragma once
// A plain text label: one font, size and colour, laid out by the renderer inside the rect.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits in its rect.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    static void Reflect(TypeBuilder<Text>& t);

    Text() { raycastTarget = false; }  // labels let the pointer through to what they label

    std::string text;
    std::string font;        // a font name for the renderer; empty: its default
    int fontSize = 14;       // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        // false: lines run past the rect's width

    void Describe(UiDrawItem& item, float canvasScale) const override;
};

}  // namespace engine
