#pragma once
// A scroll view: a content rect moved behind a viewport (which clips what is drawn and hit).
// normalizedPosition is where the view is along the scrollable distance of each axis, in the
// screen's orientation: (0, 0) shows the content's top-left corner, (1, 1) its bottom-right.
// Along an axis where the content is no larger than the viewport, the content sits at the
// viewport's start. The content is placed again after every frame, so it may grow meanwhile.
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;
class RectLayout;

class ScrollRect : public Behaviour {
public:
    static void Reflect(TypeBuilder<ScrollRect>& t);

    Ref<RectLayout> content;
    Ref<RectLayout> viewport;  // empty: this object's own rect
    bool horizontal = true;
    bool vertical = true;

    Vector2 NormalizedPosition() const { return _normalized; }
    void SetNormalizedPosition(Vector2 position);  // clamped to 0..1
    // Content size in pixels.
    Vector2 ContentSize() const;
    UiRect ViewportRect() const;
    const SceneObject& ViewportObject() const;

    // Moves the view by `pixels` towards the content's end (+x right, +y down).
    void ScrollBy(const Vector2& pixels);
    // Scrolls just enough to bring `rect` (screen pixels, inside the content) into the viewport.
    void ScrollIntoView(const UiRect& rect);
    // Places the content for the current normalized position.
    void Apply();

protected:
    void OnEnabled() override;
    void OnLateFrame() override;

private:
    Vector2 ScrollableDistance() const;

    Vector2 _normalized;
};

}  // namespace engine
