#pragma once
// The state a session recording checks a replay against, and how a mismatch is told.
//
// A checkpoint holds what tells two runs apart soonest and says the most to whoever reads the
// report: the active scene, the position of the object tagged "Player", whether the game has
// asked to quit, the shared random generator's state (it moves with nearly every decision the
// game makes), a digest of the preferences (progress, settings, language), a digest of the names
// and positions of every active object, and whatever the game adds through a StateProbe. Same binary, same input: the
// same bits; the player is compared to PLAYER_TOLERANCE so a report points at a real move.
#include <functional>
#include <optional>
#include <string>

#include "engine/tools/InputRecording.h"

namespace engine {

inline constexpr float PLAYER_TOLERANCE = 1e-4f;

// Named values the game adds to each checkpoint (cure counts, ...). Must not change the game.
using StateProbe = std::function<NamedValues()>;

// The state now, after `frame` frames; with `withPreferences` it carries the preference file.
Checkpoint CaptureCheckpoint(uint64_t frame, const StateProbe& probe, bool withPreferences);

// Nothing when `found` matches `expected`; else the two states and what differs:
//   expected scene "Level1", player at (1.5, 0, 3); found scene "Level1", player at (1.5, 0, 4);
//   differs: player position, random state
std::optional<std::string> DescribeDrift(const Checkpoint& expected, const Checkpoint& found);

// "(1.5, 0, 3.25)", to 4 decimals.
std::string FormatPosition(const Vector3& p);

}  // namespace engine
