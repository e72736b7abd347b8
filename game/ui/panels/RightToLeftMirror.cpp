/*
 * Captures the widget's horizontal placement once on waking and, at each language change, writes
 * back either that or the reflection of a source placement. Both come from stored copies and never
 * from the live layout, so calling Apply repeatedly does not flip the widget back and forth. The
 * capture must come before the first Apply, since Apply is what moves the widget.
 */
#include "game/ui/panels/RightToLeftMirror.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectLayout.h"
#include "packages/localization/LocalizationManager.h"

namespace game {

using localization::LocalizationManager;

void RightToLeftMirror::Reflect(engine::TypeBuilder<RightToLeftMirror>& t) {
    t.Field("_rtlPlaceOf", &RightToLeftMirror::_rtlPlaceOf).Method("Apply", &RightToLeftMirror::Apply);
}

RightToLeftMirror::Place RightToLeftMirror::PlaceOf(const engine::RectLayout& layout) {
    return {layout.anchorMin.x, layout.anchorMax.x, layout.pivot.x, layout.anchoredPosition.x};
}

RightToLeftMirror::Place RightToLeftMirror::AuthoredPlaceOf(const engine::RectLayout& layout) {
    // A mirror that has not woken holds only the default Place values in _authored, so its copy
    // counts only once _captured is set.
    if (const RightToLeftMirror* mirror = layout.Object().GetComponent<RightToLeftMirror>(); mirror && mirror->_captured)
        return mirror->_authored;
    return PlaceOf(layout);
}

void RightToLeftMirror::OnWake() {
    engine::RectLayout* layout = Object().GetComponent<engine::RectLayout>();
    _layout.Reset(layout);
    if (layout) {
        _authored = PlaceOf(*layout);
        _captured = true;
        const engine::RectLayout* other = _rtlPlaceOf.Get();
        _mirrorSource = other ? AuthoredPlaceOf(*other) : _authored;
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
        // The new minimum comes from the old maximum and the reverse, which keeps them in order:
        // anchors 0 to 0.25 with pivot 0 and offset 12 become anchors 0.75 to 1 with pivot 1 and
        // offset -12.
        layout->anchorMin.x = 1.0f - _mirrorSource.anchorMaxX;
        layout->anchorMax.x = 1.0f - _mirrorSource.anchorMinX;
        layout->pivot.x = 1.0f - _mirrorSource.pivotX;
        layout->anchoredPosition.x = -_mirrorSource.positionX;
    } else {
        layout->anchorMin.x = _authored.anchorMinX;
        layout->anchorMax.x = _authored.anchorMaxX;
        layout->pivot.x = _authored.pivotX;
        layout->anchoredPosition.x = _authored.positionX;
    }
}

}  // namespace game
