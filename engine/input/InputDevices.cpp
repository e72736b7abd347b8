/*
 * Turns queued raw events into per-frame device state and serves it through static getters.
 * Feeding calls append to one queue in DeviceState; BeginFrame clears the previous frame's edges
 * and deltas, hands the queue to the observer, then applies the events in order. Until that call,
 * getters keep showing the old state, including which pads are connected. Rumble runs the other
 * way: requests are stored on the pad at once and collected through TakeRumbleChanges. The state
 * has no locking, so feeding and reading belong on one thread.
 */
#include "engine/input/InputDevices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// Held / pressed this frame / released this frame of one key or button.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;

    // Leaves held alone, since a key stays down across frames until a release arrives.
    void ClearFrame() {
        down = false;
        up = false;
    }
    // Edges are set on a change of held and stay set until ClearFrame. Press then release in one
    // frame ends with down and up true and held false; release then press of a held key ends with
    // all three true.
    void Apply(bool press) {
        if (press && !held) {
            held = true;
            down = true;
        } else if (!press && held) {
            held = false;
            up = true;
        }
        // A repeated press while held (key repeat) or a stray release changes nothing.
    }
};

// Everything known about one connected pad. The entry lives from its connect event to its
// disconnect event, so held buttons, axes and rumble vanish with it.
struct JoystickDevice {
    int id = 0;
    std::string name;
    JoystickKind kind = JoystickKind::Unknown;
    bool canRumble = true;
    std::array<ButtonState, GAMEPAD_BUTTON_COUNT> buttons{};
    std::array<float, GAMEPAD_AXIS_COUNT> axes{};
    RumbleRequest rumble;
    // Set by every accepted rumble or stop request and cleared when TakeRumbleChanges hands the
    // request out.
    bool rumbleChanged = false;
};

using Event = InputEvent;

// All state that Reset throws away. Anything that must survive a reset has to live outside this
// struct, as the observer does.
struct DeviceState {
    std::array<ButtonState, KEY_COUNT> keys{};
    InputVector2 mousePosition;
    // Tells a real position of (0, 0) from no report yet; without it the first report would read
    // as a jump from the origin.
    bool mousePositionKnown = false;
    InputVector2 mouseDelta;
    std::array<ButtonState, MOUSE_BUTTON_COUNT> mouseButtons{};
    float wheel = 0.0f;
    std::vector<Touch> touches;
    std::vector<JoystickDevice> joysticks;
    std::vector<Event> queue;
};

// A function-local static is built on first use, so the order in which other static objects are
// initialised does not matter.
DeviceState& State() {
    static DeviceState state;
    return state;
}

// Kept apart from DeviceState so that Reset, which replaces that whole struct, does not remove the
// observer.
InputDevices::FrameObserver& Observer() {
    static InputDevices::FrameObserver observer;
    return observer;
}

// The pointer goes into the joysticks vector, so a connect or disconnect can invalidate it. Look
// it up again for each event or call instead of keeping it. Null means no such pad is connected.
JoystickDevice* FindJoystick(int id) {
    for (JoystickDevice& pad : State().joysticks) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

bool ValidMouseButton(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT; }

// A negative value turns into a huge index here, so the single comparison with KEY_COUNT rejects
// values on both sides of the range.
size_t KeyIndex(Key key) { return static_cast<size_t>(key); }

// Folds one touch event into the list, matching fingers by id. Several events for one finger in a
// frame leave a single entry with the latest position and the summed movement.
void ApplyTouch(DeviceState& s, const TouchEvent& e) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.id == e.id; });
    if (it == s.touches.end()) {
        // A finger we never saw begin still counts from here on; ending an unknown one is news to nobody.
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) return;
        // Recorded as Began even if the event said Moved. The delta stays zero because there is no
        // earlier position to measure from.
        s.touches.push_back(Touch{e.id, e.position, {}, TouchPhase::Began});
        return;
    }
    // Sums the steps within a frame: x going from 10 to 14 to 20 gives 4 + 6 = 10.
    it->delta.x += e.position.x - it->position.x;
    it->delta.y += e.position.y - it->position.y;
    it->position = e.position;
    // A finger that began this frame reads as Began until the next frame, whatever it did since,
    // so the start of every touch is seen once; ending always shows.
    if (it->phase == TouchPhase::Began && e.phase != TouchPhase::Ended && e.phase != TouchPhase::Canceled) return;
    // A second Began for a finger already in the list is treated as movement.
    it->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
}

