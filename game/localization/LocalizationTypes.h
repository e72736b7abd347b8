#pragma once

namespace game {

// Registers the game's localization behaviours and the enum names content uses for them
// ("Word", "Character", "Number"); safe to call more than once.
void RegisterLocalizationTypes();

}  // namespace game
