/*
 * Turns the input manager's module and joystick kind into a per-device entry, asking afresh on
 * every call.
 */
#include "game/input/DeviceEntry.h"

#include "game/input/InputManager.h"

namespace game {

DeviceEntry CurrentDeviceEntry() {
    if (InputManager::CurrentActiveControlModule() != InputManager::LastActiveControlModule::Controller) return DeviceEntry::Keyboard;
    // An empty optional never equals a value, so an unknown kind takes the Xbox branch.
    return InputManager::JoystickType() == InputManager::JoysticType::PS4Controller ? DeviceEntry::PS4 : DeviceEntry::Xbox;
}

bool TouchEntryApplies() {
    return InputManager::TouchPlay() && InputManager::CurrentActiveControlModule() != InputManager::LastActiveControlModule::Controller;
}

}  // namespace game
