// The window backend's own duties: sizes, full screen, quitting, the operating system's requests,
// screenshots and the sound card.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/UiScreen.h"
#include "platform/sdl/AudioOutput.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using BackendTest = WindowTest;

TEST_F(BackendTest, ResizingAndFullScreenReachTheEngineSizes) {
    EXPECT_EQ(engine::Screen::Width(), WIDTH);
    EXPECT_EQ(engine::UiScreen::Height(), HEIGHT);
    // The window system may apply a new size some frames later, so the loop below drains up to 20
    // frames until the engine reports it, and the expectations after it decide.
    SDL_SetWindowSize(Backend().Window(), 400, 300);
    for (int i = 0; i < 20 && engine::Screen::Width() != 400; ++i) Drain(1);
    EXPECT_EQ(engine::Screen::Width(), 400);
    EXPECT_EQ(engine::Screen::Height(), 300);
    EXPECT_EQ(engine::UiScreen::Width(), 400);

    engine::Screen::SetFullScreen(true);
    Drain(1);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain SDL_WINDOW_FULLSCREEN bit, so a nonzero
    // result accepts either kind of full screen, while the zero check further down demands that
    // neither is left.
    EXPECT_NE(SDL_GetWindowFlags(Backend().Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    engine::Screen::SetFullScreen(false);
    Drain(1);
    EXPECT_EQ(SDL_GetWindowFlags(Backend().Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Puts the fixture's size back and waits for the engine to see it, so the 400 by 300 window
    // does not carry over.
    SDL_SetWindowSize(Backend().Window(), WIDTH, HEIGHT);
    for (int i = 0; i < 20 && engine::Screen::Width() != WIDTH; ++i) Drain(1);
}

TEST_F(BackendTest, CloseAndLowMemoryComeThroughAsEngineRequests) {
    int warnings = 0;
    engine::Platform::LowMemory().AddListener(engine::Callback<>::Keyed(&warnings, [&] { ++warnings; }));
    SDL_Event e{};
    e.type = SDL_APP_LOWMEMORY;
    SDL_PushEvent(&e);
    Drain(1);
    EXPECT_EQ(warnings, 1);
    // Has to come before RequestQuit, which raises the same flag; here it shows that a low memory
    // notice alone does not end the loop.
    EXPECT_FALSE(Backend().QuitRequested());
    engine::Platform::RequestQuit();
    EXPECT_TRUE(Backend().QuitRequested()) << "the game's own request ends the loop too";
    engine::Platform::Reset();
    EXPECT_EQ(platform::PlatformFromSdlName("Android"), engine::RuntimePlatform::Android);
    EXPECT_EQ(platform::PlatformFromSdlName("Linux"), engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(platform::PlatformFromSdlName("Amiga").has_value());
}

TEST_F(BackendTest, TimedScreenshotSavesThatFrameAndEndsTheRun) {
    // A won level or a pause holds game time (nearly) still; its screen is shot all the same, where
    // waiting on game time ran forever.
    Panel("Panel", 0, 0, 50, 50, engine::Color::Green());
    // At a scale of 1e-7, a tenth of a second of game time would take a million real seconds, and
    // at 0 it would not come at all. The shot is therefore due by unscaled time.
    for (const float timeScale : {1.0f, 1e-7f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        const auto file = std::filesystem::temp_directory_path() / ("ib-shot-" + std::to_string(::getpid()) + ".png");
        // Removes any leftover, so that the file found after the loop was written in this round.
        // The process id in the name keeps parallel runs apart.
        std::filesystem::remove(file);
        engine::Time::SetTimeScale(timeScale);
        const double start = engine::Time::UnscaledTime();
        Backend().ScreenshotAt(file, start + 0.1);
        int frames = 0;
        // The cap of 1000 frames turns a shot that is not taken into a failed expectation instead
        // of an endless loop.
        for (; frames < 1000 && !Backend().QuitRequested(); ++frames) Drain(1);
        // Restored before the checks, because a failing ASSERT leaves the test at once and the
        // scale is global.
        engine::Time::SetTimeScale(1.0f);
        EXPECT_LT(frames, 1000) << "the shot ends the run";
        EXPECT_GE(engine::Time::UnscaledTime(), start + 0.1);
        EXPECT_TRUE(Backend().ScreenshotTaken());
        EXPECT_TRUE(Backend().ScreenshotError().empty()) << Backend().ScreenshotError();
        // An assertion rather than an expectation, since file_size throws when the file is
        // missing.
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_GT(std::filesystem::file_size(file), 100u);
        EXPECT_EQ(Backend().CapturedFrame().At(10, 10, 1), 255);
        std::filesystem::remove(file);
        Backend().ScreenshotAt({}, -1);  // later tests run on
        Backend().PollInput();
        // Without this the next round's loop would stop at frame 0, its quit condition already
        // being met.
        Backend().ClearQuit();
    }
}

TEST(AudioOutputTest, DummyDeviceIsFedFromTheMixerOnTheMainThread) {
    // SDL picks its audio driver when the subsystem starts, so the variable has to be set before
    // SDL_InitSubSystem.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    engine::World::Reset();
    auto* source = engine::SceneObject::Create("Tone")->AddComponent<engine::AudioSource>();
    // One second of a constant 0.25 in mono at 48000 Hz; looping keeps the source playing however
    // long the device takes.
    source->clip = engine::AudioClip::FromSamples("tone", std::vector<float>(48000, 0.25f), 1, 48000);
    source->loop = true;
    source->Play();
    {
        // The inner block destroys the output before the audio subsystem is shut down below.
        platform::AudioOutput out;
        std::string error;
        ASSERT_TRUE(out.Open(error)) << error;
        EXPECT_TRUE(out.IsOpen());
        EXPECT_EQ(out.DriverName(), "dummy");
        // The queue starts empty, so the first call fills it up to TARGET_SECONDS. The tolerance
        // of 48 frames is one millisecond at 48000 Hz.
        const size_t first = out.Pump();
        EXPECT_NEAR(static_cast<double>(first), platform::AudioOutput::TARGET_SECONDS * 48000, 48.0);
        EXPECT_EQ(out.Pump(), 0u) << "nothing more while enough is queued";
        EXPECT_GE(out.QueuedSeconds(), platform::AudioOutput::LOW_SECONDS);
        engine::World::Get().Tick(1.0 / 60.0);
        EXPECT_TRUE(engine::AudioSystem::Get().LastMix().empty() || engine::AudioSystem::Get().LastMix()[0] == 0.0f)
            << "with a device the world does not mix by itself";
        // The device plays in real time: wait, with a deadline, for it to drain below the mark.
        const Uint64 deadline = SDL_GetTicks64() + 5000;
        size_t topUp = 0;
        while ((topUp = out.Pump()) == 0 && SDL_GetTicks64() < deadline) SDL_Delay(1);
        EXPECT_GT(topUp, 0u) << "the device drained some and gets topped up";
        EXPECT_GT(out.FramesMixed(), first);
        out.Close();
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(out.Pump(), 0u) << "nothing is queued to a closed device";
    }
    engine::World::Reset();
    // The audio system is shared by the whole process, so it is set to mix on each frame again for
    // tests that run without a device.
    engine::AudioSystem::Get().SetMixEveryFrame(true);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace platformtest
