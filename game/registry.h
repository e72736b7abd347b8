#pragma once
#include <string>
// Registers every component type that content may name: the engine's own, the packages' and the game's.
namespace game {

void RegisterTypes();

// What the command line (or a scenario's start state) asks of the game.
struct GameOptions {
    std::string language;  // "English" or "Arabic"; empty: the player's saved choice
    bool debug = false;    // the debug tools, whatever the managers template says
    bool touch = false;    // on-screen touch controls on a desktop; the mouse acts as a finger
};
void SetGameOptions(const GameOptions& options);
const GameOptions& Options();

// Game-wide set-up once content is in place, before the first scene: the term table, the language.
void BeforeFirstScene();

}  // namespace game
