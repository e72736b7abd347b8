#pragma once
// What the scenario runner needs from the game's side of the build.
#include <filesystem>

#include "engine/tools/ScenarioRunner.h"

namespace app {

// Turns an input action ("Pause", "Jump") into the first keyboard key the content's input map
// (input.json) binds to it. The map is read on first use; a map that does not load resolves
// nothing, and the step that asked fails with the action's name.
engine::ScenarioRunner::ActionResolver InputMapActionResolver(const std::filesystem::path& contentDir);

}  // namespace app
