/*
 * Checks that ResetProcessState returns engine-wide state to its starting point and runs
 * registered layer resets in the right order. The first test walks a table whose rows each disturb
 * one service, reset, and then ask whether that service looks new. The second registers two
 * callbacks that write to a shared call list while a flag is up, then compares the list with the
 * expected order.
 */
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// What one run can leave behind, and how a fresh process finds it.
struct Leftover {
    const char* name;
    std::function<void()> leave;
    // Called after the reset, and may itself change state: one row switches the data directory and
    // another draws a random number.
    std::function<bool()> fresh;
};

TEST(ProcessStateTest, EveryEngineServiceStartsAfreshAfterAReset) {
    // Drawn before the loop as the reference value. The random stream row passes only if a reset
    // puts the stream back at DEFAULT_SEED, so that the next draw equals this one exactly.
    const float firstRandom = [] {
        Random::Seed(RandomStream::DEFAULT_SEED);
        return Random::Value();
    }();
    const std::vector<Leftover> leftovers = {
        {"objects", [] { SceneObject::Create("Left behind"); }, [] { return World::Get().ObjectCount() == 0; }},
        {"time scale", [] { Time::SetTimeScale(1e-7f); }, [] { return Time::TimeScale() == 1.0f; }},
        {"held key", [] {
             // BeginFrame turns the queued press into a held key, so the reset has to clear key
             // state and not just a pending queue.
             InputDevices::QueueKey(Key::W, true);
             InputDevices::BeginFrame();
         },
         [] { return !InputDevices::GetKey(Key::W); }},
        {"pad", [] { InputDevices::ConnectJoystick(3, "Pad", JoystickKind::Generic); }, [] { return InputDevices::JoystickNames().empty(); }},
        {"cursor", [] { Cursor::SetVisible(false); }, [] { return Cursor::Visible(); }},
        {"platform quit", [] { Platform::RequestQuit(); }, [] { return !Platform::QuitRequested(); }},
        {"fog", [] { RenderSettings::SetFog(true); }, [] { return !RenderSettings::Fog(); }},
        {"quality level", [] { RenderPipeline::SetQualityLevel(0); },
         [] { return RenderPipeline::CurrentQualityLevel() == static_cast<int>(RenderPipeline::QualityLevels().size()) - 1; }},
        {"mixer", [] { AudioSystem::Get().SetMixer(std::make_shared<AudioMixerAsset>()); }, [] { return !AudioSystem::Get().Mixer(); }},
        {"data directory", [] { SetDataDir("/nowhere/ironbloom"); }, [] { return DataDir() == DefaultDataDir(); }},
        {"unsaved preference", [] {
             SetDataDir("/nowhere/ironbloom");
             Preferences::SetInt("LevelProgress", 3);
         },
         [] {
             // The key is looked up under a different directory from the one it was set in, so
             // finding it would mean the value was carried over in memory.
             SetDataDir("/nowhere/else");
             return !Preferences::HasKey("LevelProgress");
         }},
        {"random stream", [] { Random::Value(); }, [&] { return Random::Value() == firstRandom; }},
        {"engine quit", [] { Engine::RequestQuit(); }, [] { return !Engine::QuitRequested(); }},
    };
    for (const Leftover& l : leftovers) {
        SCOPED_TRACE(l.name);
        // Resets before each row as well, because earlier tests and the previous row's check may
        // have left state behind.
        ResetProcessState();
        l.leave();
        ResetProcessState();
        EXPECT_TRUE(l.fresh());
    }
    ResetProcessState();
}

// Registered for the rest of the test program, so they only record while this test listens.
bool& Listening() {
    static bool listening = false;
    return listening;
}
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
void PackageReset() {
    if (Listening()) Calls().push_back("package");
}
// The object count is read at the moment of the call. The comparison is a bool, which to_string
// prints as 1 or 0, so "1" means the world was already empty.
void GameReset() {
    if (Listening()) Calls().push_back("game (objects gone: " + std::to_string(World::Get().ObjectCount() == 0) + ")");
}

TEST(ProcessStateTest, LayerResetsRunOnceEachNewestFirstAfterTheObjectsWent) {
    EXPECT_TRUE(AddProcessReset(&PackageReset));
    EXPECT_TRUE(AddProcessReset(&GameReset));
    AddProcessReset(&PackageReset);  // a second registration changes nothing
    SceneObject::Create("Still here");
    Listening() = true;
    ResetProcessState();
    Listening() = false;
    // The exact list also covers the repeated registration: a duplicate entry would add a third
    // string, and moving PackageReset to newest would swap the two.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"game (objects gone: 1)", "package"}));
}

}  // namespace
}  // namespace engine
