/*
 * Keeps a normalized scroll position and moves the content's anchoredPosition to match it.
 * ScrollIntoView and ScrollBy turn pixels into that position, and everything passes through
 * SetNormalizedPosition, which clamps it and calls Apply. Apply runs again on enabling and in each
 * late frame, so code that moves the content itself along a scrolled axis is overruled.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/ui/RectLayout.h"

namespace engine {

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Property("normalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Apply adds to anchoredPosition, so a NaN that got in there would never leave; the old
    // position is kept instead.
    if (std::isnan(position.x) || std::isnan(position.y)) return;
    _normalized = {MathUtil::Clamp01(position.x), MathUtil::Clamp01(position.y)};
    if (IsAttached()) Apply();
}

Vector2 ScrollRect::ContentSize() const {
    const RectLayout* c = content.Get();
    return c ? c->ScreenRect().Size() : Vector2{};
}

const SceneObject& ScrollRect::ViewportObject() const {
    const RectLayout* v = viewport.Get();
    return v ? v->Object() : Object();
}

UiRect ScrollRect::ViewportRect() const { return RectLayout::RectOf(ViewportObject()); }

Vector2 ScrollRect::ScrollableDistance() const {
    const Vector2 c = ContentSize(), v = ViewportRect().Size();
    return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}

void ScrollRect::ScrollBy(const Vector2& pixels) {
    const Vector2 range = ScrollableDistance();
    Vector2 n = _normalized;
    // With 1000 pixels of content in a 400 pixel viewport the range is 600, so 150 pixels add
    // 0.25. A zero range is skipped to avoid dividing by it.
    if (horizontal && range.x > 0) n.x += pixels.x / range.x;
    if (vertical && range.y > 0) n.y += pixels.y / range.y;
    SetNormalizedPosition(n);
}

void ScrollRect::ScrollIntoView(const UiRect& rect) {
    const UiRect v = ViewportRect();
    auto need = [](float lo, float hi, float viewLo, float viewHi) {
        if (lo < viewLo) return lo - viewLo;
        // For a rect from 50 to 600 in a view from 0 to 400, the end asks for 200 but the start
        // allows only 50, so 50 wins.
        if (hi > viewHi) return std::min(hi - viewHi, lo - viewLo);  // too big to fit: show its start
        return 0.0f;
    };
    ScrollBy({need(rect.Left(), rect.Right(), v.Left(), v.Right()), need(rect.Top(), rect.Bottom(), v.Top(), v.Bottom())});
}

void ScrollRect::Apply() {
    RectLayout* c = content.Get();
    if (!c) return;
    const UiRect v = ViewportRect();
    const UiRect now = c->ScreenRect();
    const Vector2 range = ScrollableDistance();
    const float scale = RectLayout::ScaleOf(c->Object());
    if (!(scale > 0)) return;
    // Corrects by the distance between the wanted and the present place, which works for any
    // anchors and pivot and comes to nothing once the content is in place. The difference is in
    // pixels, so dividing by the scale turns it into canvas units.
    if (horizontal) c->anchoredPosition.x += (v.x - _normalized.x * range.x - now.x) / scale;
    if (vertical) c->anchoredPosition.y += (v.y - _normalized.y * range.y - now.y) / scale;
}

void ScrollRect::OnEnabled() { Apply(); }

void ScrollRect::OnLateFrame() { Apply(); }

}  // namespace engine
