/*
 * Polls the input maps for the controller used last, turns it into a module and a joystick kind,
 * and notifies listeners when the module changes. OnWake publishes the instance and installs the
 * character package's hooks; OnFirstFrame makes a first guess from the connected joysticks, raises
 * both notifications and starts the polling. The joystick kind and the notifications live at file
 * level, so the static queries work without a manager, while the module, the forced type and the
 * cursor permission belong to the instance. A forced type overrides the detected module in the
 * queries and keeps the poll from changing it.
 */
#include "game/input/InputManager.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/GameOptions.h"
#include "game/core/GameManager.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/LookSettings.h"
#include "packages/inputmap/Actions.h"
#include "packages/inputmap/InputMappingManager.h"

namespace game {
namespace {
engine::Ref<InputManager> g_instance;
// Empty until a joystick has been seen, and emptied again when the poll finds a keyboard or
// another non-joystick controller in use. Readers have to cope with the empty state.
std::optional<InputManager::JoysticType> g_joystickType;
// Filled by the first Input() call and not looked up again, so that player must stay at the same
// address for the whole run.
inputmap::Player* g_input = nullptr;

engine::Notification<>& ControllerChangedList() {
    // Built on first use, so listeners can subscribe before any manager has woken.
    static engine::Notification<> n;
    return n;
}
engine::Notification<>& UiLayoutChangeList() {
    static engine::Notification<> n;
    return n;
}
}  // namespace

void InputManager::Reflect(engine::TypeBuilder<InputManager>& t) {
    engine::RegisterEnum<ForceInputType>(
        {{"None", ForceInputType::None}, {"PS4", ForceInputType::PS4}, {"Xbox", ForceInputType::Xbox}, {"Keyboard", ForceInputType::Keyboard}});
    engine::RegisterEnum<LastActiveControlModule>({{"Keyboard", LastActiveControlModule::Keyboard},
                                                   {"Mouse", LastActiveControlModule::Mouse},
                                                   {"Controller", LastActiveControlModule::Controller}});
    // The sensitivity is bound as a property rather than a field, so that a value written through
    // it passes the clamp in SetCameraSensitivity.
    t.Field("_forceInput", &InputManager::_forceInput)
        .Field("_invertX", &InputManager::_invertX)
        .Field("_invertY", &InputManager::_invertY)
        .Property("_cameraSensitivity", &InputManager::CameraSensitivity, &InputManager::SetCameraSensitivity)
        .Field("_currentActiveControlModule", &InputManager::_currentActiveControlModule)
        .Field("_canShowCursor", &InputManager::_canShowCursor)
        .Method("SetInvertX", &InputManager::SetInvertX)
        .Method("SetInvertY", &InputManager::SetInvertY)
        .Method("SetCameraSensitivity", &InputManager::SetCameraSensitivity)
        .Method("SetCursor", &InputManager::SetCursor)
        .Method("ControllerVibrate", &InputManager::ControllerVibrate)
        .Method("Initialize", &InputManager::Initialize);
}

InputManager* InputManager::Instance() {
    // Lets callers that run before the manager's OnWake find it. While none exists, the search is
    // repeated on every call.
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<InputManager>());
    return g_instance.Get();
}

inputmap::Player& InputManager::Input() {
    if (!g_input) g_input = &inputmap::InputMappingManager::PlayerById(inputmap::Players::Player0);
    return *g_input;
}

// The forced type wins over the detected module: with PS4 forced and Mouse detected, the answer is
// Controller. Without a manager it is Keyboard.
InputManager::LastActiveControlModule InputManager::CurrentActiveControlModule() {
    InputManager* im = Instance();
    if (!im) return LastActiveControlModule::Keyboard;
    switch (im->_forceInput) {
        case ForceInputType::PS4:
        case ForceInputType::Xbox: return LastActiveControlModule::Controller;
        case ForceInputType::Keyboard: return LastActiveControlModule::Keyboard;
        case ForceInputType::None: break;
    }
    return im->_currentActiveControlModule;
}

// A forced keyboard does not clear the answer: the last detected kind is still returned. Ask
// CurrentActiveControlModule first, as CurrentDeviceEntry does, to know whether a pad is in hand
// at all.
std::optional<InputManager::JoysticType> InputManager::JoystickType() {
    if (InputManager* im = Instance()) {
        if (im->_forceInput == ForceInputType::PS4) return JoysticType::PS4Controller;
        if (im->_forceInput == ForceInputType::Xbox) return JoysticType::XB1Controller;
    }
    return g_joystickType;
}

