/*
 * Puts process-wide state back to its starting point. Objects and scenes go first, then the
 * registered resets from newest to oldest, then the services that both may still call.
 * AddProcessReset fills the list that ResetProcessState walks.
 */
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Built on first use, so a namespace-scope initializer in another source file can register before
// this one's statics are set up.
std::vector<void (*)()>& LayerResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

bool AddProcessReset(void (*reset)()) {
    std::vector<void (*)()>& resets = LayerResets();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
    return true;
}

void ResetProcessState() {
    // Objects first: their hooks may still reach any of the services below.
    World::Reset();
    Scenes::Reset();
    // A copy, so a reset that registers another does not invalidate the iterators; the newcomer
    // runs from the next call on.
    const std::vector<void (*)()> resets = LayerResets();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();

    Assets::Clear();
    InputDevices::Reset();
    Cursor::Reset();
    Platform::Reset();
    RenderSettings::Reset();
    RenderPipeline::Reset();
    AudioSystem::Get().SetMixer(nullptr);
    Preferences::Reset();
    SetDataDir({});
    Random::Seed(RandomStream::DEFAULT_SEED);
    Engine::Reset();
}

}  // namespace engine
