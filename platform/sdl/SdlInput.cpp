/*
 * Handle takes one SDL event at a time, translates it with the static lookup functions and passes
 * the result to InputDevices, and to UiSystem as well for pointer events. Real fingers and the
 * emulated mouse finger share one route, FingerEvent, and keep an id in _fingers from press until
 * release or cancel. Update works the other way: it compares the engine's cursor state with what
 * SDL was last told, then sends out rumble. The _relative flag it sets decides how Handle routes
 * later mouse events. SetScreen has to come before the first pointer event, as the size starts at
 * 1 by 1.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/UiSystem.h"

namespace platform {
namespace {

using engine::Key;

struct KeyPair {
    SDL_Scancode scancode;
    Key key;
};

// KeyFor searches this after its range checks, so it needs just the keys those ranges miss.
// Several scancodes may share one Key, as both Enter keys do.
constexpr KeyPair SPECIAL_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},      {SDL_SCANCODE_RETURN, Key::Return},     {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_SPACE, Key::Space},        {SDL_SCANCODE_TAB, Key::Tab},           {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_UP, Key::UpArrow},         {SDL_SCANCODE_DOWN, Key::DownArrow},    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},   {SDL_SCANCODE_LSHIFT, Key::LeftShift},  {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},  {SDL_SCANCODE_RCTRL, Key::RightControl}, {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},      {SDL_SCANCODE_PAGEUP, Key::PageUp},     {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_HOME, Key::Home},          {SDL_SCANCODE_END, Key::End},           {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},      {SDL_SCANCODE_KP_0, Key::Keypad0},      {SDL_SCANCODE_0, Key::Alpha0},
    {SDL_SCANCODE_F10, Key::F10},            {SDL_SCANCODE_F11, Key::F11},           {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_KP_SPACE, Key::Space},
    {SDL_SCANCODE_AC_BACK, Key::Escape},  // a phone's back button backs out like Escape
};

// The engine's y grows upwards: a mouse at y 20 on a screen 720 high is queued at 700.
void QueueMouseMove(float x, float y, int height) { engine::InputDevices::QueueMouseMove(x, static_cast<float>(height) - y); }

}  // namespace

// This also reports each pad as disconnected, so SDL's controller support and InputDevices must
// outlive this object.
SdlInput::~SdlInput() { CloseControllers(); }

// Ranges are mapped by offset: D is three past A in SDL, so it becomes Key::A + 3. That holds only
// while Key keeps letters, digits, keypad digits and F1 to F9 consecutive and in the same order;
// reordering them would remap keys without a compile error.
std::optional<Key> SdlInput::KeyFor(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL orders the number row 1..9 then 0, and the keypad 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    // The range stops at F9; F10 to F12 come from the table.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F9) return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    for (const KeyPair& p : SPECIAL_KEYS) {
        if (p.scancode == sc) return p.key;
    }
    return std::nullopt;
}

engine::JoystickKind SdlInput::KindFor(SDL_GameControllerType type) {
    switch (type) {
        case SDL_CONTROLLER_TYPE_PS4: return engine::JoystickKind::DualShock4;
        case SDL_CONTROLLER_TYPE_PS5: return engine::JoystickKind::DualSense;
        case SDL_CONTROLLER_TYPE_XBOXONE: return engine::JoystickKind::XboxOne;
        case SDL_CONTROLLER_TYPE_XBOX360: return engine::JoystickKind::Xbox360;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return engine::JoystickKind::SwitchPro;
        case SDL_CONTROLLER_TYPE_UNKNOWN: return engine::JoystickKind::Unknown;
        // A type SDL recognises but this switch doesn't list is Generic; Unknown is kept for pads
        // SDL itself can't identify.
        default: return engine::JoystickKind::Generic;
    }
}

std::optional<engine::GamepadButton> SdlInput::ButtonFor(SDL_GameControllerButton button) {
    using B = engine::GamepadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return B::South;
        case SDL_CONTROLLER_BUTTON_B: return B::East;
        case SDL_CONTROLLER_BUTTON_X: return B::West;
        case SDL_CONTROLLER_BUTTON_Y: return B::North;
        case SDL_CONTROLLER_BUTTON_BACK: return B::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return B::Guide;
        case SDL_CONTROLLER_BUTTON_START: return B::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return B::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return B::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return B::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return B::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return B::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return B::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return B::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return B::DpadRight;
        // Handle drops the event when a button has no engine counterpart.
        default: return std::nullopt;
    }
}

std::optional<engine::GamepadAxis> SdlInput::AxisFor(SDL_GameControllerAxis axis) {
    using A = engine::GamepadAxis;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return A::LeftStickX;
        case SDL_CONTROLLER_AXIS_LEFTY: return A::LeftStickY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return A::RightStickX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return A::RightStickY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return A::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return A::RightTrigger;
        default: return std::nullopt;
    }
}

float SdlInput::AxisValue(engine::GamepadAxis axis, int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped to -1, while
    // 16384 gives about 0.5.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
        case engine::GamepadAxis::LeftStickY:
        case engine::GamepadAxis::RightStickY: return -v;  // SDL's y grows downwards
        case engine::GamepadAxis::LeftTrigger:
        case engine::GamepadAxis::RightTrigger: return std::max(0.0f, v);
        default: return v;
    }
}

int SdlInput::LoadControllerMappings(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is no error and gives 0 without a log line; the error_code overload keeps a
    // failed check from throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0) {
        engine::Log::Warning("controller mappings \"" + file.string() + "\" not loaded: " + SDL_GetError(), "Input");
        return -1;
    }
    engine::Log::Info("controller mappings: " + std::to_string(added) + " from " + file.string(), "Input");
    return added;
}

// Zero and negative values are replaced by 1. A scale of 0 would pin the mouse to the origin.
void SdlInput::SetScreen(int width, int height, float pixelsPerPoint) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _scale = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

// The handle stays owned by this class and is valid until CloseController runs for that id; an
// unknown id gives null.
SDL_GameController* SdlInput::Controller(int id) const {
    auto it = _controllers.find(id);
    return it == _controllers.end() ? nullptr : it->second;
}

// A device index shifts as pads come and go, so everything is stored under the instance id, which
// a pad keeps while it is plugged in.
void SdlInput::OpenController(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        engine::Log::Warning(std::string("a controller would not open: ") + SDL_GetError(), "Input");
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (_controllers.count(id)) {  // SDL reports pads present at start-up twice at times
        // Opening an open pad again returns the same handle with its reference count raised, so
        // this gives back the extra reference and the stored handle keeps working.
        SDL_GameControllerClose(pad);
        return;
    }
    _controllers[id] = pad;
    // SDL may have no name for a pad, and building a std::string from null is undefined, hence the
    // fallbacks below.
    const char* name = SDL_GameControllerName(pad);
    const engine::JoystickKind kind = KindFor(SDL_GameControllerGetType(pad));
    engine::InputDevices::ConnectJoystick(id, name ? name : "Controller", kind, SDL_GameControllerHasRumble(pad) == SDL_TRUE);
    engine::Log::Info(std::string("controller connected: ") + (name ? name : "?") + " (" + std::string(engine::JoystickKindName(kind)) + ")", "Input");
}

// The id must be passed by value: CloseControllers hands over a key that lives in the entry erased
// here. An id that isn't open is ignored.
void SdlInput::CloseController(int id) {
    auto it = _controllers.find(id);
    if (it == _controllers.end()) return;
    SDL_GameControllerClose(it->second);
    _controllers.erase(it);
    // Otherwise ApplyRumble would go on visiting a pad that has gone.
    _longRumbles.erase(id);
    engine::InputDevices::DisconnectJoystick(id);
}

void SdlInput::CloseControllers() {
    while (!_controllers.empty()) CloseController(_controllers.begin()->first);
}

// A new finger gets the lowest id not in use, so ids stay small and are reused: with 0 and 2 held,
// the next finger is 1. Without create, an unknown finger gives -1.
int SdlInput::TouchIdFor(SDL_FingerID finger, bool create) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == id; });
        if (!taken) break;
    }
    _fingers[finger] = id;
    return id;
}

void SdlInput::ReleaseTouch(SDL_FingerID finger) { _fingers.erase(finger); }

// UI pointer 0 is the mouse, so finger n is pointer n + 1.
void SdlInput::FingerEvent(SDL_FingerID finger, float px, float py, engine::TouchPhase phase) {
    // Only a press may claim an id, so a motion or lift that arrives after a cancel finds none and
    // is dropped.
    const bool begins = phase == engine::TouchPhase::Began;
    const int id = TouchIdFor(finger, begins);
    if (id < 0) return;
    // Only the engine's copy is flipped; the UI calls below take py as it is.
    engine::InputDevices::QueueTouch(id, px, static_cast<float>(_height) - py, phase);
    engine::UiSystem& ui = engine::UiSystem::Get();
    const int pointer = id + 1;
    switch (phase) {
        case engine::TouchPhase::Began: ui.PointerDown(px, py, 0, pointer); break;
        case engine::TouchPhase::Moved: ui.PointerMove(px, py, pointer); break;
        case engine::TouchPhase::Ended:
            ui.PointerUp(px, py, 0, pointer);
            // A lifted finger can't hover, so its pointer leaves right after the up. The id is
            // released last, once nothing more is sent under it.
            ui.PointerLeave(pointer);
            ReleaseTouch(finger);
            break;
        // A cancel sends no PointerUp, so the UI sees the pointer go without a release at that
        // spot.
        default:
            ui.PointerLeave(pointer);
            ReleaseTouch(finger);
            break;
    }
}

void SdlInput::Handle(const SDL_Event& e) {
    using engine::InputDevices;
    constexpr SDL_FingerID MOUSE_FINGER = -1000;  // no real finger id is negative on our drivers
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats the key-down while a key is held; only real changes go on.
            if (e.key.repeat) break;
            if (auto key = KeyFor(e.key.keysym.scancode)) InputDevices::QueueKey(*key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches. The fingers arrive as events of their
            // own, so these would count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Window points become drawable pixels: x 100 at a scale of 2 is 200.
            _mouseX = static_cast<float>(e.motion.x) * _scale;
            _mouseY = static_cast<float>(e.motion.y) * _scale;
            if (_touchEmulation) {
                if (_mouseFingerDown) FingerEvent(MOUSE_FINGER, _mouseX, _mouseY, engine::TouchPhase::Moved);
            } else if (_relative) {
                // While locked only the movement counts, and the UI hears nothing. The y step is
                // negated because SDL's grows downwards.
                InputDevices::QueueMouseMotion(static_cast<float>(e.motion.xrel) * _scale, -static_cast<float>(e.motion.yrel) * _scale);
            } else {
                QueueMouseMove(_mouseX, _mouseY, _height);
                engine::UiSystem::Get().PointerMove(_mouseX, _mouseY, 0);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL numbers the middle button before the right one, while here right is 1 and middle
            // is 2. Extra buttons give -1 and are dropped.
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (button < 0) break;
            _mouseX = static_cast<float>(e.button.x) * _scale;
            _mouseY = static_cast<float>(e.button.y) * _scale;
            if (_touchEmulation) {
                // Only the left button acts as the finger. The comparison also drops the button-up
                // that follows a focus loss, since that finger was cancelled already.
                if (button == 0 && down != _mouseFingerDown) {
                    _mouseFingerDown = down;
                    FingerEvent(MOUSE_FINGER, _mouseX, _mouseY, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
                }
                break;
            }
            InputDevices::QueueMouseButton(button, down);
            if (!_relative) {
                if (down) engine::UiSystem::Get().PointerDown(_mouseX, _mouseY, button, 0);
                else engine::UiSystem::Get().PointerUp(_mouseX, _mouseY, button, 0);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float notches = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so -1.5 becomes 1.5. A purely sideways
            // scroll leaves 0 and queues nothing.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0.0f) InputDevices::QueueWheel(notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window, so they take the drawable size and
            // not _scale: 0.25 across 1280 is 320.
            const float px = e.tfinger.x * static_cast<float>(_width), py = e.tfinger.y * static_cast<float>(_height);
            const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                             : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                      : engine::TouchPhase::Moved;
            FingerEvent(e.tfinger.fingerId, px, py, phase);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                _mouseInside = false;
                // Under emulation the mouse is a finger with its own pointer, so pointer 0 has
                // nothing to leave.
                if (!_touchEmulation) engine::UiSystem::Get().PointerLeave(0);
            } else if (e.window.event == SDL_WINDOWEVENT_ENTER) {
                _mouseInside = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Fingers lifted while we were away would stay down for ever.
                while (!_fingers.empty()) FingerEvent(_fingers.begin()->first, 0, 0, engine::TouchPhase::Canceled);
                // The loop above ends because each cancel erases its finger. The emulated one went
                // with them, and a flag left set would make the next press look like no change.
                _mouseFingerDown = false;
            }
            break;
        // SDL puts a device index in this event, but an instance id in the removal below.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = ButtonFor(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
                InputDevices::QueueJoystickButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = AxisFor(static_cast<SDL_GameControllerAxis>(e.caxis.axis))) {
                InputDevices::SetJoystickAxis(e.caxis.which, *a, AxisValue(*a, e.caxis.value));
            }
            break;
        default: break;
    }
}

// On false, x and y are left untouched.
bool SdlInput::PointerPosition(float& x, float& y) const {
    if (!_mouseInside || _relative) return false;
    x = _mouseX;
    y = _mouseY;
    return true;
}

void SdlInput::ApplyRumble() {
    const uint32_t now = SDL_GetTicks();
    for (const engine::RumbleChange& change : engine::InputDevices::TakeRumbleChanges()) {
        SDL_GameController* pad = Controller(change.joystickId);
        if (!pad) continue;
        // Strengths are clamped to 0..1 and spread over 16 bits: 0.5 becomes 32768.
        const auto low = static_cast<uint16_t>(std::lround(std::clamp(change.request.lowFrequency, 0.0f, 1.0f) * 65535.0f));
        const auto high = static_cast<uint16_t>(std::lround(std::clamp(change.request.highFrequency, 0.0f, 1.0f) * 65535.0f));
        // Any new request ends the old long rumble, or the refresh below would bring it back over
        // a timed one.
        _longRumbles.erase(change.joystickId);
        if (low == 0 && high == 0) {
            SDL_GameControllerRumble(pad, 0, 0, 0);
            continue;
        }
        uint32_t ms = LONG_RUMBLE_MS;
        if (change.request.duration > 0) {
            // Seconds become milliseconds, rounded up and at least 1: 0.25 gives 250 and 0.0001
            // gives 1. A duration of 0 or less means "until changed".
            ms = static_cast<uint32_t>(std::max(1.0, std::ceil(static_cast<double>(change.request.duration) * 1000.0)));
        } else {
            _longRumbles[change.joystickId] = {low, high, now};
        }
        SDL_GameControllerRumble(pad, low, high, ms);
    }
    for (auto& [id, rumble] : _longRumbles) {
        // Unsigned subtraction keeps the elapsed time right when SDL's tick counter wraps. Entries
        // added above carry this same time, so they aren't sent twice.
        if (now - rumble.sentAt < RUMBLE_REFRESH_MS) continue;
        if (SDL_GameController* pad = Controller(id)) SDL_GameControllerRumble(pad, rumble.low, rumble.high, LONG_RUMBLE_MS);
        rumble.sentAt = now;
    }
}

// SDL is called for the lock and the confinement only when they change, so _relative and _confined
// must always mirror what it was last told.
void SdlInput::Update() {
    const bool locked = engine::Cursor::LockMode() == engine::CursorLockMode::Locked;
    if (locked != _relative) {
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
        _relative = locked;
        // Locked motion no longer reaches the UI, so without this the element under the mouse
        // would stay hovered.
        if (locked && !_touchEmulation && _live) engine::UiSystem::Get().PointerLeave(0);
    }
    const bool confined = engine::Cursor::LockMode() == engine::CursorLockMode::Confined;
    // _confined changes only along with a real call, so a wish made before there is a window is
    // applied once one is set.
    if (_window && confined != _confined) {
        SDL_SetWindowGrab(_window, confined ? SDL_TRUE : SDL_FALSE);
        _confined = confined;
    }
    // A custom image is drawn by the renderer, so the system arrow stays hidden under it.
    const bool systemArrow = engine::Cursor::Visible() && engine::Cursor::ImagePath().empty() && !locked;
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != systemArrow) SDL_ShowCursor(systemArrow ? SDL_ENABLE : SDL_DISABLE);
    ApplyRumble();
}

}  // namespace platform