bool InputManager::JoystickIsConnected() { return !engine::InputDevices::JoystickNames().empty(); }

bool InputManager::TouchPlay() { return engine::Platform::IsMobile() || Options().touch || engine::Platform::TouchEmulation(); }

engine::Notification<>& InputManager::ControllerChanged() { return ControllerChangedList(); }
engine::Notification<>& InputManager::UiLayoutChange() { return UiLayoutChangeList(); }

// A delay of zero or less ends at once, without waiting for a frame.
engine::Routine InputManager::WaitForRealSeconds(float delay) {
    const double start = engine::Time::RealTimeSinceStart();
    while (engine::Time::RealTimeSinceStart() < start + static_cast<double>(delay)) co_await engine::NextFrame();
}

// Requests outside the range are pulled to its nearer end: 2.0 becomes 1.5 and 0.1 becomes 0.5.
void InputManager::SetCameraSensitivity(float value) { _cameraSensitivity = std::clamp(value, 0.5f, 1.5f); }

void InputManager::Initialize() {
    // Both OnWake and OnFirstFrame call this, and content may too. The flag keeps a later call
    // from freeing a cursor that has been locked since.
    if (_initialized) return;
    engine::Cursor::SetLockMode(engine::CursorLockMode::None);
    _initialized = true;
}

void InputManager::OnWake() {
    // The manager that woke last becomes the instance, replacing any earlier one.
    g_instance.Reset(this);
    Initialize();
    // The camera and the touch look pad turn by the settings kept here, and the character's
    // cursor requests go through the same policy as everyone else's.
    character::LookSettings::SetSource([] {
        // Looked up on each call instead of capturing this, so the hook follows whichever manager
        // is the instance and falls back to default settings when there is none.
        InputManager* im = Instance();
        return im ? character::LookSettings{im->_invertX, im->_invertY, im->_cameraSensitivity} : character::LookSettings{};
    });
    character::CharacterInput::SetCursorHandler([](bool show) {
        if (InputManager* im = Instance()) im->SetCursor(show);
    });
    engine::Scenes::SceneLoaded().AddListener(this, &InputManager::OnSceneLoaded);
}

void InputManager::OnDestroyed() {
    engine::Scenes::SceneLoaded().RemoveListener(this, &InputManager::OnSceneLoaded);
    // If another manager has woken since, the instance and the hooks are its own now. Clearing
    // them here would cut off the live manager.
    if (g_instance != this) return;
    g_instance.Reset();
    character::LookSettings::SetSource({});
    character::CharacterInput::SetCursorHandler({});
}

// A scene that starts in a menu gets the cursor for a mouse player, whatever the scene before
// did with it (a level without a character, say, left it locked).
void InputManager::OnSceneLoaded(const engine::SceneInfo&) { UpdateCursorVisibilityOnControllerChange(); }

void InputManager::OnFirstFrame() {
    Initialize();
    // A guess before any input has been seen, taken from the last name in the list. With no type
    // forced, the poll replaces it once the input maps report a controller in use.
    if (JoystickIsConnected()) {
        _currentActiveControlModule = LastActiveControlModule::Controller;
        std::vector<std::string> names = engine::InputDevices::JoystickNames();
        g_joystickType = names.back().find("box") != std::string::npos ? JoysticType::XB1Controller : JoysticType::PS4Controller;
    } else {
        _currentActiveControlModule = LastActiveControlModule::Keyboard;
    }
    UpdateCursorVisibilityOnControllerChange();
    ControllerChanged().AddListener(this, &InputManager::ControllerChangeActions);
    // Raised without a change having happened, so that listeners which subscribed earlier pick up
    // the first guess.
    ControllerChanged().Raise();
    UiLayoutChange().Raise();
    StartRoutine(UpdateCurrentControl());
}

engine::Routine InputManager::UpdateCurrentControl() {
    for (;;) {
        // The engine's wait, not a nested WaitForRealSeconds: the same frames, without a new
        // routine (and its allocation) every half second for the whole run.
        co_await engine::WaitRealSeconds(POLL_SECONDS);
        // Tested on every turn rather than once, so forcing a type suspends the detection and
        // going back to None resumes it at the next poll.
        if (_forceInput == ForceInputType::None) SetCurrentControlModule();
    }
}

