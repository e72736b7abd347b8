#include "app/autoplay/BotInput.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "packages/inputmap/Actions.h"

namespace autoplay {
namespace {

namespace A = inputmap::Actions;

// Nominal degrees per device unit, per axis (yaw right, pitch down), the starting point of the
// learnt gain: a mouse pixel, a full stick for one frame, a pixel of finger drag.
constexpr std::array<float, 2> MOUSE_GAIN{0.2f, -0.2f};
constexpr std::array<float, 2> STICK_GAIN{2.0f, -2.0f};
constexpr std::array<float, 2> DRAG_GAIN{0.2f, -0.2f};
// How far the learnt gain may stray from the nominal one: far enough for any sensitivity the
// options allow, not so far that one odd frame (a cut, a pitch limit) sends the camera spinning.
constexpr float GAIN_RANGE = 5.0f;
// Decay of the sums the gain is learnt from: about the last twenty frames count.
constexpr float GAIN_MEMORY = 0.95f;
// Largest single-frame look, per device, so a big correction reads as a turn, not a jump.
constexpr float MAX_MOUSE_PIXELS = 150.0f;
constexpr float MAX_DRAG_PIXELS = 40.0f;
// A keyboard walks on whole keys: a direction counts once its share of the move is this big.
constexpr float KEY_THRESHOLD = 0.38f;
// Frames a finger rests on the look pad or stick before it is lifted.
constexpr int FINGER_IDLE_FRAMES = 20;

std::array<float, 2> NominalGain(Device device) {
    switch (device) {
        case Device::KeyboardMouse: return MOUSE_GAIN;
        case Device::Pad: return STICK_GAIN;
        case Device::Touch: return DRAG_GAIN;
    }
    return MOUSE_GAIN;
}

std::string PadName(engine::JoystickKind kind) {
    // Names as the operating system reports such pads; the game tells the families by them.
    switch (kind) {
        case engine::JoystickKind::DualShock4: return "Sony Interactive Entertainment Wireless Controller";
        case engine::JoystickKind::DualSense: return "Sony Interactive Entertainment DualSense Wireless Controller";
        case engine::JoystickKind::XboxOne: return "Microsoft Xbox One Controller";
        case engine::JoystickKind::Xbox360: return "Microsoft Xbox 360 Controller";
        case engine::JoystickKind::SwitchPro: return "Nintendo Switch Pro Controller";
        default: return "Generic USB Gamepad";
    }
}

engine::Vector2 Centre(const engine::UiRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

const char* DeviceName(Device device) {
    switch (device) {
        case Device::KeyboardMouse: return "keyboard and mouse";
        case Device::Pad: return "pad";
        case Device::Touch: return "touch";
    }
    return "?";
}

BotInput::BotInput(const AutoplayOptions& options, const InputBindings& bindings)
    : _options(options), _bindings(bindings), _gain(NominalGain(options.device)) {}

void BotInput::Connect() {
    if (_options.device != Device::Pad || _connected) return;
    engine::InputDevices::ConnectJoystick(PAD_ID, PadName(_options.padKind), _options.padKind, true);
    _connected = true;
}

void BotInput::Disconnect() {
    Begin();
    Apply();
    if (_connected) engine::InputDevices::DisconnectJoystick(PAD_ID);
    _connected = false;
}

void BotInput::Begin() {
    _move = {};
    _lookYaw = _lookPitch = 0.0f;
    _wanted.fill(false);
    _tap.reset();
}

void BotInput::Move(engine::Vector2 direction) {
    const float length = direction.Magnitude();
    _move = length > 1.0f ? direction * (1.0f / length) : direction;
}

void BotInput::Look(float yawDegrees, float pitchDegrees) {
    _lookYaw = std::isfinite(yawDegrees) ? yawDegrees : 0.0f;
    _lookPitch = std::isfinite(pitchDegrees) ? pitchDegrees : 0.0f;
}

void BotInput::Hold(Control control) { _wanted[Index(control)] = true; }

void BotInput::Tap(engine::Vector2 uiPoint) { _tap = uiPoint; }

void BotInput::ObserveLook(float yawDegrees, float pitchDegrees) {
    const std::array<float, 2> seen{yawDegrees, pitchDegrees};
    const std::array<float, 2> nominal = NominalGain(_options.device);
    for (size_t axis = 0; axis < 2; ++axis) {
        _sentUnits[axis] = _sentUnits[axis] * GAIN_MEMORY + _lastUnits[axis];
        _seenDegrees[axis] = _seenDegrees[axis] * GAIN_MEMORY + seen[axis];
        // Only a clear push that moved the camera teaches anything: a camera held at its pitch
        // limit, or a pause, would otherwise talk the gain down to nothing.
        if (std::fabs(_sentUnits[axis]) < 1e-3f || std::fabs(_seenDegrees[axis]) < 0.5f) continue;
        const float measured = _seenDegrees[axis] / _sentUnits[axis];
        if (measured * nominal[axis] <= 0.0f) continue;  // the camera lagging behind a reversal
        const float lo = std::fabs(nominal[axis]) / GAIN_RANGE, hi = std::fabs(nominal[axis]) * GAIN_RANGE;
        _gain[axis] = std::copysign(std::clamp(std::fabs(measured), lo, hi), nominal[axis]);
    }
}

float BotInput::LookUnits(float degrees, size_t axis) const { return _gain[axis] != 0.0f ? degrees / _gain[axis] : 0.0f; }

void BotInput::Apply() {
    switch (_options.device) {
        case Device::KeyboardMouse: ApplyKeyboard(); break;
        case Device::Pad: ApplyPad(); break;
        case Device::Touch: ApplyTouch(); break;
    }
    _held = _wanted;
}

// ---- Keyboard and mouse --------------------------------------------------------------------

void BotInput::SetKey(engine::Key key, bool down) {
    auto it = std::find(_keysDown.begin(), _keysDown.end(), key);
    const bool isDown = it != _keysDown.end();
    if (down == isDown) return;
    engine::InputDevices::QueueKey(key, down);
    if (down) _keysDown.push_back(key);
    else _keysDown.erase(it);
}

void BotInput::ApplyKeyboard() {
    // Several controls may share a key (Escape is pause and cancel): a key is down when any
    // control that wants it is.
    std::vector<engine::Key> want;
    auto add = [&](int action, bool negative = false) {
        if (auto k = _bindings.Key(action, negative)) want.push_back(*k);
    };
    if (_move.x > KEY_THRESHOLD) add(A::Horizontal);
    if (_move.x < -KEY_THRESHOLD) add(A::Horizontal, true);
    if (_move.y > KEY_THRESHOLD) add(A::Vertical);
    if (_move.y < -KEY_THRESHOLD) add(A::Vertical, true);
    if (_wanted[Index(Control::Jump)]) add(A::Jump);
    if (_wanted[Index(Control::Pause)]) add(A::Pause);
    if (_wanted[Index(Control::Submit)]) add(A::Submit);
    if (_wanted[Index(Control::Cancel)]) add(A::Cancel);
    if (_wanted[Index(Control::NavUp)]) add(A::UI_MenuUp);
    if (_wanted[Index(Control::NavDown)]) add(A::UI_MenuDown);
    if (_wanted[Index(Control::NavLeft)]) add(A::UI_MenuLeft);
    if (_wanted[Index(Control::NavRight)]) add(A::UI_MenuRight);
    for (engine::Key k : std::vector<engine::Key>(_keysDown))
        if (std::find(want.begin(), want.end(), k) == want.end()) SetKey(k, false);
    for (engine::Key k : want) SetKey(k, true);

    auto mouseButton = [&](int action, Control c) {
        std::optional<int> button = _bindings.MouseButton(action);
        if (!button || _wanted[Index(c)] == _held[Index(c)]) return;
        engine::InputDevices::QueueMouseButton(*button, _wanted[Index(c)]);
    };
    mouseButton(A::Fire1, Control::Fire);
    mouseButton(A::Fire2, Control::Aim);

    const float dx = std::clamp(LookUnits(_lookYaw, 0), -MAX_MOUSE_PIXELS, MAX_MOUSE_PIXELS);
    const float dy = std::clamp(LookUnits(_lookPitch, 1), -MAX_MOUSE_PIXELS, MAX_MOUSE_PIXELS);
    _lastUnits = {dx, dy};
    if (dx != 0.0f || dy != 0.0f) engine::InputDevices::QueueMouseMotion(dx, dy);

    // A click: the pointer goes to the widget and presses; the release follows next frame.
    engine::UiSystem& ui = engine::UiSystem::Get();
    const float height = static_cast<float>(engine::UiScreen::Height());
    if (_pendingRelease) {
        engine::InputDevices::QueueMouseButton(0, false);
        ui.PointerUp(_tapAt.x, _tapAt.y, 0, 0);
        _pendingRelease = false;
    } else if (_tap) {
        _tapAt = *_tap;
        engine::InputDevices::QueueMouseMove(_tapAt.x, height - _tapAt.y);
        ui.PointerMove(_tapAt.x, _tapAt.y, 0);
        engine::InputDevices::QueueMouseButton(0, true);
        ui.PointerDown(_tapAt.x, _tapAt.y, 0, 0);
        _pendingRelease = true;
    }
}

// ---- Pad -----------------------------------------------------------------------------------

void BotInput::PadButton(int action, bool down, bool negative) {
    std::optional<PadControl> c = _bindings.Pad(action, negative);
    if (!c) return;
    if (c->isAxis) engine::InputDevices::SetJoystickAxis(PAD_ID, c->axis, down ? c->sign : 0.0f);
    else engine::InputDevices::QueueJoystickButton(PAD_ID, c->button, down);
}

void BotInput::ApplyPad() {
    if (!_connected) return;
    // A stick reads nothing inside its dead zone and the rest is stretched over what is left, so
    // an effective deflection v is sent as dead zone + v * (1 - dead zone), along its direction.
    const float dz = _bindings.StickDeadZone();
    auto stick = [&](int xAction, int yAction, engine::Vector2 v) {
        const float length = std::min(1.0f, v.Magnitude());
        engine::Vector2 raw{};
        if (length > 1e-3f) raw = v * ((dz + (1.0f - dz) * length) / v.Magnitude());
        if (auto x = _bindings.PadAxis(xAction)) engine::InputDevices::SetJoystickAxis(PAD_ID, x->axis, raw.x * x->sign);
        if (auto y = _bindings.PadAxis(yAction)) engine::InputDevices::SetJoystickAxis(PAD_ID, y->axis, raw.y * y->sign);
    };
    stick(A::Horizontal, A::Vertical, _move);
    const engine::Vector2 look{std::clamp(LookUnits(_lookYaw, 0), -1.0f, 1.0f), std::clamp(LookUnits(_lookPitch, 1), -1.0f, 1.0f)};
    _lastUnits = {look.x, look.y};
    stick(A::Mouse_X, A::Mouse_Y, look);

    const std::pair<Control, int> buttons[] = {
        {Control::Fire, A::Fire1},     {Control::Aim, A::Fire2},         {Control::Jump, A::Jump},
        {Control::Pause, A::Pause},    {Control::Submit, A::Submit},     {Control::Cancel, A::Cancel},
        {Control::NavUp, A::UI_MenuUp}, {Control::NavDown, A::UI_MenuDown}, {Control::NavLeft, A::UI_MenuLeft},
        {Control::NavRight, A::UI_MenuRight},
    };
    for (auto [control, action] : buttons)
        if (_wanted[Index(control)] != _held[Index(control)]) PadButton(action, _wanted[Index(control)]);
}

// ---- Touch ---------------------------------------------------------------------------------

// A finger reaches the device state and the UI, as the window backend hands it on: UI pointer 0
// is the mouse, so finger n is pointer n + 1, in top-left pixels.
void BotInput::QueueFinger(int id, engine::Vector2 at, engine::TouchPhase phase) const {
    engine::InputDevices::QueueTouch(id, at.x, at.y, phase);
    engine::UiSystem& ui = engine::UiSystem::Get();
    const float uiY = static_cast<float>(engine::UiScreen::Height()) - at.y;
    const int pointer = id + 1;
    switch (phase) {
        case engine::TouchPhase::Began: ui.PointerDown(at.x, uiY, 0, pointer); break;
        case engine::TouchPhase::Moved: ui.PointerMove(at.x, uiY, pointer); break;
        case engine::TouchPhase::Ended:
            ui.PointerUp(at.x, uiY, 0, pointer);
            ui.PointerLeave(pointer);
            break;
        default: ui.PointerLeave(pointer); break;
    }
}

// Keeps one finger down on `where` while `wanted`, lifting it otherwise.
void BotInput::Finger(int id, bool& down, engine::Vector2& at, bool wanted, engine::Vector2 where) {
    if (wanted && !down) {
        at = where;
        QueueFinger(id, at, engine::TouchPhase::Began);
        down = true;
    } else if (!wanted && down) {
        QueueFinger(id, at, engine::TouchPhase::Ended);
        down = false;
    }
}

void BotInput::ApplyTouch() {
    const float width = static_cast<float>(engine::UiScreen::Width());
    const float height = static_cast<float>(engine::UiScreen::Height());

    // The stick: a finger comes down in its middle and leans the way to go; the stick is
    // centred where its finger came down.
    const bool moving = _move.SqrMagnitude() > 1e-4f && !_touch.stick.IsEmpty();
    _stickIdleFrames = moving ? 0 : _stickIdleFrames + 1;
    if (moving && !_stickDown) {
        Finger(STICK_FINGER, _stickDown, _stickAt, true, Centre(_touch.stick));
    } else if (moving) {
        QueueFinger(STICK_FINGER, _stickAt + _move * (_touch.stickRadius * 0.95f), engine::TouchPhase::Moved);
    } else if (_stickDown) {
        // Back to the middle at once, so the character stops; lifted after a few idle frames.
        if (_stickIdleFrames > 2 || _touch.stick.IsEmpty()) Finger(STICK_FINGER, _stickDown, _stickAt, false, {});
        else QueueFinger(STICK_FINGER, _stickAt, engine::TouchPhase::Moved);
    }

    // The look pad: a finger rests on it and drags by the turn wanted.
    float dx = std::clamp(LookUnits(_lookYaw, 0), -MAX_DRAG_PIXELS, MAX_DRAG_PIXELS);
    float dy = std::clamp(LookUnits(_lookPitch, 1), -MAX_DRAG_PIXELS, MAX_DRAG_PIXELS);
    const bool looking = (std::fabs(dx) > 0.05f || std::fabs(dy) > 0.05f) && !_touch.lookPad.IsEmpty();
    _lookIdleFrames = looking ? 0 : _lookIdleFrames + 1;
    _lastUnits = {0.0f, 0.0f};
    if (looking && !_lookDown) {
        // A finger that has just come down starts at rest: this frame turns nothing.
        Finger(LOOK_FINGER, _lookDown, _lookAt, true, Centre(_touch.lookPad));
    } else if (looking) {
        const engine::Vector2 next{_lookAt.x + dx, _lookAt.y + dy};
        if (next.x < width * 0.03f || next.x > width * 0.97f || next.y < height * 0.03f || next.y > height * 0.97f) {
            Finger(LOOK_FINGER, _lookDown, _lookAt, false, {});  // at the edge: lift, come down again
        } else {
            _lookAt = next;
            _lastUnits = {dx, dy};
            QueueFinger(LOOK_FINGER, _lookAt, engine::TouchPhase::Moved);
        }
    } else if (_lookDown && (_lookIdleFrames > FINGER_IDLE_FRAMES || _touch.lookPad.IsEmpty())) {
        Finger(LOOK_FINGER, _lookDown, _lookAt, false, {});
    }

    auto button = [&](int id, bool& down, engine::Vector2& at, Control c, const engine::UiRect& rect) {
        Finger(id, down, at, _wanted[Index(c)] && !rect.IsEmpty(), Centre(rect));
    };
    button(FIRE_FINGER, _fireDown, _fireAt, Control::Fire, _touch.fire);
    button(AIM_FINGER, _aimDown, _aimAt, Control::Aim, _touch.aim);
    button(JUMP_FINGER, _jumpDown, _jumpAt, Control::Jump, _touch.jump);

    // A tap on a widget: down now, up next frame.
    if (_pendingRelease) {
        QueueFinger(TAP_FINGER, _tapAt, engine::TouchPhase::Ended);
        _pendingRelease = false;
    } else if (_tap) {
        _tapAt = {_tap->x, height - _tap->y};
        QueueFinger(TAP_FINGER, _tapAt, engine::TouchPhase::Began);
        _pendingRelease = true;
    }
}

}  // namespace autoplay
