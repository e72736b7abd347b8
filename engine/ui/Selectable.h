#pragma once
// Base of the widgets that can hold the UI's one selection (keyboard / gamepad focus) and react to
// the pointer: buttons, toggles, sliders. It tints a target graphic by state and finds where
// directional navigation goes from it.
//
// Subclasses that override OnEnabled / OnDisabled / OnWake or the pointer and selection hooks must
// call the Selectable versions: they keep the selection and the tint right.
#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;
class Graphic;

// How directional input moves the selection away from a selectable:
//  Automatic - to the nearest selectable on screen in that direction;
//  Horizontal / Vertical - the same, but only along that axis;
//  Explicit - to the neighbour named for that direction, if any;
//  None - nowhere; and automatic navigation of others never lands on it.
enum class NavigationMode { Automatic, Horizontal, Vertical, Explicit, None };

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour {
public:
    static void Reflect(TypeBuilder<Selectable>& t);

    bool interactable = true;
    NavigationMode navigation = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    Ref<Graphic> targetGraphic;  // defaults to the Image on the same object
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag, active and enabled, and no canvas group above it says otherwise.
    bool IsInteractable() const;
    bool IsSelected() const;
    bool IsHovered() const { return _hovered; }
    bool IsPressed() const { return _pressed; }
    SelectionState CurrentState() const;
    UiRect ScreenRect() const;

    // Makes this the UI's current selection (see UiSystem::SetSelected).
    void Select();
    // Where a step of navigation (dy +1 up) leads from here; null when nowhere.
    Selectable* FindSelectable(int dx, int dy) const;
    // Puts the colour of the current state on the target graphic.
    void RefreshVisual();

    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnSelected() override;
    void OnDeselected() override;
    void OnNavigate(const NavigationEvent& e) override;
    // The pointer that pressed this moved while held.
    virtual void OnPointerDrag(const PointerEvent&) {}

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool _hovered = false;
    bool _pressed = false;
};

}  // namespace engine