// Dispatches on the event's type at compile time. There is no final else, so a new InputEvent
// alternative without a branch here compiles and is silently ignored; Queue needs a matching
// branch too.
void Apply(DeviceState& s, const Event& event) {
    std::visit(
        [&s](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, KeyEvent>) {
                if (KeyIndex(e.key) < KEY_COUNT) s.keys[KeyIndex(e.key)].Apply(e.down);
            } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
                // The first report only tells where the cursor starts; it is not a movement.
                if (s.mousePositionKnown) {
                    // Measured from the last position and summed, so reports at 100, 104 and 110
                    // give a delta of 10 for the frame.
                    s.mouseDelta.x += e.position.x - s.mousePosition.x;
                    s.mouseDelta.y += e.position.y - s.mousePosition.y;
                }
                s.mousePosition = e.position;
                s.mousePositionKnown = true;
            } else if constexpr (std::is_same_v<E, MouseMotionEvent>) {
                // Adds to the same delta as absolute moves but leaves mousePosition alone, so the
                // next absolute report is still measured from the last absolute one.
                s.mouseDelta.x += e.delta.x;
                s.mouseDelta.y += e.delta.y;
            } else if constexpr (std::is_same_v<E, MouseButtonEvent>) {
                // Unchecked index: it relies on QueueMouseButton having dropped buttons outside
                // the array before they reached the queue.
                s.mouseButtons[static_cast<size_t>(e.button)].Apply(e.down);
            } else if constexpr (std::is_same_v<E, WheelEvent>) {
                s.wheel += e.delta;
            } else if constexpr (std::is_same_v<E, TouchEvent>) {
                ApplyTouch(s, e);
            } else if constexpr (std::is_same_v<E, ConnectEvent>) {
                // A known id keeps its buttons, axes and rumble; just the description below is
                // replaced.
                JoystickDevice* pad = FindJoystick(e.id);
                if (!pad) {
                    s.joysticks.emplace_back();
                    // Taken after emplace_back, which may have moved the whole vector.
                    pad = &s.joysticks.back();
                    pad->id = e.id;
                }
                pad->name = e.name;
                pad->kind = e.kind;
                pad->canRumble = e.canRumble;
            } else if constexpr (std::is_same_v<E, DisconnectEvent>) {
                // The pad's entry goes at once, so a button held at that moment gives no released
                // edge. The remaining pads keep their order.
                std::erase_if(s.joysticks, [&](const JoystickDevice& pad) { return pad.id == e.id; });
            } else if constexpr (std::is_same_v<E, JoystickButtonEvent>) {
                // Events for an unknown pad are ignored. A connect queued earlier in the same
                // frame has already been applied, so input right after it counts. The button index
                // was checked when it was queued.
                if (JoystickDevice* pad = FindJoystick(e.id)) pad->buttons[static_cast<size_t>(e.button)].Apply(e.down);
            } else if constexpr (std::is_same_v<E, JoystickAxisEvent>) {
                // A broken driver can report anything; keep readers inside the documented range.
                const float value = std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
                if (JoystickDevice* pad = FindJoystick(e.id)) pad->axes[static_cast<size_t>(e.axis)] = value;
            }
        },
        event);
}

}  // namespace

bool RumbleRequest::IsActive(double now) const {
    // With both levels at zero the request is a stop, whatever its duration.
    if (lowFrequency <= 0.0f && highFrequency <= 0.0f) return false;
    // The end is exclusive: a start of 10 and a duration of 0.5 is active at 10.4 but not at 10.5.
    // The time passed in must come from the clock SetJoystickRumble stamps with,
    // Time::RealTimeSinceStart.
    return duration <= 0.0f || now < startTime + static_cast<double>(duration);
}

