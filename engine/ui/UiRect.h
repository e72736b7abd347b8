#pragma once
// An axis-aligned rectangle in screen pixels: (x, y) is the top-left corner, y grows downwards.
#include <algorithm>

#include "engine/math/Vector.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr UiRect() = default;
    constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float Left() const { return x; }
    constexpr float Top() const { return y; }
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool IsEmpty() const { return !(width > 0) || !(height > 0); }

    // Half-open on the right and bottom edges, so two widgets side by side never both contain a point.
    constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }

    // The overlap; empty (zero size) when there is none.
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
        const float r = std::min(a.Right(), b.Right()), btm = std::min(a.Bottom(), b.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, btm - t)};
    }

    constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace engine
