#pragma once
// Owns the players, the controllers and the input configuration, and turns the devices' state
// into each player's actions. One instance per run.
//
// Frame order: the backend feeds the device layer, engine::InputDevices::BeginFrame() applies
// it, then Update() runs once; from then on every action reads the same for the whole frame.
//
// Every player reads every controller (keyboard, mouse, all pads and the custom controllers);
// which of them feeds which action is the configuration's maps.
//
// The last active controller is the one that produced real input most recently: a key press;
// the mouse moving more than MOUSE_ACTIVITY_PIXELS in a frame, a click or the wheel; a pad's
// button press, or a stick or trigger beyond its dead zone; a custom controller's button held or
// an axis beyond CUSTOM_ACTIVITY_THRESHOLD; a finger coming down anywhere on the screen counts
// for the on-screen touch controller (TouchControls), so a tap on a menu tells a touch player
// from a pad player as much as a drag on the stick does. When several are active in one frame the current one
// is kept if it is among them (a held stick and a key press do not flicker the answer),
// otherwise the first in the order keyboard, mouse, custom controllers, pads. A frame without
// input changes nothing.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/inputmap/Controller.h"
#include "packages/inputmap/InputMapConfig.h"
#include "packages/inputmap/Player.h"

namespace inputmap {

class InputMapManager {
public:
    static constexpr float MOUSE_ACTIVITY_PIXELS = 3.0f;
    static constexpr float CUSTOM_ACTIVITY_THRESHOLD = 0.05f;

    InputMapManager();
    ~InputMapManager();
    InputMapManager(const InputMapManager&) = delete;
    InputMapManager& operator=(const InputMapManager&) = delete;

    // Replaces the configuration if the file loads (see InputMapConfig.h); problems are logged.
    // Custom controllers keep their objects, and so their values, across reloads when their
    // name stays.
    LoadReport LoadFile(const std::string& path, std::string_view sourceName = {});
    LoadReport LoadText(std::string_view text, std::string_view sourceName);
    const InputMapConfig& Config() const { return _config; }

    void Update();

    // Player0 and System always exist, even before any configuration loads.
    Player* GetPlayer(int id);
    const Player* GetPlayer(int id) const;
    Player* GetPlayer(std::string_view name);
    std::vector<Player*> Players() const;

    // Empty until some controller has produced input. A pad's pointer is valid until the Update()
    // that sees it disconnected; the answer then goes back to empty if it was that pad.
    const Controller* LastActiveController() const { return _lastActive; }
    const Controller* LastActiveController(ControllerType type) const;

    const Controller& Keyboard() const { return _keyboard; }
    const Controller& Mouse() const { return _mouse; }
    // Connected pads in connection order, as of the last Update().
    std::vector<Joystick*> Joysticks() const;
    Joystick* FindJoystick(int deviceId) const;
    CustomController* GetCustomController(int sourceId) const;
    CustomController* GetCustomController(std::string_view name) const;

    // Silences every pad any player reads.
    void StopAllVibration();

private:
    void ApplyConfig(const LoadReport& report, InputMapConfig& loaded);
    void SyncJoysticks();
    void EvaluatePlayer(Player& player);
    void DetectActivity();
    void Forget(const Controller* controller);

    InputMapConfig _config;
    SystemController _keyboard;
    SystemController _mouse;
    std::vector<std::unique_ptr<Joystick>> _joysticks;
    // Each pad's axes after dead zones, this frame; parallel to _joysticks.
    std::vector<std::array<float, engine::GAMEPAD_AXIS_COUNT>> _padAxes;
    std::vector<std::unique_ptr<CustomController>> _customControllers;
    std::vector<std::unique_ptr<Player>> _players;
    const Controller* _lastActive = nullptr;
    const Controller* _lastActiveByType[CONTROLLER_TYPE_COUNT] = {};
};

}  // namespace inputmap