// --- Frame ----------------------------------------------------------------------------------

void InputDevices::BeginFrame() {
    // Clearing has to come before applying, or the new frame's edges and deltas would be wiped.
    // Held flags, the mouse position and pad axes carry over until an event changes them.
    DeviceState& s = State();
    for (ButtonState& key : s.keys) key.ClearFrame();
    for (ButtonState& button : s.mouseButtons) button.ClearFrame();
    s.mouseDelta = {};
    s.wheel = 0.0f;
    // A lifted finger stays readable for the frame it ended in and goes here. This must precede
    // the loop below, which would turn it back into a Stationary touch.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        // A finger that sends no event this frame keeps this phase; a Moved event applied below
        // overrides it.
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    for (JoystickDevice& pad : s.joysticks) {
        for (ButtonState& button : pad.buttons) button.ClearFrame();
    }

    // Events queued while applying (none today) wait for the next frame.
    std::vector<Event> events;
    // The swap also empties the shared queue, so each event is applied once and the list cannot
    // grow while it is being walked.
    events.swap(s.queue);
    // The observer runs before anything is applied: getters called from it show edges already
    // cleared and held state from the previous frame. Events it queues go to the next frame.
    if (Observer()) Observer()(events);
    for (const Event& event : events) Apply(s, event);
}

// Also forgets the known mouse position, so the first absolute move afterwards produces no delta.
void InputDevices::Reset() { State() = DeviceState{}; }

// --- Keyboard -------------------------------------------------------------------------------

bool InputDevices::GetKey(Key key) { return KeyIndex(key) < KEY_COUNT && State().keys[KeyIndex(key)].held; }
// Does not imply GetKey: a key tapped within one frame reads down here while GetKey is already
// false.
bool InputDevices::GetKeyDown(Key key) { return KeyIndex(key) < KEY_COUNT && State().keys[KeyIndex(key)].down; }
bool InputDevices::GetKeyUp(Key key) { return KeyIndex(key) < KEY_COUNT && State().keys[KeyIndex(key)].up; }

// Looks at keyboard keys alone; mouse and pad buttons do not count.
bool InputDevices::AnyKey() {
    const auto& keys = State().keys;
    return std::any_of(keys.begin(), keys.end(), [](const ButtonState& k) { return k.held; });
}

bool InputDevices::AnyKeyDown() {
    const auto& keys = State().keys;
    return std::any_of(keys.begin(), keys.end(), [](const ButtonState& k) { return k.down; });
}

// --- Mouse ----------------------------------------------------------------------------------

InputVector2 InputDevices::MousePosition() { return State().mousePosition; }
// The total of absolute and relative motion applied this frame, back to zero at the next
// BeginFrame.
InputVector2 InputDevices::MouseDelta() { return State().mouseDelta; }

bool InputDevices::GetMouseButton(int button) {
    return ValidMouseButton(button) && State().mouseButtons[static_cast<size_t>(button)].held;
}
bool InputDevices::GetMouseButtonDown(int button) {
    return ValidMouseButton(button) && State().mouseButtons[static_cast<size_t>(button)].down;
}
bool InputDevices::GetMouseButtonUp(int button) {
    return ValidMouseButton(button) && State().mouseButtons[static_cast<size_t>(button)].up;
}

// Several wheel events in a frame add up, so 1 and -1 read as 0.
float InputDevices::MouseWheel() { return State().wheel; }

// --- Touch ----------------------------------------------------------------------------------

const std::vector<Touch>& InputDevices::Touches() { return State().touches; }

// --- Joysticks ------------------------------------------------------------------------------

std::vector<int> InputDevices::JoystickIds() {
    // Builds a new list on every call, so a caller's copy stays as it was when pads come or go.
    std::vector<int> ids;
    for (const JoystickDevice& pad : State().joysticks) ids.push_back(pad.id);
    return ids;
}

