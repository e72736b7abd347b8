#pragma once
// Which of a designer's per-device entries (layouts, sprites) matches the device in hand.
//
// Only a gamepad known to be PS-style gets the PS entry; any other gamepad, one whose kind is
// not known yet included, gets the Xbox entry; keyboard and mouse get the keyboard entry. Touch
// input counts as the mouse, so a touch player gets the keyboard entry unless the caller offers a
// touch entry of its own (see TouchEntryApplies).
namespace game {

enum class DeviceEntry { PS4, Xbox, Keyboard };

DeviceEntry CurrentDeviceEntry();

// True when the player plays by touch and no gamepad is in hand: the moment for a touch entry,
// where a designer gave one.
bool TouchEntryApplies();

}  // namespace game
