/*
 * Each Update first matches the pad objects to the connected devices, then reads every pad's axes
 * once into _padAxes with dead zones applied. For each player, the bindings of that player's maps
 * are gathered into one Accumulator per action, and the resulting samples go to
 * Player::ApplyFrame. DetectActivity runs last, because it reads the same filtered axes to decide
 * who was active. Loading swaps in a new configuration and rebuilds the custom controller list,
 * reusing objects where it can. The last active controllers are kept as raw pointers, so an owned
 * controller goes through Forget before it is destroyed.
 */
#include "packages/inputmap/InputMapManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "packages/inputmap/TouchControls.h"

namespace inputmap {
namespace {

using engine::GamepadAxis;
using engine::InputDevices;

// Gathers what all bindings of one action say in one frame. Digital and analog input stay apart
// because they combine differently: presses add up, while axes compete and the largest wins.
struct Accumulator {
    float digital = 0.0f;  // sum of pressed keys and buttons
    float analog = 0.0f;   // the axis furthest from rest
    // Set when a key or button went down and up within one frame. It is no longer held by the time
    // it is read, so the sum alone would miss the press.
    bool tapped = false;
};

size_t AxisIndex(GamepadAxis axis) { return static_cast<size_t>(axis); }

// Radial, so a stick pushed diagonally is not cut to one axis near the edge of the zone, and
// rescaled, so the output starts at 0 just outside the zone instead of jumping to the zone's size.
void ApplyStickDeadZone(float& x, float& y, float deadZone) {
    const float length = std::sqrt(x * x + y * y);
    // The comparison includes equality, so with a dead zone of 0 a centred stick returns here and
    // the division by length below never sees 0.
    if (length <= deadZone) {
        x = y = 0.0f;
        return;
    }
    // With a dead zone of 0.2, the stick at (0.36, 0.48) has length 0.6, which becomes 0.4 / 0.8 =
    // 0.5, and the result is (0.3, 0.4): same direction, new length. The cap matters for pads that
    // report corners beyond the unit circle: (1, 1) has length 1.41 and comes out at about (0.71,
    // 0.71).
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    x = x / length * scaled;
    y = y / length * scaled;
}

// The one-dimensional form of the stick rule: with a dead zone of 0.2, 0.2 gives 0 and 0.6 gives
// 0.5.
float ApplyTriggerDeadZone(float value, float deadZone) {
    return value <= deadZone ? 0.0f : std::min(1.0f, (value - deadZone) / (1.0f - deadZone));
}

float ShapeAxis(float raw, const Binding& binding) {
    float value = raw;
    if (binding.range == AxisRange::Positive) value = std::max(value, 0.0f);
    if (binding.range == AxisRange::Negative) value = std::max(-value, 0.0f);
    if (binding.invert) value = -value;
    return value * binding.scale;
}

void AddDigital(Accumulator& a, const Binding& binding, bool held, bool down, bool up) {
    // Opposite keys cancel because their signs are summed: +1 and -1 held together give 0. A key
    // that is still held counts through the sum and is not marked as tapped.
    if (held) a.digital += binding.sign;
    else if (down && up) a.tapped = true;
}

void AddAnalog(Accumulator& a, const Binding& binding, float raw) {
    const float value = ShapeAxis(raw, binding);
    // Compares magnitudes but stores the signed value, so -0.8 beats 0.5. On a tie the binding
    // that came first stays.
    if (std::fabs(value) > std::fabs(a.analog)) a.analog = value;
}

// Guards the indexing into the per-action arrays. A Binding starts with action -1, so one that was
// never given an action is skipped.
bool ValidAction(int action) { return action >= 0 && action < ACTION_ID_LIMIT; }

}  // namespace

InputMapManager::InputMapManager() : _keyboard(ControllerType::Keyboard, "Keyboard"), _mouse(ControllerType::Mouse, "Mouse") {
    // The qualifier before :: is looked up among types and namespaces only, so Players here is not
    // the member function of the same name.
    _players.push_back(std::make_unique<Player>(Players::Player0, "Player0"));
    _players.push_back(std::make_unique<Player>(Players::System, "System"));
}

InputMapManager::~InputMapManager() = default;

// --- configuration --------------------------------------------------------------------------

LoadReport InputMapManager::LoadFile(const std::string& path, std::string_view sourceName) {
    // Parsing fills a local configuration, so a load that fails leaves _config untouched.
    InputMapConfig loaded;
    LoadReport report = LoadInputMapConfigFile(path, loaded, sourceName);
    ApplyConfig(report, loaded);
    return report;
}

LoadReport InputMapManager::LoadText(std::string_view text, std::string_view sourceName) {
    InputMapConfig loaded;
    LoadReport report = ParseInputMapConfig(text, sourceName, loaded);
    ApplyConfig(report, loaded);
    return report;
}

void InputMapManager::ApplyConfig(const LoadReport& report, InputMapConfig& loaded) {
    // Logging comes before the early return so that a failed load is reported too.
    LogProblems(report);
    if (!report.loaded) return;
    _config = std::move(loaded);

    std::vector<std::unique_ptr<CustomController>> controllers;
    for (const CustomControllerDefinition& definition : _config.customControllers) {
        auto same = std::find_if(_customControllers.begin(), _customControllers.end(), [&](const auto& c) {
            // Entries already taken over are null after the move below, hence the check before the
            // dereference. It also means one old object can serve only one definition.
            return c && c->Name() == definition.name && c->SourceId() == definition.sourceId;
        });
        if (same != _customControllers.end()) {
            // The same controller, possibly with new elements: keep the object on-screen controls hold.
            std::unique_ptr<CustomController> kept = std::move(*same);
            if (kept->Definition().axes.size() != definition.axes.size() ||
                kept->Definition().buttons.size() != definition.buttons.size()) {
                // A different number of axes or buttons calls for a new object. The next
                // assignment destroys the old one, so the last active pointers must let go of it
                // first.
                Forget(kept.get());
                kept = std::make_unique<CustomController>(definition);
            }
            controllers.push_back(std::move(kept));
        } else {
            controllers.push_back(std::make_unique<CustomController>(definition));
        }
    }
    // Whatever is still non-null matched no definition in the new configuration and is destroyed
    // by the assignment below.
    for (const auto& old : _customControllers) {
        if (old) Forget(old.get());
    }
    _customControllers = std::move(controllers);
}

// --- players and controllers ----------------------------------------------------------------

Player* InputMapManager::GetPlayer(int id) {
    for (const auto& player : _players) {
        if (player->Id() == id) return player.get();
    }
    return nullptr;
}

// The cast only reuses the search in the other overload, which changes nothing, and the result is
// const again.
const Player* InputMapManager::GetPlayer(int id) const { return const_cast<InputMapManager*>(this)->GetPlayer(id); }

Player* InputMapManager::GetPlayer(std::string_view name) {
    for (const auto& player : _players) {
        if (player->Name() == name) return player.get();
    }
    return nullptr;
}

std::vector<Player*> InputMapManager::Players() const {
    std::vector<Player*> players;
    for (const auto& player : _players) players.push_back(player.get());
    return players;
}

const Controller* InputMapManager::LastActiveController(ControllerType type) const {
    // The enum value is the index, the same mapping DetectActivity uses when it fills the array.
    return _lastActiveByType[static_cast<size_t>(type)];
}

std::vector<Joystick*> InputMapManager::Joysticks() const {
    std::vector<Joystick*> pads;
    for (const auto& pad : _joysticks) pads.push_back(pad.get());
    return pads;
}

Joystick* InputMapManager::FindJoystick(int deviceId) const {
    for (const auto& pad : _joysticks) {
        if (pad->DeviceId() == deviceId) return pad.get();
    }
    return nullptr;
}

CustomController* InputMapManager::GetCustomController(int sourceId) const {
    for (const auto& c : _customControllers) {
        // No null check is needed: the nulls left by moves exist only inside ApplyConfig, which
        // replaces the whole list before it returns.
        if (c->SourceId() == sourceId) return c.get();
    }
    return nullptr;
}

CustomController* InputMapManager::GetCustomController(std::string_view name) const {
    for (const auto& c : _customControllers) {
        if (c->Name() == name) return c.get();
    }
    return nullptr;
}

void InputMapManager::StopAllVibration() {
    for (const auto& player : _players) {
        for (Joystick* pad : player->Joysticks()) pad->StopVibration();
    }
}

// Compares addresses only. Call it while the controller is still alive, so that
// LastActiveController never hands out a pointer to a destroyed object.
void InputMapManager::Forget(const Controller* controller) {
    if (_lastActive == controller) _lastActive = nullptr;
    for (const Controller*& last : _lastActiveByType) {
        if (last == controller) last = nullptr;
    }
}

// --- the frame ------------------------------------------------------------------------------

void InputMapManager::Update() {
    // Must come first: the pad list sets the size and order of _padAxes, and EvaluatePlayer and
    // DetectActivity index both with the same position.
    SyncJoysticks();

    const double now = engine::Time::RealTimeSinceStart();
    for (const auto& pad : _joysticks) pad->UpdateVibration(now);

    // Gives every pad a zeroed row, so no values carry over from a pad that held this position in
    // the last frame.
    _padAxes.assign(_joysticks.size(), {});
    for (size_t i = 0; i < _joysticks.size(); ++i) {
        auto& axes = _padAxes[i];
        const int id = _joysticks[i]->DeviceId();
        for (size_t a = 0; a < engine::GAMEPAD_AXIS_COUNT; ++a) {
            axes[a] = InputDevices::GetJoystickAxis(id, static_cast<GamepadAxis>(a));
        }
        const float stick = _config.stickDeadZone;
        // Both axes of a stick go in together, since the dead zone depends on their combined
        // length.
        ApplyStickDeadZone(axes[AxisIndex(GamepadAxis::LeftStickX)], axes[AxisIndex(GamepadAxis::LeftStickY)], stick);
        ApplyStickDeadZone(axes[AxisIndex(GamepadAxis::RightStickX)], axes[AxisIndex(GamepadAxis::RightStickY)], stick);
        for (GamepadAxis trigger : {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger}) {
            axes[AxisIndex(trigger)] = ApplyTriggerDeadZone(axes[AxisIndex(trigger)], _config.triggerDeadZone);
        }
    }

    for (const auto& player : _players) EvaluatePlayer(*player);
    DetectActivity();
}

void InputMapManager::SyncJoysticks() {
    const std::vector<int> ids = InputDevices::JoystickIds();
    std::vector<std::unique_ptr<Joystick>> pads;
    for (int id : ids) {
        const std::string deviceName = InputDevices::JoystickName(id);
        const engine::JoystickKind kind = InputDevices::GetJoystickKind(id);
        const bool canVibrate = InputDevices::JoystickCanRumble(id);
        auto existing = std::find_if(_joysticks.begin(), _joysticks.end(), [&](const auto& pad) {
            // The id alone is not enough, because another device can appear under it. Any
            // difference in name, kind or rumble support produces a new Joystick. Entries already
            // moved out are null, hence the first test.
            return pad && pad->DeviceId() == id && pad->DeviceName() == deviceName && pad->Kind() == kind &&
                   pad->SupportsVibration() == canVibrate;
        });
        if (existing != _joysticks.end()) pads.push_back(std::move(*existing));
        else pads.push_back(std::make_unique<Joystick>(id, deviceName, kind, canVibrate));
    }
    // What is left was unplugged (or replaced by another device under the same id).
    for (const auto& gone : _joysticks) {
        if (gone) Forget(gone.get());
    }
    _joysticks = std::move(pads);

    // The assignment above destroyed the pads that are gone, so each player gets the new list
    // before anything else in the frame uses its pads. The pointers do not own; _joysticks does.
    for (const auto& player : _players) player->SetJoysticks(Joysticks());
}

void InputMapManager::EvaluatePlayer(Player& player) {
    // On the stack: this runs every frame, and a frame allocates nothing once the game runs.
    std::array<Accumulator, ACTION_ID_LIMIT> actions{};

    for (const ControllerMap& map : _config.maps) {
        if (map.player != player.Id()) continue;
        // Each case accepts only the sources that belong to its controller type; a binding with
        // another source adds nothing.
        switch (map.controller) {
            case ControllerType::Keyboard:
                for (const Binding& b : map.bindings) {
                    if (!ValidAction(b.action) || b.source != BindingSource::Key) continue;
                    const auto key = static_cast<engine::Key>(b.element);
                    AddDigital(actions[static_cast<size_t>(b.action)], b, InputDevices::GetKey(key), InputDevices::GetKeyDown(key),
                               InputDevices::GetKeyUp(key));
                }
                break;
            case ControllerType::Mouse:
                for (const Binding& b : map.bindings) {
                    if (!ValidAction(b.action)) continue;
                    Accumulator& a = actions[static_cast<size_t>(b.action)];
                    if (b.source == BindingSource::MouseButton) {
                        AddDigital(a, b, InputDevices::GetMouseButton(b.element), InputDevices::GetMouseButtonDown(b.element),
                                   InputDevices::GetMouseButtonUp(b.element));
                    } else if (b.source == BindingSource::MouseAxis) {
                        const auto axis = static_cast<MouseAxis>(b.element);
                        // Mouse movement is the raw change for this frame and is not limited to
                        // -1..1; the binding's scale sets its strength.
                        const float raw = axis == MouseAxis::X   ? InputDevices::MouseDelta().x
                                          : axis == MouseAxis::Y ? InputDevices::MouseDelta().y
                                                                 : InputDevices::MouseWheel();
                        AddAnalog(a, b, raw);
                    }
                }
                break;
            case ControllerType::Joystick:
                // One joystick map applies to every connected pad: the same button held on two
                // pads is summed, and of two sticks the one pushed further wins.
                for (size_t p = 0; p < _joysticks.size(); ++p) {
                    const int id = _joysticks[p]->DeviceId();
                    for (const Binding& b : map.bindings) {
                        if (!ValidAction(b.action)) continue;
                        Accumulator& a = actions[static_cast<size_t>(b.action)];
                        if (b.source == BindingSource::GamepadButton) {
                            const auto button = static_cast<engine::GamepadButton>(b.element);
                            AddDigital(a, b, InputDevices::GetJoystickButton(id, button), InputDevices::GetJoystickButtonDown(id, button),
                                       InputDevices::GetJoystickButtonUp(id, button));
                        } else if (b.source == BindingSource::GamepadAxis && static_cast<size_t>(b.element) < engine::GAMEPAD_AXIS_COUNT) {
                            // The cast to an unsigned type in the condition turns a negative
                            // element into a huge number, so one comparison rejects both ends of
                            // the range.
                            AddAnalog(a, b, _padAxes[p][static_cast<size_t>(b.element)]);
                        }
                    }
                }
                break;
            case ControllerType::Custom: {
                const CustomController* custom = GetCustomController(std::string_view(map.customController));
                // This leaves the switch, not the loop: the map contributes nothing and the next
                // one is still evaluated.
                if (!custom) break;
                for (const Binding& b : map.bindings) {
                    if (!ValidAction(b.action)) continue;
                    Accumulator& a = actions[static_cast<size_t>(b.action)];
                    if (b.source == BindingSource::CustomButton) {
                        // Down and up are passed as false, so a custom button counts only while it
                        // is held and never registers as a tap.
                        AddDigital(a, b, custom->GetButtonValue(b.element), false, false);
                    } else if (b.source == BindingSource::CustomAxis) {
                        AddAnalog(a, b, custom->GetAxisValue(b.element));
                    }
                }
                break;
            }
        }
    }

    // Covers every action id, including those without a binding, so an action that received no
    // input this frame is passed on as 0 instead of being left out.
    std::array<Player::Sample, ACTION_ID_LIMIT> samples{};
    for (size_t i = 0; i < samples.size(); ++i) {
        const Accumulator& a = actions[i];
        // Two keys for the same action sum to 2 and are cut to 1. The analog value is not clamped:
        // a mouse delta of 15 at scale 0.1 stays 1.5 and beats a held key. On equal magnitude the
        // digital value is used.
        const float digital = std::clamp(a.digital, -1.0f, 1.0f);
        samples[i].value = std::fabs(a.analog) > std::fabs(digital) ? a.analog : digital;
        samples[i].tapped = a.tapped;
    }
    player.ApplyFrame(samples);
}

void InputMapManager::DetectActivity() {
    // The order of the push_back calls is the priority that pick uses below, so moving a block
    // changes which controller wins a frame.
    std::vector<const Controller*> active;

    if (InputDevices::AnyKeyDown()) active.push_back(&_keyboard);

    const engine::InputVector2 delta = InputDevices::MouseDelta();
    // Measures the distance in both directions together: a move of (2, 2) is about 2.83 and is
    // ignored, while (3, 1) is about 3.16 and counts. Any wheel movement counts.
    bool mouse = std::sqrt(delta.x * delta.x + delta.y * delta.y) > MOUSE_ACTIVITY_PIXELS || InputDevices::MouseWheel() != 0.0f;
    for (int button = 0; button < engine::MOUSE_BUTTON_COUNT; ++button) mouse = mouse || InputDevices::GetMouseButtonDown(button);
    if (mouse) active.push_back(&_mouse);

    // Only the frame in which a finger lands matches; a finger resting on the screen does not
    // count through this test.
    const bool fingerDown = std::any_of(InputDevices::Touches().begin(), InputDevices::Touches().end(),
                                        [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; });
    for (const auto& custom : _customControllers) {
        const bool touchScreen = fingerDown && custom->Name() == TouchControls::name;
        if (touchScreen || custom->HasInput(CUSTOM_ACTIVITY_THRESHOLD)) active.push_back(custom.get());
    }

    for (size_t p = 0; p < _joysticks.size(); ++p) {
        const int id = _joysticks[p]->DeviceId();
        bool pad = false;
        for (size_t b = 0; b < engine::GAMEPAD_BUTTON_COUNT && !pad; ++b) {
            pad = InputDevices::GetJoystickButtonDown(id, static_cast<engine::GamepadButton>(b));
        }
        // Comparing with exactly 0 works for sticks and triggers because the dead zone functions
        // write a true 0 at rest, so drift inside the zone is not activity.
        for (float axis : _padAxes[p]) pad = pad || axis != 0.0f;
        if (pad) active.push_back(_joysticks[p].get());
    }

    // If the keyboard and a pad are both active and the pad is current, the pad is returned even
    // though the keyboard comes first in the list. With no accepted entry, current comes back
    // unchanged, which may be null.
    auto pick = [&active](const Controller* current, auto accepts) -> const Controller* {
        const Controller* first = nullptr;
        for (const Controller* c : active) {
            if (!accepts(c)) continue;
            if (c == current) return current;
            if (!first) first = c;
        }
        return first ? first : current;
    };
    _lastActive = pick(_lastActive, [](const Controller*) { return true; });
    // Applies the same rule within each type, so using the keyboard does not change which pad was
    // last active among pads.
    for (size_t t = 0; t < CONTROLLER_TYPE_COUNT; ++t) {
        _lastActiveByType[t] = pick(_lastActiveByType[t], [t](const Controller* c) { return static_cast<size_t>(c->Type()) == t; });
    }
}

}  // namespace inputmap
