#pragma once
// Registers the menus' and the HUD's behaviours with the content loader.
namespace game {

void RegisterPanelTypes();

}  // namespace game
