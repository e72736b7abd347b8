#pragma once
// What the command line (or a scenario's start state) asks of the game, and the game-wide set-up
// that follows from it once content is in place, before the first scene.
#include <string>

namespace game {

struct GameOptions {
    std::string language;  // "English" or "Arabic"; empty: the player's saved choice
    bool debug = false;    // the debug tools, whatever the managers template says
    bool touch = false;    // on-screen touch controls on a desktop; the mouse acts as a finger
};
void SetGameOptions(const GameOptions& options);
const GameOptions& Options();

// The term table, the language, touch play.
void BeforeFirstScene();

}  // namespace game