// Besides returning the module, this updates the shared joystick kind, even when the module turns
// out the same as before.
InputManager::LastActiveControlModule InputManager::GetLatestController() {
    switch (_forceInput) {
        case ForceInputType::PS4:
        case ForceInputType::Xbox: return LastActiveControlModule::Controller;
        case ForceInputType::Keyboard: return LastActiveControlModule::Keyboard;
        case ForceInputType::None: break;
    }
    inputmap::InputMapManager& map = inputmap::InputMappingManager::Map();
    const inputmap::Controller* last = map.LastActiveController();
    // Nothing has been used yet: keeping the current module lets the guess from OnFirstFrame
    // stand.
    if (!last) return _currentActiveControlModule;
    switch (last->Type()) {
        case inputmap::ControllerType::Keyboard: g_joystickType.reset(); return LastActiveControlModule::Keyboard;
        case inputmap::ControllerType::Joystick: {
            const inputmap::Controller* pad = map.LastActiveController(inputmap::ControllerType::Joystick);
            std::string name = pad ? pad->Name() : last->Name();
            g_joystickType = name.find("Sony") != std::string::npos ? JoysticType::PS4Controller : JoysticType::XB1Controller;
            return LastActiveControlModule::Controller;
        }
        default: g_joystickType.reset(); return LastActiveControlModule::Mouse;
    }
}

void InputManager::SetCurrentControlModule() {
    LastActiveControlModule now = GetLatestController();
    LastActiveControlModule old = _currentActiveControlModule;
    if (now == old) return;
    // Stored before the notifications go out, because listeners such as the layout switcher read
    // the module back while they run.
    _currentActiveControlModule = now;
    // Keyboard and mouse share one layout, so a move between them raises only ControllerChanged.
    // Mouse to Controller raises both, the layout notification first.
    if (now == LastActiveControlModule::Controller || old == LastActiveControlModule::Controller) UiLayoutChange().Raise();
    ControllerChanged().Raise();
}

void InputManager::ControllerChangeActions() { UpdateCursorVisibilityOnControllerChange(); }

void InputManager::UpdateCursorVisibilityOnControllerChange() {
    // The forced type is tested as well because forcing a pad leaves the detected module as it
    // was, possibly Keyboard.
    if (_forceInput == ForceInputType::PS4 || _forceInput == ForceInputType::Xbox ||
        _currentActiveControlModule == LastActiveControlModule::Controller) {
        _canShowCursor = false;
        SetCursor(false);
    } else {
        // Only grants permission. Outside a menu the cursor stays as it is until someone calls
        // SetCursor(true).
        _canShowCursor = true;
    }
    GameManager* gm = GameManager::Instance();
    // With a pad in hand this request has no effect, since the permission was withdrawn above and
    // SetCursor drops it.
    if (gm && gm->IsInMenu()) SetCursor(true);
}

void InputManager::SetCursor(bool enable) {
    if (TouchPlay()) return;
    // A request that matches the current visibility ends here, so the lock mode changes only
    // together with the visibility.
    if (engine::Cursor::Visible() == enable) return;
    if (!enable) {
        engine::Cursor::SetVisible(false);
        engine::Cursor::SetLockMode(engine::CursorLockMode::Locked);
    } else if (_canShowCursor) {
        engine::Cursor::SetVisible(true);
        engine::Cursor::SetLockMode(engine::CursorLockMode::None);
    }
}

void InputManager::ControllerVibrate(float seconds) {
    if (_currentActiveControlModule != LastActiveControlModule::Controller) return;
    // Runs every joystick that supports vibration, not just the one used last; StopVibration walks
    // the list the same way.
    for (inputmap::Joystick* j : inputmap::InputMappingManager::Map().Joysticks())
        if (j->SupportsVibration()) j->SetVibration(1, 1.0f);
    StopVibrationIn(seconds);
}

void InputManager::StopVibrationIn(float seconds) {
    // Drops the pending stop so that it cannot cut the new vibration short: one second asked for
    // at 0.0 and again at 0.5 ends at 1.5, not at 1.0.
    if (_stopVibration) StopRoutine(_stopVibration);
    _stopVibration = StartRoutine(StopVibration(seconds));
}

engine::Routine InputManager::StopVibration(float seconds) {
    co_await WaitForRealSeconds(seconds);
    for (inputmap::Joystick* j : inputmap::InputMappingManager::Map().Joysticks())
        if (j->SupportsVibration()) j->StopVibration();
}

}  // namespace game
