#pragma once

namespace game {

// Registers the start-up screens, the title screen and the language choice with the content
// loader; safe to call more than once.
void RegisterStartupTypes();

}  // namespace game
