/*
 * Exposes the label's fields to content and copies them into a draw item on request, leaving line
 * layout to the renderer.
 */
#include "engine/ui/Text.h"

#include "engine/content/Reflection.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap);
}

void Text::Describe(UiDrawItem& item, float canvasScale) const {
    item.kind = UiDrawKind::Text;
    item.text = text;
    item.font = font;
    // Canvas units become pixels here: size 14 at scale 2 gives 28.
    item.fontSize = static_cast<float>(fontSize) * canvasScale;
    item.alignment = alignment;
    item.wrap = wrap;
}

}  // namespace engine
