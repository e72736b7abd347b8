/*
 * Gets a graphic's screen rect from its object's layout, worked out anew at each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Reflection.h"
#include "engine/ui/RectLayout.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

UiRect Graphic::ScreenRect() const { return RectLayout::RectOf(Object()); }

}  // namespace engine
