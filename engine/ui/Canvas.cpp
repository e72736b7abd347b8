/*
 * Works out how canvas units map to pixels on the current screen and keeps each canvas in a type
 * index from waking to destruction. Disabling a canvas does not take it out of that index.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/scene/TypeIndex.h"
#include "engine/ui/UiScreen.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder)
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::ScaleFactor() const {
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blending in log space keeps 2x wider and 2x taller symmetric around 1.
        const float byWidth = std::log2(static_cast<float>(UiScreen::Width()) / referenceResolution.x);
        const float byHeight = std::log2(static_cast<float>(UiScreen::Height()) / referenceResolution.y);
        const float m = MathUtil::Clamp01(matchWidthOrHeight);
        // On a 2000x500 screen with a 1000x1000 reference, byWidth is 1 and byHeight is -1; a
        // match of 0.5 gives 2^0 = 1, where averaging 2 and 0.5 would give 1.25.
        return std::exp2(byWidth + (byHeight - byWidth) * m);
    }
    return scaleFactor > 0 ? scaleFactor : 1.0f;
}

void Canvas::OnWake() { TypeIndex<Canvas>::Add(this); }
void Canvas::OnDestroyed() { TypeIndex<Canvas>::Remove(this); }

UiRect Canvas::ScreenRect() const { return {0, 0, static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())}; }

}  // namespace engine