std::vector<std::string> InputDevices::JoystickNames() {
    std::vector<std::string> names;
    for (const JoystickDevice& pad : State().joysticks) names.push_back(pad.name);
    return names;
}

// Turns true after the BeginFrame that applies the connect event, not when ConnectJoystick is
// called.
bool InputDevices::IsJoystickConnected(int id) { return FindJoystick(id) != nullptr; }

std::string InputDevices::JoystickName(int id) {
    const JoystickDevice* pad = FindJoystick(id);
    return pad ? pad->name : std::string{};
}

JoystickKind InputDevices::GetJoystickKind(int id) {
    const JoystickDevice* pad = FindJoystick(id);
    // Unknown can also be the kind of a connected pad; IsJoystickConnected tells the two cases
    // apart.
    return pad ? pad->kind : JoystickKind::Unknown;
}

bool InputDevices::JoystickCanRumble(int id) {
    const JoystickDevice* pad = FindJoystick(id);
    return pad && pad->canRumble;
}

bool InputDevices::GetJoystickButton(int id, GamepadButton button) {
    const JoystickDevice* pad = FindJoystick(id);
    // The cast makes a negative button fail the range check as well, so a bad value reads as not
    // held.
    return pad && static_cast<size_t>(button) < GAMEPAD_BUTTON_COUNT && pad->buttons[static_cast<size_t>(button)].held;
}

bool InputDevices::GetJoystickButtonDown(int id, GamepadButton button) {
    const JoystickDevice* pad = FindJoystick(id);
    return pad && static_cast<size_t>(button) < GAMEPAD_BUTTON_COUNT && pad->buttons[static_cast<size_t>(button)].down;
}

bool InputDevices::GetJoystickButtonUp(int id, GamepadButton button) {
    const JoystickDevice* pad = FindJoystick(id);
    return pad && static_cast<size_t>(button) < GAMEPAD_BUTTON_COUNT && pad->buttons[static_cast<size_t>(button)].up;
}

float InputDevices::GetJoystickAxis(int id, GamepadAxis axis) {
    const JoystickDevice* pad = FindJoystick(id);
    // A centred axis also reads 0, so the result alone does not show whether the pad exists.
    return pad && static_cast<size_t>(axis) < GAMEPAD_AXIS_COUNT ? pad->axes[static_cast<size_t>(axis)] : 0.0f;
}

// --- Rumble ---------------------------------------------------------------------------------

bool InputDevices::SetJoystickRumble(int id, float lowFrequency, float highFrequency, float duration) {
    JoystickDevice* pad = FindJoystick(id);
    // A pad whose connect event is still queued is refused too.
    if (!pad || !pad->canRumble) return false;
    // Replaces any earlier request, and the duration counts from now rather than from when the
    // backend collects it. The duration is stored unclamped, since 0 or less has its own meaning.
    pad->rumble = RumbleRequest{MathUtil::Clamp01(lowFrequency), MathUtil::Clamp01(highFrequency), duration, Time::RealTimeSinceStart()};
    pad->rumbleChanged = true;
    return true;
}

void InputDevices::StopJoystickRumble(int id) {
    JoystickDevice* pad = FindJoystick(id);
    if (!pad || !pad->canRumble) return;
    // A stop is an ordinary request with zero levels, marked as changed so that the backend
    // receives it through TakeRumbleChanges.
    pad->rumble = RumbleRequest{0.0f, 0.0f, 0.0f, Time::RealTimeSinceStart()};
    pad->rumbleChanged = true;
}

RumbleRequest InputDevices::JoystickRumble(int id) {
    const JoystickDevice* pad = FindJoystick(id);
    return pad ? pad->rumble : RumbleRequest{};
}

// Hands over the latest request of each changed pad. Two requests between calls merge into the
// second: 0.8 then 0.2 reports just 0.2. A change on a pad that disconnects before the call is
// lost with its entry.
std::vector<RumbleChange> InputDevices::TakeRumbleChanges() {
    std::vector<RumbleChange> changes;
    for (JoystickDevice& pad : State().joysticks) {
        if (!pad.rumbleChanged) continue;
        changes.push_back(RumbleChange{pad.id, pad.rumble});
        // Clearing the flag keeps the request itself, so JoystickRumble still returns it.
        pad.rumbleChanged = false;
    }
    return changes;
}

