#pragma once
// One reset of everything a run leaves behind in the process, for whatever runs more than once
// in one process: test fixtures, the scenario runner between runs.
//
// The engine's own: every object (their disable and destroy hooks run), background loads and
// the build list's active scene, time, the content cache, input devices, the cursor, the platform
// override and quit request, render settings and pipeline, the audio mixer, preferences in memory
// (and the data directory's save lock), the data directory override, the shared random stream,
// and the engine's quit request and after-frame hook. The screen's size is the window's, reported
// by the backend that owns it, and is left alone.
//
// Layers above the engine register their own resets (AddProcessReset, usually from a
// namespace-scope initializer next to the state it resets); they run after the objects are
// gone and before the engine's services are reset, the most recently added first.
namespace engine {

void ResetProcessState();

// Adds a reset to ResetProcessState. The same function added twice runs once. Returns true, so
// a source file can register at start-up:
//   [[maybe_unused]] const bool registered = engine::AddProcessReset(&Glossary::Reset);
bool AddProcessReset(void (*reset)());

}  // namespace engine
