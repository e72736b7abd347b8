#include "engine/ui/Image.h"

#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) { t.Inherit<Graphic>().Field("sprite", &Image::sprite); }

void Image::Describe(UiDrawItem& item, float) const {
    item.kind = UiDrawKind::Image;
    item.texture = sprite;
}

}  // namespace engine
