#pragma once
// The root of a UI: everything under it is laid out on the whole screen and drawn over the 3D view.
// Canvases draw in order of sortOrder (ties: in order of creation); the one drawn last is on top and
// is the first to be hit by the pointer. A canvas under another canvas is drawn as a canvas of its own.
//
// Canvas units become pixels through the scale factor: with a reference resolution, the scale
// follows the screen's size against it (matchWidthOrHeight 0 follows the width, 1 the height, in
// between a blend); without one, scaleFactor is used as it is.
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class CanvasRenderMode { ScreenSpaceOverlay };

class Canvas : public Behaviour {
public:
    static void Reflect(TypeBuilder<Canvas>& t);

    int sortOrder = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution;  // zero: no reference, use scaleFactor
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    float ScaleFactor() const;
    UiRect ScreenRect() const;

protected:
    // Known to the UI without a search of the world (see TypeIndex).
    void OnWake() override;
    void OnDestroyed() override;
};

}  // namespace engine
