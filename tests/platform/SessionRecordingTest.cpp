// A session recorded in the window from SDL's own events replays in the window, in real time,
// to the state it ended in, while live input during the replay is ignored.
#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "WindowFixture.h"
#include "engine/core/DataDir.h"
#include "engine/core/Preferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ProcessState.h"
#include "engine/tools/SessionRecorder.h"
#include "engine/tools/SessionReplayer.h"
#include "platform/sdl/AudioOutput.h"
#include "support/ReplayWorld.h"

namespace {

using platformtest::WindowTest;

// The test plays one session twice: first from events pushed into SDL's queue while a recorder
// listens, then from the file with live input off. Each run gets a freshly built world, and the
// measured end states are compared.
class SessionRecordingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("ib-window-replay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "window.rec";
    }
    void TearDown() override {
        // Done here and not at the end of the test, so that live input comes back even when a
        // failed assertion leaves the test early.
        Backend().SetLiveInput(true);
        WindowTest::TearDown();
        std::error_code ec;
        // The error_code form reports a failed removal instead of throwing out of TearDown.
        std::filesystem::remove_all(dir_, ec);
    }

    // A walker tagged "Player" and a clickable panel, made afresh for each run.
    void BuildWorld(const std::string& run) {
        // The reset comes before anything is registered or created, so both runs start alike and
        // nothing from the recording carries over into the replay.
        engine::ResetProcessState();
        engine::RegisterUiTypes();
        testsupport::RegisterReplayWorld();
        testsupport::ReplayCounters::Reset();
        // A folder for each run, so the replay does not find data the recording saved.
        engine::SetDataDir(dir_ / run);
        // The pointer belongs to the previous run's world and must be cleared before Panel() is
        // called below.
        canvas_ = nullptr;
        engine::SceneObject* walker = engine::SceneObject::Create("Walker");
        walker->SetTag("Player");
        walker->AddComponent<testsupport::ReplayWalker>();
        // The panel spans x 100 to 200 and y 60 to 140, so the clicks at (150, 100) hit its middle
        // and the later motion to (230, 100) leaves it.
        Panel("Panel", 100, 60, 100, 80, engine::Color{0.2f, 0.4f, 0.8f, 1.0f})->Object().AddComponent<testsupport::ReplayClickCounter>();
    }

