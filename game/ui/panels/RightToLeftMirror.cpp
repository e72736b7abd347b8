#include "game/ui/panels/RightToLeftMirror.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectLayout.h"
#include "packages/localization/LocalizationManager.h"

namespace game {

using localization::LocalizationManager;

void RightToLeftMirror::Reflect(engine::TypeBuilder<RightToLeftMirror>& t) { t.Method("Apply", &RightToLeftMirror::Apply); }

void RightToLeftMirror::OnWake() {
    engine::RectLayout* layout = Object().GetComponent<engine::RectLayout>();
    _layout.Reset(layout);
    if (layout) {
        _anchorMinX = layout->anchorMin.x;
        _anchorMaxX = layout->anchorMax.x;
        _pivotX = layout->pivot.x;
        _positionX = layout->anchoredPosition.x;
    }
    LocalizationManager::OnLocalizeEvent().AddListener(this, &RightToLeftMirror::Apply);
    _subscribed = true;
    Apply();
}

void RightToLeftMirror::OnDestroyed() {
    if (_subscribed) LocalizationManager::OnLocalizeEvent().RemoveListener(this, &RightToLeftMirror::Apply);
    _subscribed = false;
}

void RightToLeftMirror::Apply() {
    engine::RectLayout* layout = _layout.Get();
    if (!layout) return;
    _mirrored = LocalizationManager::IsRight2Left();
    if (_mirrored) {
        layout->anchorMin.x = 1.0f - _anchorMaxX;
        layout->anchorMax.x = 1.0f - _anchorMinX;
        layout->pivot.x = 1.0f - _pivotX;
        layout->anchoredPosition.x = -_positionX;
    } else {
        layout->anchorMin.x = _anchorMinX;
        layout->anchorMax.x = _anchorMaxX;
        layout->pivot.x = _pivotX;
        layout->anchoredPosition.x = _positionX;
    }
}

}  // namespace game
