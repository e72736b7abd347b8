#pragma once
// Where a widget sits inside its parent's rect, in the screen's orientation: anchors and pivot are
// fractions of the parent's rect with (0, 0) its top-left corner and (1, 1) its bottom-right;
// anchoredPosition and sizeDelta are in canvas units (pixels times the canvas scale factor), with +y
// downwards.
//
// The anchors mark a box in the parent (a point when min == max); the widget is that box grown by
// sizeDelta, with its pivot placed at the box's pivot point moved by anchoredPosition. So a fixed
// 200x50 button centred in its parent is anchors (0.5, 0.5), pivot (0.5, 0.5), sizeDelta (200, 50);
// a panel filling its parent with a 10-unit margin is anchors (0, 0)..(1, 1), sizeDelta (-20, -20).
//
// An object with a Canvas covers the whole screen whatever its layout says; an object in a UI
// without a RectLayout takes its parent's rect.
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;

class RectLayout : public Component {
public:
    static void Reflect(TypeBuilder<RectLayout>& t);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // This widget's rect on the screen, from the layouts of its ancestors.
    UiRect ScreenRect() const;
    // The rect within `parent` (screen pixels), with canvas units scaled by `scale`.
    UiRect Place(const UiRect& parent, float scale) const;

    // Helpers for code that builds UIs.
    void Stretch(float margin = 0.0f);                      // fill the parent, `margin` units inside
    void SetFixed(const Vector2& anchor, const Vector2& position, const Vector2& size);  // anchor == pivot

    // The screen rect of any object in a UI (its own layout, or its parent's rect).
    static UiRect RectOf(const SceneObject& object);
    // The scale factor of the canvas `object` is drawn on (1 outside any canvas).
    static float ScaleOf(const SceneObject& object);
};

}  // namespace engine
