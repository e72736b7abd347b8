/*
 * Keeps an object's children laid out in the reading direction of the current language. Waking
 * subscribes to the localize event and applies the direction once; destruction unsubscribes.
 * `_mirrored` remembers how the children stand, so a repeated event in the same direction moves
 * nothing.
 */
#include "game/localization/RightToLeftMirror.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectLayout.h"
#include "packages/localization/LocalizationManager.h"

namespace game {

void RightToLeftMirror::Reflect(engine::TypeBuilder<RightToLeftMirror>& t) { t.Method("ApplyDirection", &RightToLeftMirror::ApplyDirection); }

void RightToLeftMirror::OnWake() {
    localization::LocalizationManager::OnLocalizeEvent().AddListener(this, &RightToLeftMirror::ApplyDirection);
    // For an object that wakes while the language is already right to left, with no event to wait
    // for.
    ApplyDirection();
}

void RightToLeftMirror::OnDestroyed() {
    localization::LocalizationManager::OnLocalizeEvent().RemoveListener(this, &RightToLeftMirror::ApplyDirection);
}

// Mirroring twice gives the layout back, so the flag alone says which way it stands.
void RightToLeftMirror::ApplyDirection() {
    const bool rtl = localization::LocalizationManager::IsRight2Left();
    if (rtl == _mirrored) return;
    _mirrored = rtl;
    for (engine::SceneObject* child : Object().Children()) {
        engine::RectLayout* r = child->GetComponent<engine::RectLayout>();
        if (!r) continue;
        // Kept because the next line overwrites it: anchors 0 to 0.25 become 0.75 to 1, still in
        // ascending order.
        const float minX = r->anchorMin.x;
        r->anchorMin.x = 1.0f - r->anchorMax.x;
        r->anchorMax.x = 1.0f - minX;
        r->pivot.x = 1.0f - r->pivot.x;
        r->anchoredPosition.x = -r->anchoredPosition.x;
    }
}

}  // namespace game
