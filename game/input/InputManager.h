#pragma once
// Which device family the player uses (and which kind of gamepad), the cursor that goes with it,
// the camera look settings, gamepad vibration, and the shared handle on the mapped player.
//
// Every cursor change goes through SetCursor and so through one policy: shown (and free) only
// for keyboard and mouse, hidden and locked for pads, left alone in touch play. Panels, the game
// manager and the character's input (through its cursor handler, installed when the manager
// wakes) all ask here. The look settings kept here are the ones the camera and the touch look pad
// turn by: the manager is their source for the character package while it lives.
#include <optional>

#include "engine/core/Callbacks.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "packages/inputmap/Player.h"

namespace engine {
template <class T>
class TypeBuilder;
struct SceneInfo;
}  // namespace engine

namespace game {

class InputManager : public engine::Behaviour {
public:
    enum class LastActiveControlModule { Keyboard = 0, Mouse = 1, Controller = 2 };
    enum class ForceInputType { None = 0, PS4 = 1, Xbox = 2, Keyboard = 3 };
    enum class JoysticType { PS4Controller = 0, XB1Controller = 1, OtherJoystick = 2 };

    static constexpr float POLL_SECONDS = 0.5f;

    static void Reflect(engine::TypeBuilder<InputManager>& t);

    static InputManager* Instance();
    // Player 0 of the input-mapping package, through which menus and HUD read actions.
    static inputmap::Player& Input();
    static LastActiveControlModule CurrentActiveControlModule();
    static std::optional<JoysticType> JoystickType();
    static bool JoystickIsConnected();
    // The player plays by touch: on phones and tablets, or with touch play asked for on a desktop
    // (--touch), where the mouse is a finger.
    static bool TouchPlay();
    static engine::Notification<>& ControllerChanged();
    static engine::Notification<>& UiLayoutChange();
    // Ends once `delay` seconds of real time have passed since its first step.
    static engine::Routine WaitForRealSeconds(float delay);

    bool InvertX() const { return _invertX; }
    bool InvertY() const { return _invertY; }
    float CameraSensitivity() const { return _cameraSensitivity; }
    void SetInvertX(bool value) { _invertX = value; }
    void SetInvertY(bool value) { _invertY = value; }
    void SetCameraSensitivity(float value);
    // In touch play the cursor is left alone: on a desktop the mouse is the finger, and locking
    // it would leave the finger nowhere to go.
    void SetCursor(bool enable);
    void ControllerVibrate(float seconds);
    void Initialize();

    // For tests and tools.
    LastActiveControlModule DetectedControlModule() const { return _currentActiveControlModule; }

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine UpdateCurrentControl();
    engine::Routine StopVibration(float seconds);
    LastActiveControlModule GetLatestController();
    void SetCurrentControlModule();
    void UpdateCursorVisibilityOnControllerChange();
    void ControllerChangeActions();
    void OnSceneLoaded(const engine::SceneInfo& scene);
    void StopVibrationIn(float seconds);

    ForceInputType _forceInput = ForceInputType::None;
    bool _canShowCursor = false;
    bool _invertX = false;
    bool _invertY = false;
    float _cameraSensitivity = 1.0f;
    LastActiveControlModule _currentActiveControlModule = LastActiveControlModule::Keyboard;
    bool _initialized = false;
    engine::RoutineHandle _stopVibration;
};

}  // namespace game
