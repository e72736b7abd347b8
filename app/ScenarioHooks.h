#pragma once
// What the scenario runner needs from the game's side of the build.
#include <filesystem>

#include "engine/tools/ScenarioRunner.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"

namespace app {

// Turns an input action ("Pause", "Jump") into the first keyboard key the content's input map
// (input.json) binds to it. The map is read on first use; a map that does not load resolves
// nothing, and the step that asked fails with the action's name.
engine::ScenarioRunner::ActionResolver InputMapActionResolver(const std::filesystem::path& contentDir);

// Reads the game's part of a scenario's start block: "language" ("English" or "Arabic"),
// "debug" and "touch" (true or false), each replacing what `defaults` (the command line) says.
// A value of the wrong kind is refused as strictly as a wrong language, so a typo in a
// scenario is never a run in another mode than the one it asked for.
engine::ScenarioRunner::StartHook GameStartHook(const game::GameOptions& defaults);

}  // namespace app
