/*
 * Turns pointer and navigation input into widget hooks, and canvases into a draw list. Hit testing
 * and drawing share VisitAll, which lists graphics in draw order, so what is drawn on top is also
 * hit first. Each pointer id has its own state; a move, press or release first refreshes its hover
 * and then delivers the hooks that follow. Hooks can change the scene or call back in here, so
 * state is updated before they run and looked up again afterwards.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/scene/TypeIndex.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiScreen.h"

namespace engine {

namespace {

// A graphic as the walk over a canvas finds it: where it is and what is above it.
struct Visit {
    Graphic* graphic = nullptr;
    UiRect rect;
    // The clip rect below means something only when this is set.
    bool clipped = false;
    UiRect clip;
    float groupAlpha = 1.0f;
    bool pointer = true;  // no canvas group above lets the pointer through
    float scale = 1.0f;
    int sortOrder = 0;
};

// Walks one canvas depth first, parents before children, appending the enabled graphics it meets.
// The group, scroll and graphic lists are scratch space shared by all levels of the recursion, so
// each must be read to its end before Walk descends.
class Walker {
public:
    Walker(std::vector<Visit>& out, const Canvas& canvas) : _out(out), _scale(canvas.ScaleFactor()), _sortOrder(canvas.sortOrder) {}

    void Walk(const SceneObject& o, const UiRect& parentRect, float alpha, bool pointer, bool clipped, UiRect clip, bool root) {
        if (!o.ActiveInHierarchy()) return;
        if (!root && o.GetComponent<Canvas>()) return;  // a canvas of its own, drawn in its own turn
        UiRect rect = parentRect;
        // The canvas object takes the whole screen and a RectLayout on it is not consulted; below
        // it, an object without a layout takes its parent's rect unchanged.
        if (root) {
            rect = {0, 0, static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())};
        } else if (const RectLayout* layout = o.GetComponent<RectLayout>()) {
            rect = layout->Place(parentRect, _scale);
        }
        _groups.clear();
        o.GetComponents(_groups);
        for (const CanvasGroup* g : _groups) {
            if (!g->Enabled()) continue;
            // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. Once one group lets the
            // pointer through, no group further down can take it back.
            alpha *= MathUtil::Clamp01(g->alpha);
            pointer = pointer && g->blocksPointer;
        }
        _scrolls.clear();
        o.GetComponents(_scrolls);
        for (const ScrollRect* s : _scrolls)
            if (s->Enabled()) _viewports.push_back(&s->ViewportObject());
        // Tested after this object's own scroll rects are added, so an object that is its own
        // viewport is clipped too. A viewport inside another clips to their overlap.
        if (std::find(_viewports.begin(), _viewports.end(), &o) != _viewports.end()) {
            clip = clipped ? UiRect::Intersect(clip, rect) : rect;
            clipped = true;
        }
        _graphics.clear();
        o.GetComponents(_graphics);
        for (Graphic* g : _graphics) {
            if (g->Enabled()) _out.push_back(Visit{g, rect, clipped, clip, alpha, pointer, _scale, _sortOrder});
        }
        for (const SceneObject* child : o.Children()) Walk(*child, rect, alpha, pointer, clipped, clip, false);
    }

private:
    std::vector<Visit>& _out;
    float _scale;
    int _sortOrder;
    // Viewports named by the scroll rects met so far; kept for the whole walk because a viewport
    // may lie deeper than its scroll rect and is recognised only on arrival.
    std::vector<const SceneObject*> _viewports;
    std::vector<CanvasGroup*> _groups;
    std::vector<ScrollRect*> _scrolls;
    std::vector<Graphic*> _graphics;
};

std::vector<Visit> VisitAll() {
    std::vector<Canvas*> canvases;
    TypeIndex<Canvas>::ForEachActive([&](Canvas* c) {
        if (c->IsActiveAndEnabled()) canvases.push_back(c);
    });
    // Stable, so canvases with equal sort order stay in the order the index lists them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Visit> visits;
    for (const Canvas* c : canvases) {
        Walker walker(visits, *c);
        walker.Walk(c->Object(), {}, 1.0f, true, false, {}, true);
    }
    return visits;
}

// Runs `hook` on every active and enabled behaviour of `object`; hooks may change the object freely.
template <class F>
void Deliver(SceneObject* object, const char* what, F&& hook) {
    if (!object || !object->ActiveInHierarchy()) return;
    // Targets are gathered first because a hook may add or remove components and upset a loop over
    // them. Each is looked up again before its turn, so one that an earlier hook disabled is
    // skipped.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& c : object->Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsActiveAndEnabled()) targets.emplace_back(b);
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.Get();
        if (b && b->IsActiveAndEnabled()) World::Guard(*b, what, [&] { hook(*b); });
    }
}

Selectable* ActiveSelectableOn(const SceneObject& o) {
    std::vector<Selectable*> found;
    o.GetComponents(found);
    for (Selectable* s : found)
        if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

namespace {
// A function-local static, so an observer can be set before the UiSystem has been created.
std::function<void(const UiPointerInput&)>& PointerObserver() {
    static std::function<void(const UiPointerInput&)> observer;
    return observer;
}

void Observe(const UiPointerInput& input) {
    if (PointerObserver()) PointerObserver()(input);
}
}  // namespace

void UiSystem::SetPointerObserver(std::function<void(const UiPointerInput&)> observer) { PointerObserver() = std::move(observer); }

// Goes through the ordinary pointer calls, so applied input reaches the observer as well.
void UiSystem::Apply(const UiPointerInput& input) {
    switch (input.kind) {
        case UiPointerInput::Kind::Move: PointerMove(input.x, input.y, input.pointerId); break;
        case UiPointerInput::Kind::Down: PointerDown(input.x, input.y, input.button, input.pointerId); break;
        case UiPointerInput::Kind::Up: PointerUp(input.x, input.y, input.button, input.pointerId); break;
        case UiPointerInput::Kind::Leave: PointerLeave(input.pointerId); break;
    }
}

UiSystem& UiSystem::Get() {
    static UiSystem system;
    return system;
}

UiSystem::UiSystem() { World::Get().AddSystem(this); }

UiSystem::~UiSystem() { World::Get().RemoveSystem(this); }

void UiSystem::OnWorldReset() {
    // The list holds raw pointers and must not outlast the world's objects. Selection and pointers
    // are dropped with no deselect, release or exit hooks.
    _selectables.clear();
    _selected.Reset();
    _pointers.clear();
}

void UiSystem::Register(Selectable* selectable) {
    if (selectable && std::find(_selectables.begin(), _selectables.end(), selectable) == _selectables.end()) _selectables.push_back(selectable);
}

void UiSystem::Unregister(Selectable* selectable) {
    std::erase(_selectables, selectable);
    if (selectable && _selected.Get() == selectable) {
        // Cleared before the hook, so a hook that asks for the selection no longer finds this one.
        _selected.Reset();
        // Its object is going inactive, so only the selectable itself hears of it, to reset its look.
        World::Guard(*selectable, "OnDeselected", [&] { selectable->OnDeselected(); });
    }
}

// ---- selection and navigation ----

Selectable* UiSystem::Selected() const { return _selected.Get(); }

bool UiSystem::SetSelected(Selectable* selectable) {
    // A refusal leaves the old selection in place; null passes and clears it.
    if (selectable && !selectable->IsActiveAndEnabled()) return false;
    Selectable* old = _selected.Get();
    if (old == selectable) return true;
    // Changed before any hook runs, so hooks see the new selection, and one that selects it again
    // returns at once.
    _selected.Reset(selectable);
    if (old) Deliver(&old->Object(), "OnDeselected", [](Behaviour& b) { b.OnDeselected(); });
    // A deselect hook may have chosen another selection meanwhile: that one stands.
    if (selectable && _selected.Get() == selectable) {
        Deliver(&selectable->Object(), "OnSelected", [](Behaviour& b) { b.OnSelected(); });
        if (_selected.Get() == selectable) ScrollToShow(*selectable);
    }
    return true;
}

void UiSystem::ScrollToShow(Selectable& selectable) {
    const SceneObject& item = selectable.Object();
    // Climbs from the item upwards, so the innermost scroll view moves first; ScreenRect is read
    // again for each, since an inner scroll may have shifted the item.
    for (const SceneObject* o = &item; o; o = o->Parent()) {
        std::vector<ScrollRect*> scrolls;
        o->GetComponents(scrolls);
        for (ScrollRect* s : scrolls) {
            const RectLayout* content = s->content.Get();
            // Only content counts: selecting a widget that sits in the scroll view but outside its
            // content scrolls nothing.
            if (s->IsActiveAndEnabled() && content && (&content->Object() == &item || item.IsDescendantOf(content->Object())))
                s->ScrollIntoView(selectable.ScreenRect());
        }
    }
}

void UiSystem::Navigate(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    Selectable* current = _selected.Get();
    if (!current) {
        // The direction is not used for this first pick. The return straight after SetSelected
        // matters, since its hooks may register or unregister selectables and upset the loop.
        for (Selectable* s : _selectables) {
            if (s->navigation != NavigationMode::None && s->IsInteractable()) {
                SetSelected(s);
                return;
            }
        }
        return;
    }
    const NavigationEvent e{dx, dy};
    Deliver(&current->Object(), "OnNavigate", [&](Behaviour& b) { b.OnNavigate(e); });
}

void UiSystem::Submit() {
    if (Selectable* s = _selected.Get()) Deliver(&s->Object(), "OnSubmit", [](Behaviour& b) { b.OnSubmit(); });
}

void UiSystem::Cancel() {
    if (Selectable* s = _selected.Get()) Deliver(&s->Object(), "OnCancel", [](Behaviour& b) { b.OnCancel(); });
}

// ---- pointer ----

Graphic* UiSystem::Raycast(const Vector2& point) const {
    const std::vector<Visit> visits = VisitAll();
    // Visits run back to front, so the reverse walk meets the topmost graphic first.
    for (auto it = visits.rbegin(); it != visits.rend(); ++it) {
        const Visit& v = *it;
        if (!v.graphic->raycastTarget || !v.pointer) continue;
        // Written as "not above zero" so that a NaN alpha is passed over too.
        if (!(v.graphic->DrawColor().a * v.groupAlpha > 0)) continue;
        if (!v.rect.Contains(point) || (v.clipped && !v.clip.Contains(point))) continue;
        return v.graphic;
    }
    return nullptr;
}

SceneObject* UiSystem::TargetAt(const Vector2& point) const {
    Graphic* hit = Raycast(point);
    if (!hit) return nullptr;
    // The canvas object itself is still tested for a selectable before the climb stops there, so
    // events never leave the canvas that was hit.
    for (SceneObject* o = &hit->Object(); o; o = o->Parent()) {
        if (ActiveSelectableOn(*o)) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return &hit->Object();
}

// Adds a state the first time an id is seen. The reference holds only until the list next grows or
// shrinks, so don't use it after running hooks.
UiSystem::PointerState& UiSystem::StateFor(int pointerId) {
    for (PointerState& p : _pointers)
        if (p.id == pointerId) return p;
    _pointers.push_back(PointerState{pointerId});
    return _pointers.back();
}

SceneObject* UiSystem::Hovered(int pointerId) const {
    for (const PointerState& p : _pointers)
        if (p.id == pointerId) return p.hovered.Get();
    return nullptr;
}

void UiSystem::UpdateHover(PointerState& state, int button) {
    SceneObject* target = TargetAt(state.position);
    SceneObject* old = state.hovered.Get();
    if (target == old) return;
    state.hovered.Reset(target);
    // Everything the hooks need is copied out here; state is not touched once they start, as they
    // may move the list.
    const PointerEvent e{state.position, button, state.id};
    if (old) Deliver(old, "OnPointerExit", [&](Behaviour& b) { b.OnPointerExit(e); });
    if (target) Deliver(target, "OnPointerEnter", [&](Behaviour& b) { b.OnPointerEnter(e); });
}

void UiSystem::PointerMove(float x, float y, int pointerId) {
    Observe({UiPointerInput::Kind::Move, x, y, 0, pointerId});
    // Hooks may bring in other pointers (the list can grow), so the state is looked up after each step.
    StateFor(pointerId).position = {x, y};
    UpdateHover(StateFor(pointerId), 0);
    PointerState& state = StateFor(pointerId);
    // Drags go to the object that took the press, not to what is under the pointer now, so a
    // slider keeps following a pointer that has slid off it.
    if (SceneObject* pressed = state.pressed.Get()) {
        const PointerEvent e{state.position, state.pressedButton, pointerId};
        std::vector<Ref<Selectable>> held;
        std::vector<Selectable*> found;
        pressed->GetComponents(found);
        for (Selectable* s : found) held.emplace_back(s);
        for (const Ref<Selectable>& ref : held)
            if (Selectable* s = ref.Get(); s && s->IsActiveAndEnabled()) World::Guard(*s, "OnPointerDrag", [&] { s->OnPointerDrag(e); });
    }
}

void UiSystem::PointerDown(float x, float y, int button, int pointerId) {
    Observe({UiPointerInput::Kind::Down, x, y, button, pointerId});
    StateFor(pointerId).position = {x, y};
    UpdateHover(StateFor(pointerId), button);
    PointerState& state = StateFor(pointerId);
    if (state.pressedButton >= 0) return;  // one press per pointer at a time
    SceneObject* target = state.hovered.Get();
    state.pressed.Reset(target);
    // Recorded even when nothing was hit, so the press stays taken: pressing on empty space,
    // moving onto a button and releasing there does not click it.
    state.pressedButton = button;
    const PointerEvent e{{x, y}, button, pointerId};
    if (target) Deliver(target, "OnPointerDown", [&](Behaviour& b) { b.OnPointerDown(e); });
}

void UiSystem::PointerUp(float x, float y, int button, int pointerId) {
    Observe({UiPointerInput::Kind::Up, x, y, button, pointerId});
    StateFor(pointerId).position = {x, y};
    UpdateHover(StateFor(pointerId), button);
    PointerState& state = StateFor(pointerId);
    // Only the button that began the press ends it: with 0 held, releasing 1 leaves the press
    // standing.
    if (state.pressedButton != button) return;
    SceneObject* pressed = state.pressed.Get();
    const bool click = pressed && state.hovered.Get() == pressed;
    // The press is cleared before the hooks, so one that feeds in pointer input finds this pointer
    // released. This Ref keeps the object reachable for the click, which looks it up again after
    // OnPointerUp has run.
    const Ref<SceneObject> pressedRef = state.pressed;
    state.pressed.Reset();
    state.pressedButton = -1;
    const PointerEvent e{{x, y}, button, pointerId};
    if (pressed) Deliver(pressed, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(e); });
    if (click) Deliver(pressedRef.Get(), "OnPointerClick", [&](Behaviour& b) { b.OnPointerClick(e); });
}

void UiSystem::PointerLeave(int pointerId) {
    Observe({UiPointerInput::Kind::Leave, 0.0f, 0.0f, 0, pointerId});
    auto it = std::find_if(_pointers.begin(), _pointers.end(), [&](const PointerState& p) { return p.id == pointerId; });
    if (it == _pointers.end()) return;
    // Copied and erased before the hooks, so Hovered already returns null for this id when they
    // run.
    const PointerState state = *it;
    _pointers.erase(it);
    // With no press the button is -1, which the exit event reports as 0.
    const PointerEvent e{state.position, std::max(0, state.pressedButton), pointerId};
    if (SceneObject* pressed = state.pressed.Get()) Deliver(pressed, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(e); });
    if (SceneObject* hovered = state.hovered.Get()) Deliver(hovered, "OnPointerExit", [&](Behaviour& b) { b.OnPointerExit(e); });
}

// ---- drawing ----

void UiSystem::CollectDrawables(std::vector<UiDrawItem>& out) {
    out.clear();
    // Loops over a copy, so a change to the list during the refresh does not upset it.
    for (Selectable* s : std::vector<Selectable*>(_selectables)) s->RefreshVisual();
    for (const Visit& v : VisitAll()) {
        Color c = v.graphic->DrawColor();
        c.a *= v.groupAlpha;
        // Graphics faded to nothing make no item, which matches Raycast: what is not drawn is not
        // hit.
        if (!(c.a > 0)) continue;
        UiDrawItem& item = out.emplace_back();
        item.rect = v.rect;
        item.color = c;
        item.clipped = v.clipped;
        item.clip = v.clip;
        item.canvasSortOrder = v.sortOrder;
        item.source = v.graphic;
        // Called once the common fields are filled in; it adds what depends on the kind of
        // graphic, such as a label's text and scaled font size.
        v.graphic->Describe(item, v.scale);
    }
}

}  // namespace engine
