#pragma once
// SDL's device events turned into the engine's input: keys, mouse, wheel, touch fingers, game
// controllers with hot-plug and rumble. Pointer input also goes to the UI, in screen pixels with a
// top-left origin, while the engine's input state gets bottom-left positions (y up).
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Key.h"

namespace platform {

class SdlInput {
public:
    // A rumble "until changed" is sent for this long and sent again before it runs out.
    static constexpr uint32_t LONG_RUMBLE_MS = 60000;
    static constexpr uint32_t RUMBLE_REFRESH_MS = 30000;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Loads extra controller mappings from `gamecontrollerdb` when the file exists; returns how
    // many were added (-1 for a file that would not load, with a warning).
    static int LoadControllerMappings(const std::filesystem::path& gamecontrollerdb);

    void SetWindow(SDL_Window* window) { _window = window; }
    // The drawable size, and window points to drawable pixels (for high-density screens).
    void SetScreen(int width, int height, float pixelsPerPoint);
    // The mouse acts as one finger (on-screen controls on a desktop).
    void SetTouchEmulation(bool on) { _touchEmulation = on; }
    // Off while a recorded session replays: the UI hears of the pointer from the recording only.
    void SetLive(bool live) { _live = live; }

    void Handle(const SDL_Event& event);
    // Applies the engine's cursor wishes (visibility, lock, confinement) and pending rumble.
    void Update();

    // Where the mouse is, in UI pixels (top-left origin); false when it is outside the window or
    // the cursor is locked.
    bool PointerPosition(float& x, float& y) const;
    // Open controllers by instance id.
    SDL_GameController* Controller(int id) const;
    void CloseControllers();

    static std::optional<engine::Key> KeyFor(SDL_Scancode scancode);
    static engine::JoystickKind KindFor(SDL_GameControllerType type);
    static std::optional<engine::GamepadButton> ButtonFor(SDL_GameControllerButton button);
    static std::optional<engine::GamepadAxis> AxisFor(SDL_GameControllerAxis axis);
    // SDL's raw axis value in the engine's range: sticks -1..1 with y up, triggers 0..1.
    static float AxisValue(engine::GamepadAxis axis, int16_t raw);

private:
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    int TouchIdFor(SDL_FingerID finger, bool create);
    void ReleaseTouch(SDL_FingerID finger);
    void FingerEvent(SDL_FingerID finger, float px, float py, engine::TouchPhase phase);
    void ApplyRumble();

    SDL_Window* _window = nullptr;
    int _width = 1, _height = 1;
    float _scale = 1.0f;
    bool _touchEmulation = false;
    bool _live = true;
    bool _mouseFingerDown = false;
    bool _mouseInside = true;
    float _mouseX = 0, _mouseY = 0;
    bool _relative = false;
    bool _confined = false;
    std::map<int, SDL_GameController*> _controllers;
    std::map<SDL_FingerID, int> _fingers;
    struct LongRumble {
        uint16_t low = 0, high = 0;
        uint32_t sentAt = 0;
    };
    std::map<int, LongRumble> _longRumbles;
};

}  // namespace platform
