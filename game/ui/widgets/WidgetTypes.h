#pragma once
// Registers the menu widgets with the content loader.
namespace game {

void RegisterWidgetTypes();

}  // namespace game
