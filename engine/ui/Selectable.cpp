/*
 * Tracks hover and press, derives one visual state from them and tints the target graphic to
 * match. The selection itself lives in UiSystem; this class only asks for it or requests a change.
 * Pointer and selection callbacks update the flags and then call RefreshVisual, while OnNavigate
 * picks a neighbour through FindSelectable and selects it. Enabling and disabling enter and remove
 * the object from the list that the neighbour search reads.
 */
#include "engine/ui/Selectable.h"

#include <cmath>
#include <limits>

#include "engine/content/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("navigation", &Selectable::navigation)
        .Field("selectOnUp", &Selectable::selectOnUp)
        .Field("selectOnDown", &Selectable::selectOnDown)
        .Field("selectOnLeft", &Selectable::selectOnLeft)
        .Field("selectOnRight", &Selectable::selectOnRight)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("selectedColor", &Selectable::selectedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Method("Select", &Selectable::Select);
}

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object()); }

bool Selectable::IsSelected() const { return UiSystem::Get().Selected() == this; }

// The order of the tests is the priority: a pressed widget that is also selected and hovered shows
// as pressed, and a disabled one ignores all three.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

UiRect Selectable::ScreenRect() const { return RectLayout::RectOf(Object()); }

void Selectable::Select() { UiSystem::Get().SetSelected(this); }

Selectable* Selectable::FindSelectable(int dx, int dy) const {
    if (navigation == NavigationMode::None || (dx == 0 && dy == 0)) return nullptr;
    // Diagonal input goes along its stronger axis, so a slightly off stick still moves cleanly.
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    if (navigation == NavigationMode::Explicit) {
        const Ref<Selectable>& next = horizontal ? (dx > 0 ? selectOnRight : selectOnLeft) : (dy > 0 ? selectOnUp : selectOnDown);
        Selectable* s = next.Get();
        // An explicit link to a widget that cannot be used leads nowhere; there is no fallback to
        // the search below.
        return (s && s != this && s->IsInteractable()) ? s : nullptr;
    }
    if (navigation == NavigationMode::Horizontal && !horizontal) return nullptr;
    if (navigation == NavigationMode::Vertical && horizontal) return nullptr;

    // In screen space y grows downwards, so "up" is -y.
    const Vector2 dir = horizontal ? Vector2(dx > 0 ? 1.0f : -1.0f, 0.0f) : Vector2(0.0f, dy > 0 ? -1.0f : 1.0f);
    const Vector2 from = ScreenRect().Center();
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : UiSystem::Get().Selectables()) {
        if (s == this || s->navigation == NavigationMode::None || !s->IsInteractable()) continue;
        const Vector2 to = s->ScreenRect().Center() - from;
        const float along = Vector2::Dot(dir, to);
        // Drops whatever lies behind or exactly sideways. It also drops a widget with the same
        // centre, whose zero distance would otherwise be a divisor below.
        if (along <= 0) continue;
        // cos(angle) / distance: near and straight ahead beats far or off to the side.
        const float score = along / to.SqrMagnitude();
        // A widget 100 pixels straight ahead scores 100 / 10000 = 0.01, and one at 100 ahead and
        // 100 aside scores 100 / 20000 = 0.005. On equal scores the earlier one in the list stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// Does nothing without a graphic. Interactability can change through a field or a group above,
// which does not call this by itself, so the tint follows at the next refresh.
void Selectable::RefreshVisual() {
    // Code may add the image after the selectable: look again until there is one.
    if (!targetGraphic) targetGraphic.Reset(Object().GetComponent<Image>());
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (CurrentState()) {
        case SelectionState::Normal: g->SetTint(normalColor); break;
        case SelectionState::Highlighted: g->SetTint(highlightedColor); break;
        case SelectionState::Pressed: g->SetTint(pressedColor); break;
        case SelectionState::Selected: g->SetTint(selectedColor); break;
        case SelectionState::Disabled: g->SetTint(disabledColor); break;
    }
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    _hovered = true;
    RefreshVisual();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    _hovered = false;
    RefreshVisual();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    if (e.button != 0 || !IsInteractable()) return;
    // Set before Select, so that a refresh set off by the selection already sees the pressed
    // state.
    _pressed = true;
    Select();
    RefreshVisual();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    RefreshVisual();
}

void Selectable::OnSelected() { RefreshVisual(); }

void Selectable::OnDeselected() { RefreshVisual(); }

void Selectable::OnNavigate(const NavigationEvent& e) {
    if (Selectable* next = FindSelectable(e.dx, e.dy)) next->Select();
}

void Selectable::OnWake() {
    // A target that is already set is kept; the object's own image is only the default.
    if (!targetGraphic) targetGraphic.Reset(Object().GetComponent<Image>());
}

void Selectable::OnEnabled() {
    UiSystem::Get().Register(this);
    RefreshVisual();
}

void Selectable::OnDisabled() {
    // Both flags are cleared so that a hover or press from before does not show when the widget is
    // enabled again.
    _hovered = false;
    _pressed = false;
    UiSystem::Get().Unregister(this);
    RefreshVisual();
}

}  // namespace engine
