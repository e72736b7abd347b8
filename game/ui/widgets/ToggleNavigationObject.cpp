/*
 * Links a button's click to its tab group: waking subscribes OnClicked, which marks and lights
 * this tab first and then hands its index to the group, if one is set. The flag and the lit
 * objects are separate state, which OnClicked and UnSelect change together.
 */
#include "game/ui/widgets/ToggleNavigationObject.h"

#include "engine/content/Reflection.h"
#include "game/ui/widgets/ToggleGroupHandler.h"

namespace game {

void ToggleNavigationObject::Reflect(engine::TypeBuilder<ToggleNavigationObject>& t) {
    t.Inherit<engine::Button>()
        .Field("groupHandler", &ToggleNavigationObject::groupHandler)
        .Field("_selectionIndex", &ToggleNavigationObject::_selectionIndex)
        .Field("highlightObjects", &ToggleNavigationObject::highlightObjects)
        .Method("SetSelectableIndex", &ToggleNavigationObject::SetSelectableIndex)
        .Method("UnSelect", &ToggleNavigationObject::UnSelect)
        .Method("SetHighlighted", &ToggleNavigationObject::SetHighlighted);
}

void ToggleNavigationObject::OnWake() {
    engine::Button::OnWake();
    onClick.AddListener(this, &ToggleNavigationObject::OnClicked);
}

void ToggleNavigationObject::OnClicked() {
    if (!interactable) return;
    _isHighlighted = true;
    SetHighlighted(true);
    if (ToggleGroupHandler* group = groupHandler.Get()) group->SetSelectedToggle(_selectionIndex);
}

// Switches the objects alone and leaves _isHighlighted as it is. Empty references are skipped, and
// an object already in the wanted state gets no SetActive call.
void ToggleNavigationObject::SetHighlighted(bool highlight) {
    for (const engine::Ref<engine::SceneObject>& ref : highlightObjects)
        if (engine::SceneObject* o = ref.Get(); o && o->ActiveSelf() != highlight) o->SetActive(highlight);
}

void ToggleNavigationObject::UnSelect() {
    _isHighlighted = false;
    SetHighlighted(false);
}

}  // namespace game