    // SDL copies the event into its queue, so passing the address of a local is fine.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // A virtual pad SDL takes for a game controller (an Xbox One's ids).
    static SDL_Joystick* AttachPad() {
        SDL_VirtualJoystickDesc desc;
        // Clears the fields not set below, the optional callbacks among them.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x045E;
        desc.product_id = 0x02EA;
        desc.name = "Ironbloom Replay Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // Attaching yields a device index, negative on failure. The caller gets null then and must
        // check before using the pad.
        return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    static void DetachPad(SDL_Joystick* pad) {
        // The instance id must be read before closing, which ends the pointer's life. Detaching
        // wants a device index, and indices shift as devices come and go, so the loop finds the
        // current one by id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    static void Key(SDL_Scancode key, bool down) {
        // Zeroing leaves the repeat flag and window id at 0; only the type and scancode are filled
        // in.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        Push(e);
    }
    static void Mouse(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }

    // Runs `frames` frames, giving SDL `input(frame)`'s events before each.
    void Play(int frames, const std::function<void(int)>& input) {
        for (int f = 0; f < frames; ++f) {
            // Events are queued before the frame runs, so what input(f) pushes is there for frame
            // f to pick up.
            input(f);
            engine::Engine::Frame(Backend());
        }
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(SessionRecordingTest, AWindowSessionReplaysInTheWindowToWhereItEnded) {
    constexpr int FRAMES = 60;
    BuildWorld("record");
    // The seed must equal the one given to recorder.Begin below, since the replay seeds itself
    // from the recording's header.
    engine::Random::Seed(99);
    engine::SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file_, error)) << error;
    recorder.Begin({0, 99, std::nullopt, {{"backend", "window"}}, 15});
    SDL_Joystick* pad = nullptr;
    Play(FRAMES, [&pad](int f) {
        // The pad arrives after recording has begun, so that its connection is part of the file.
        if (f == 0) pad = AttachPad();
        if (f == 24 && pad) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: walk on
        if (f == 34 && pad) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        // W is held from frame 2 to 20, the stick from 24 to 34 and D from 40 to 50. All are
        // released before the 60 frames end.
        if (f == 2) Key(SDL_SCANCODE_W, true);
        if (f == 5) Motion(150, 100);
        if (f == 10) Mouse(150, 100, true);  // on the panel: a click for the UI and a shot
        if (f == 12) Mouse(150, 100, false);
        if (f == 20) Key(SDL_SCANCODE_W, false);
        if (f == 30) Motion(230, 100);
        if (f == 40) Key(SDL_SCANCODE_D, true);
        if (f == 50) Key(SDL_SCANCODE_D, false);
    });
    // Measured straight after the last recorded frame: the Drain() below runs more frames, which
    // could change the world.
    const testsupport::WorldState recorded = testsupport::MeasureWorld();
    // The recording is closed before the pad is detached, so neither its removal nor the drained
    // frames get into the file.
    ASSERT_TRUE(recorder.Finish(error)) << error;
    ASSERT_NE(pad, nullptr);
    DetachPad(pad);
    Drain();  // the window lets go of the pad while it still listens
    ASSERT_EQ(recorded.clicks, 1) << "the click reached the panel through SDL";
    ASSERT_EQ(recorded.shots, 1);
    ASSERT_GT(recorded.player.z, 0.0f);

    engine::Recording rec;
    ASSERT_TRUE(engine::LoadRecording(file_, rec, error)) << error;
    ASSERT_EQ(rec.frames.size(), static_cast<size_t>(FRAMES));
    int padEvents = 0;
    // The variants are nested: a recorded event may hold an input event, which in turn holds the
    // kind of device event. Connections and stick movements are counted, and buttons and keys are
    // passed over.
    for (const engine::RecordedFrame& frame : rec.frames)
        for (const engine::RecordedEvent& e : frame.events)
            if (const auto* device = std::get_if<engine::InputEvent>(&e))
                padEvents += std::holds_alternative<engine::ConnectEvent>(*device) || std::holds_alternative<engine::JoystickAxisEvent>(*device);
    EXPECT_GE(padEvents, 3) << "the pad's arrival and its stick pushed and let go";
    EXPECT_EQ(rec.header.screen, (engine::RecordedScreen{platformtest::WIDTH, platformtest::HEIGHT, false}));

    BuildWorld("replay");
    engine::Random::Seed(rec.header.seed);
    // Switched off before the first replayed frame, so the key and clicks pushed below have no
    // frame in which to get through.
    Backend().SetLiveInput(false);
    engine::SessionReplayer replayer(rec, true);
    replayer.ApplyStartScreen();
    replayer.Install();
    // A player at the keyboard and mouse meanwhile: none of it may reach the game.
    int f = 0;
    // The callback both injects the stray input and ends the run, once KeepGoing returns false. D
    // is held here from 3 to 45, unlike in the recording, so a leak would shift the player's x.
    engine::Engine::Run(Backend(), -1, [&] {
        if (f == 3) Key(SDL_SCANCODE_D, true);
        if (f == 8) Mouse(150, 100, true);
        if (f == 9) Mouse(150, 100, false);
        if (f == 45) Key(SDL_SCANCODE_D, false);
        ++f;
        return replayer.KeepGoing();
    });
    const engine::ReplayResult result = replayer.Finish();
    EXPECT_EQ(result.status, engine::ReplayResult::Status::Matched) << result.message;

    const testsupport::WorldState replayed = testsupport::MeasureWorld();
    EXPECT_NEAR(replayed.player.x, recorded.player.x, 1e-4);
    EXPECT_NEAR(replayed.player.z, recorded.player.z, 1e-4);
    EXPECT_TRUE(replayed.random == recorded.random);
    // BuildWorld set the counters to zero, so a leaked live click would make this 2.
    EXPECT_EQ(replayed.clicks, 1);
    EXPECT_EQ(replayed.shots, 1);
}

}  // namespace

namespace {

// Mixing what the sound card asks for would let the card decide the frame a clip ends on; while
// a session is recorded or replayed the sound follows the game's clock instead.
TEST(GameClockAudioTest, AClipEndsOnTheFrameItsLengthSaysWhateverTheCardDoes) {
    // Must come before the audio subsystem starts, as SDL chooses its driver then. The dummy
    // driver needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    engine::World::Reset();
    auto* source = engine::SceneObject::Create("Blip")->AddComponent<engine::AudioSource>();
    // 4800 mono samples at 48000 per second.
    source->clip = engine::AudioClip::FromSamples("blip", std::vector<float>(4800, 0.25f), 1, 48000);  // 0.1 s
    source->Play();
    {
        // The inner block destroys the output before the audio subsystem is shut down below.
        platform::AudioOutput out;
        std::string error;
        ASSERT_TRUE(out.Open(error)) << error;
        out.SetFollowGameClock(true);
        EXPECT_EQ(out.Pump(), 0u) << "nothing is mixed ahead of the game";
        int frames = 0;
        // The limit of 60 frames keeps a clip that never ends from hanging the test.
        while (source->IsPlaying() && frames < 60) {
            engine::World::Get().Tick(1.0 / 60.0);
            // 48000 samples per second / 60 frames is 800, so the clip's 4800 samples are used up
            // after six ticks.
            EXPECT_EQ(out.Pump(), 800u) << "frame " << frames << ": one frame's worth, as the game mixed it";
            ++frames;
        }
        EXPECT_EQ(frames, 6) << "0.1 s of sound lasts six frames of 1/60 s";
        // No Tick has run since the last Pump, so there is no new mix to queue.
        EXPECT_EQ(out.Pump(), 0u) << "the same mix is never queued twice";
    }
    engine::World::Reset();
    // The audio system is shared by the whole process, so its mixing mode is set explicitly for
    // whatever test runs next.
    engine::AudioSystem::Get().SetMixEveryFrame(true);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
