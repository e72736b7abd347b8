/*
 * Hands the sprite, its border and the canvas scale to the draw item; a negative or NaN border
 * becomes 0, which leaves the sprite unsliced.
 */
#include "engine/ui/Image.h"

#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) { t.Inherit<Graphic>().Field("sprite", &Image::sprite).Field("border", &Image::border); }

void Image::Describe(UiDrawItem& item, float canvasScale) const {
    item.kind = UiDrawKind::Image;
    item.texture = sprite;
    item.sliceBorder = border > 0.0f ? border : 0.0f;
    item.sliceScale = canvasScale;
}

}  // namespace engine