// --- Feeding --------------------------------------------------------------------------------

void InputDevices::QueueKey(Key key, bool down) {
    // Rejected before queueing, so the frame observer does not see an out-of-range key either.
    if (KeyIndex(key) < KEY_COUNT) State().queue.emplace_back(KeyEvent{key, down});
}

void InputDevices::QueueMouseMove(float x, float y) { State().queue.emplace_back(MouseMoveEvent{{x, y}}); }

void InputDevices::QueueMouseMotion(float dx, float dy) { State().queue.emplace_back(MouseMotionEvent{{dx, dy}}); }

void InputDevices::QueueMouseButton(int button, bool down) {
    // Extra buttons (side buttons and the like) have no meaning here yet.
    if (ValidMouseButton(button)) State().queue.emplace_back(MouseButtonEvent{button, down});
}

void InputDevices::QueueWheel(float delta) { State().queue.emplace_back(WheelEvent{delta}); }

void InputDevices::QueueTouch(int id, float x, float y, TouchPhase phase) {
    State().queue.emplace_back(TouchEvent{id, {x, y}, phase});
}

void InputDevices::ConnectJoystick(int id, std::string name, JoystickKind kind, bool canRumble) {
    State().queue.emplace_back(ConnectEvent{id, std::move(name), kind, canRumble});
}

void InputDevices::DisconnectJoystick(int id) { State().queue.emplace_back(DisconnectEvent{id}); }

void InputDevices::QueueJoystickButton(int id, GamepadButton button, bool down) {
    if (static_cast<size_t>(button) < GAMEPAD_BUTTON_COUNT) State().queue.emplace_back(JoystickButtonEvent{id, button, down});
}

void InputDevices::SetJoystickAxis(int id, GamepadAxis axis, float value) {
    // Goes through the queue like any event, so readers see it after the next BeginFrame. The
    // value is queued as given and limited to -1..1 when applied, so the observer sees the raw
    // number.
    if (static_cast<size_t>(axis) < GAMEPAD_AXIS_COUNT) State().queue.emplace_back(JoystickAxisEvent{id, axis, value});
}

// Unpacks the event and calls the matching named function, so both routes share the same range
// checks. Taking the event by value lets a connect event's name be moved along.
void InputDevices::Queue(InputEvent event) {
    std::visit(
        [](auto&& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, KeyEvent>) QueueKey(e.key, e.down);
            else if constexpr (std::is_same_v<E, MouseMoveEvent>) QueueMouseMove(e.position.x, e.position.y);
            else if constexpr (std::is_same_v<E, MouseMotionEvent>) QueueMouseMotion(e.delta.x, e.delta.y);
            else if constexpr (std::is_same_v<E, MouseButtonEvent>) QueueMouseButton(e.button, e.down);
            else if constexpr (std::is_same_v<E, WheelEvent>) QueueWheel(e.delta);
            else if constexpr (std::is_same_v<E, TouchEvent>) QueueTouch(e.id, e.position.x, e.position.y, e.phase);
            else if constexpr (std::is_same_v<E, ConnectEvent>) ConnectJoystick(e.id, std::move(e.name), e.kind, e.canRumble);
            else if constexpr (std::is_same_v<E, DisconnectEvent>) DisconnectJoystick(e.id);
            else if constexpr (std::is_same_v<E, JoystickButtonEvent>) QueueJoystickButton(e.id, e.button, e.down);
            else if constexpr (std::is_same_v<E, JoystickAxisEvent>) SetJoystickAxis(e.id, e.axis, e.value);
        },
        std::move(event));
}

// Takes effect from the next BeginFrame, which skips the call when the stored function is empty.
void InputDevices::SetFrameObserver(FrameObserver observer) { Observer() = std::move(observer); }

}  // namespace engine
