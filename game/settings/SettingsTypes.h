#pragma once
// Registers the settings behaviours and the menu widgets with the content loader.
namespace game {

void RegisterSettingsTypes();

}  // namespace game
