#pragma once
// One thing for the renderer to draw, as UiSystem::CollectDrawables lists them: everything in
// screen pixels, colours already faded by their canvas groups.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Texture;
class Graphic;

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    UiRect rect;
    Color color;                        // colour × selection tint, alpha × the groups' alpha
    std::shared_ptr<Texture> texture;   // images; empty: a plain coloured rect
    float sliceBorder = 0;              // images: sprite pixels kept at each edge (nine-slice); 0: stretched
    float sliceScale = 1;               // screen pixels per sprite pixel of that border
    std::string text;                   // texts
    std::string font;                   // empty: the default font
    float fontSize = 0;                 // pixels (the canvas scale applied)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool clipped = false;               // when set, draw only inside `clip` (a scroll view's viewport)
    UiRect clip;
    int canvasSortOrder = 0;
    const Graphic* source = nullptr;
};

}  // namespace engine
