/*
 * Turns anchors, pivot and canvas units into screen pixels. RectOf looks up the canvas scale once,
 * then resolves the rects from the topmost relevant ancestor down to the object, each layout being
 * placed in its parent's result. Nothing is stored, so each query repeats the walk.
 */
#include "engine/ui/RectLayout.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiScreen.h"

namespace engine {

namespace {
UiRect ScreenBounds() { return {0, 0, static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())}; }

UiRect RectWithScale(const SceneObject& o, float scale) {
    // The recursion ends here or at an object without a parent; both stand for the whole screen.
    if (o.GetComponent<Canvas>()) return ScreenBounds();
    const UiRect parent = o.Parent() ? RectWithScale(*o.Parent(), scale) : ScreenBounds();
    if (const RectLayout* layout = o.GetComponent<RectLayout>()) return layout->Place(parent, scale);
    return parent;
}
}  // namespace

void RectLayout::Reflect(TypeBuilder<RectLayout>& t) {
    t.Field("anchorMin", &RectLayout::anchorMin)
        .Field("anchorMax", &RectLayout::anchorMax)
        .Field("pivot", &RectLayout::pivot)
        .Field("anchoredPosition", &RectLayout::anchoredPosition)
        .Field("sizeDelta", &RectLayout::sizeDelta);
}

// With a parent of 800x600 at (0, 0), anchors and pivot at 0.5, sizeDelta (200, 50) and scale 2,
// the box is the point (400, 300), the size 400x100 and the result starts at (200, 250).
UiRect RectLayout::Place(const UiRect& parent, float scale) const {
    const Vector2 boxMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 boxMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vector2 size = (boxMax - boxMin) + sizeDelta * scale;
    const Vector2 pivotPoint = boxMin + Vector2::Scale(boxMax - boxMin, pivot) + anchoredPosition * scale;
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectLayout::ScreenRect() const { return RectOf(Object()); }

void RectLayout::Stretch(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // The centred pivot splits the change evenly, so twice the margin must come off to leave one
    // margin on each side.
    sizeDelta = {-2 * margin, -2 * margin};
}

void RectLayout::SetFixed(const Vector2& anchor, const Vector2& position, const Vector2& size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

UiRect RectLayout::RectOf(const SceneObject& object) { return RectWithScale(object, ScaleOf(object)); }

float RectLayout::ScaleOf(const SceneObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

}  // namespace engine
