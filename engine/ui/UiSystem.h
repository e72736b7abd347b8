#pragma once
// The UI's input and query service: the one current selection, directional navigation, submit and
// cancel, pointer routing, hit testing and the draw list for the renderer. Created on first use.
//
// Pointer input (mouse or touch fingers, one pointerId each) is in screen pixels, origin top-left,
// y down. The widget under a point is the topmost graphic that is a raycast target, visible
// (its colour alpha times its canvas groups' alpha above zero), not in a group that lets the pointer
// through, and inside its scroll viewports; topmost means on the canvas with the later sort order,
// then later in hierarchy order (drawn later). Its events go to the nearest selectable at or above
// it (so a label hit on a button reaches the button), or else to the hit object itself, and are
// delivered to every active and enabled behaviour on that object. A click is a press and release
// of the same pointer on the same object. Pressing on nothing leaves the selection alone, so
// mouse and pad can be mixed.
//
// Touch fingers have no hover between touches: call PointerLeave(id) after a finger's PointerUp.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiNavigationSink.h"

namespace engine {

class Selectable;
class Graphic;

// One call of UiSystem's pointer input, as a backend made it: what a session recording keeps of
// the pointer, since backends hand it to the UI directly rather than through InputDevices.
struct UiPointerInput {
    enum class Kind : uint8_t { Move, Down, Up, Leave };
    Kind kind = Kind::Move;
    float x = 0.0f, y = 0.0f;  // not used by Leave
    int button = 0;            // Down and Up only
    int pointerId = 0;
};

class UiSystem : public WorldSystem, public UiNavigationSink {
public:
    static UiSystem& Get();

    // Selection. Selecting a selectable that is not active and enabled does nothing (and says false).
    // The old selection gets OnDeselected, then the new one OnSelected (every behaviour on its object);
    // a selection inside a scroll view's content is scrolled into view.
    bool SetSelected(Selectable* selectable);
    Selectable* Selected() const;

    // From the input mapping. With nothing selected, Navigate selects the first selectable that can
    // be reached (interactable, navigation not None); otherwise the selected object gets
    // OnNavigate, and a selectable moves the selection in it.
    void Navigate(int dx, int dy) override;
    void Submit() override;
    void Cancel() override;

    void PointerMove(float x, float y, int pointerId = 0);
    void PointerDown(float x, float y, int button = 0, int pointerId = 0);
    void PointerUp(float x, float y, int button = 0, int pointerId = 0);
    // The pointer is gone (finger lifted, mouse left the window): hover ends, a press is released
    // without a click.
    void PointerLeave(int pointerId = 0);
    SceneObject* Hovered(int pointerId = 0) const;
    // Makes the call `input` describes.
    void Apply(const UiPointerInput& input);
    // Sees every pointer call above as it is made, before it takes effect. One observer at a
    // time; an empty one removes it. A world reset leaves it alone.
    static void SetPointerObserver(std::function<void(const UiPointerInput&)> observer);

    // The topmost graphic the pointer would hit at `point`, or null.
    Graphic* Raycast(const Vector2& point) const;

    // Replaces `out` with everything to draw, back to front: canvases by sort order, each in
    // hierarchy pre-order. Selection tints are brought up to date first.
    void CollectDrawables(std::vector<UiDrawItem>& out);

    // Active and enabled selectables, in the order they became so.
    const std::vector<Selectable*>& Selectables() const { return _selectables; }
    void Register(Selectable* selectable);
    void Unregister(Selectable* selectable);

    void OnWorldReset() override;

    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

private:
    UiSystem();
    ~UiSystem() override;

    struct PointerState {
        int id = 0;
        Vector2 position;
        Ref<SceneObject> hovered;
        Ref<SceneObject> pressed;
        int pressedButton = -1;
    };
    PointerState& StateFor(int pointerId);
    SceneObject* TargetAt(const Vector2& point) const;
    void UpdateHover(PointerState& state, int button);
    void ScrollToShow(Selectable& selectable);

    std::vector<Selectable*> _selectables;
    Ref<Selectable> _selected;
    std::vector<PointerState> _pointers;
};

}  // namespace engine
