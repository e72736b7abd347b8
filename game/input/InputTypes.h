#pragma once

namespace game {

// Registers the input manager, the device-dependent presentation behaviours and the enum names
// content uses for them (runtime platforms, "Include" / "Exclude"); safe to call more than once.
void RegisterInputTypes();

}  // namespace game
