#pragma once
// Registers with the content loader the behaviours of the headquarters and the hub: the story
// text, the quest line, the quest character's volume and dialog, the hovercraft's boarding volume
// and the compass markers.
namespace game {

void RegisterHeadquartersTypes();

}  // namespace game
