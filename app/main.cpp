// ironbloom: starts the game on the window backend, or headless on a simulated clock.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunSession.h"
#include "app/ScenarioHooks.h"
#include "app/autoplay/AutoplayRun.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/input/Platform.h"
#include "engine/scene/Scenes.h"
#include "engine/tools/ScenarioRunner.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#ifdef IRONBLOOM_HAS_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif

namespace {

// The exit status, as the README's table gives it; scripts and CI read these.
enum class ExitCode : int {
    Normal = 0,
    Failed = 1,      // a scenario step or expectation failed, or a screenshot asked for was not taken
    BadInput = 2,    // a bad command line, broken content, a malformed scenario, a game that cannot start
    NoGraphics = 3,  // no display, or no GLES 3 context on it
};
static_assert(static_cast<int>(ExitCode::Failed) == engine::ScenarioResult::FAILED);
static_assert(static_cast<int>(ExitCode::BadInput) == engine::ScenarioResult::MALFORMED);
#ifdef IRONBLOOM_HAS_WINDOW
static_assert(static_cast<int>(ExitCode::NoGraphics) == platform::SdlBackend::EXIT_NO_GRAPHICS);
#endif

int Exit(ExitCode code) { return static_cast<int>(code); }

std::filesystem::path DefaultContentDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "ironbloom" / "content";
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return IB_SOURCE_CONTENT_DIR;
}

bool StartEngine(const engine::EngineOptions& options) {
    std::string error;
    if (!engine::Engine::Start(options, error)) {
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return false;
    }
    return true;
}

autoplay::AutoplayOptions AutoplayOptionsFrom(const app::CommandLine& cl) {
    autoplay::AutoplayOptions options;
    if (!cl.language.empty()) options.language = cl.language;
    if (!cl.pad.empty()) {
        options.device = autoplay::Device::Pad;
        options.padKind = *engine::ParseJoystickKind(cl.pad);
    } else if (cl.touch) {
        options.device = autoplay::Device::Touch;
    }
    return options;
}

// The bot's run is wrapped like any other: the seed, and a recording when one is asked for.
autoplay::RunHooks SessionHooks(app::RunSession& session, uint64_t seed) {
    return {[&session, seed](std::string& error) { return session.BeforeStart(&seed, error); }, [&session] { session.Started(); },
            [&session] { return session.Finish(); }};
}

#ifdef IRONBLOOM_HAS_WINDOW
double Median(std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Frame times between the ends of consecutive frames, so waiting for the swap counts too; then
// the same machine's empty frame (clear and swap), so the figure says how near the limit it is.
void PrintBench(std::vector<double>& ms, platform::SdlBackend& backend) {
    if (ms.empty()) return;
    const double median = Median(ms);
    const double p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.99))];
    std::printf("bench: %zu frames, median %.2f ms, 99th percentile %.2f ms\n", ms.size(), median, p99);
    constexpr int EMPTY_FRAMES = 120;
    std::vector<double> empty = backend.MeasureEmptyFrames(EMPTY_FRAMES);
    if (empty.empty()) return;
    const double emptyMedian = Median(empty);
    std::printf("bench: empty frame (clear and swap), %zu frames, median %.2f ms; the scene's frames take %.1fx that\n",
                empty.size(), emptyMedian, emptyMedian > 0 ? median / emptyMedian : 0.0);
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One line per scene switch once the new scene's first whole frame has ended: what its load cost
// beyond any wait the game asks for. The monotonic time lets a script that noted when it started
// the game say how long the start took, loading the libraries before main included.
void PrintSwitchCost(const engine::SwitchCost& cost, std::chrono::steady_clock::time_point frameEnd) {
    const double firstFrame = Ms(frameEnd - cost.ended);
    std::printf("bench: scene %s (%s): read %.1f ms, switch %.1f ms, first frame %.1f ms, in all %.1f ms; ready at %.3f ms monotonic\n",
                engine::Scenes::ActiveScene().name.c_str(), cost.background ? "background" : "direct", cost.readMs,
                cost.switchMs, firstFrame, cost.readMs + cost.switchMs + firstFrame, Ms(frameEnd.time_since_epoch()));
    std::fflush(stdout);
}

// Frames until quit, or as many as asked for; a benchmark times each.
void RunFrames(const app::CommandLine& cl, platform::SdlBackend& backend, app::RunSession& session, std::vector<double>& frameMs) {
    long frames = cl.frames;
    if (cl.benchFrames > 0) {
        frames = cl.benchFrames;
        frameMs.reserve(static_cast<size_t>(frames));
        // The hook runs after this block, every frame: it owns the time of the last frame.
        engine::Engine::SetAfterFrame([&frameMs, last = std::chrono::steady_clock::now(), shown = 0]() mutable {
            const auto now = std::chrono::steady_clock::now();
            frameMs.push_back(Ms(now - last));
            // A switch ends inside a frame; the scene's first whole frame is the next one.
            const engine::SwitchCost& cost = engine::Scenes::LastSwitchCost();
            if (cost.handle != shown && cost.ended <= last) {
                PrintSwitchCost(cost, now);
                shown = cost.handle;
            }
            last = now;
        });
    }
    engine::Engine::Run(backend, frames, [&session] { return session.KeepGoing(); });
}

int RunWindow(const app::CommandLine& cl, const engine::EngineOptions& options, app::RunSession& session) {
    if (!cl.dataDir.empty()) engine::SetDataDir(cl.dataDir);  // the window reads controller mappings from it
    platform::WindowOptions window;
    window.width = cl.width;
    window.height = cl.height;
    if (session.Replaying() && !cl.sizeGiven) {
        window.width = session.ReplayScreen().width;
        window.height = session.ReplayScreen().height;
    }
    window.touchEmulation = cl.touch;
    window.gameClockAudio = session.Recording() || session.Replaying();
    window.vsync = cl.benchFrames < 0;
    window.followResolution = session.Replaying() ? session.ReplayWindowFollowsResolution() && !cl.sizeGiven : !cl.sizeGiven;
    window.followVsync = cl.benchFrames < 0;  // measured frames are never held back by the display
    platform::SdlBackend backend;
    std::string error;
    if (!backend.Open(window, error)) {
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return Exit(ExitCode::NoGraphics);
    }
    // The window names the platform it runs on; the command line still has the last word.
    if (!cl.platform.empty()) engine::Platform::OverrideCurrent(*engine::ParsePlatform(cl.platform));
    if (session.Replaying()) backend.SetLiveInput(false);
    const uint64_t seed = app::DefaultSeed(false);
    if (!cl.screenshot.empty()) backend.ScreenshotAt(cl.screenshot, cl.after);
    int sessionStatus = 0;
    std::vector<double> frameMs;
    if (cl.autoplay) {
        sessionStatus = autoplay::RunAutoplay(AutoplayOptionsFrom(cl), options, backend, SessionHooks(session, seed));
        if (sessionStatus == Exit(ExitCode::BadInput)) return sessionStatus;
    } else {
        if (!session.BeforeStart(&seed, error)) {
            std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
            return Exit(ExitCode::BadInput);
        }
        if (!StartEngine(options)) return Exit(ExitCode::BadInput);
        session.Started();
        RunFrames(cl, backend, session, frameMs);
        sessionStatus = session.Finish();
        engine::Engine::SetAfterFrame({});
        engine::Engine::Shutdown();
        PrintBench(frameMs, backend);
    }
    if (!cl.screenshot.empty()) {
        if (!backend.ScreenshotTaken()) {
            std::fprintf(stderr, "ironbloom: the run ended before the screenshot at %.2f s of play\n", cl.after);
            return Exit(ExitCode::Failed);
        }
        if (!backend.ScreenshotError().empty()) {
            std::fprintf(stderr, "ironbloom: screenshot: %s\n", backend.ScreenshotError().c_str());
            return Exit(ExitCode::Failed);
        }
    }
    return sessionStatus;
}

#endif

int RunScenario(const app::CommandLine& cl, const engine::EngineOptions& options, app::RunSession& session) {
    engine::ScenarioRunner runner;
    runner.SetActionResolver(app::InputMapActionResolver(options.contentDir));
    // A recording starts once the scenario's start state is in place, and ends while its last
    // state is still there to be kept.
    auto gameStart = app::GameStartHook(game::GameOptions{cl.language, cl.debug, cl.touch});
    runner.SetStartHook([&](const engine::JsonValue& start, std::string& error) {
        return gameStart(start, error) && session.BeforeStart(nullptr, error);
    });
    int sessionStatus = 0;
    runner.SetFinishHook([&] { sessionStatus = session.Finish(); });
    engine::ScenarioOptions scenarioOptions;
    scenarioOptions.engine = options;
    scenarioOptions.echoLog = true;
    engine::ScenarioResult result = runner.RunFile(cl.scenario, scenarioOptions);
    std::fprintf(result.Passed() ? stdout : stderr, "%s\n", result.message.c_str());
    return result.Passed() ? sessionStatus : result.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl;
    std::string error;
    if (!app::ParseCommandLine(args, cl, error)) {
        std::fprintf(stderr, "ironbloom: %s (ironbloom --help lists every option)\n", error.c_str());
        return Exit(ExitCode::BadInput);
    }
    if (cl.help) {
        std::printf("%s", app::UsageText().c_str());
        return Exit(ExitCode::Normal);
    }

    // The bot picks the language on the game's own language panel, as a player on a first start.
    std::optional<autoplay::ScratchDataDir> scratch;
    if (cl.autoplay && cl.dataDir.empty()) {
        scratch.emplace();
        if (!scratch->Error().empty()) {
            std::fprintf(stderr, "ironbloom: %s\n", scratch->Error().c_str());
            return Exit(ExitCode::BadInput);
        }
        cl.dataDir = scratch->Path().string();
    }

    game::RegisterTypes();
    game::SetGameOptions(game::GameOptions{cl.autoplay ? std::string() : cl.language, cl.debug, cl.touch});
    if (!cl.platform.empty()) engine::Platform::OverrideCurrent(*engine::ParsePlatform(cl.platform));
    engine::Platform::TouchEmulation() = cl.touch;

    engine::EngineOptions options;
    options.contentDir = cl.contentDir.empty() ? DefaultContentDir(argv[0]) : std::filesystem::path(cl.contentDir);
    options.dataDir = cl.dataDir;
    options.firstScene = cl.scene;
    options.beforeFirstScene = game::BeforeFirstScene;

    app::RunSession session(cl);
    if (!session.Prepare(options, error)) {
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return Exit(ExitCode::BadInput);
    }

    if (!cl.headless) {
#ifdef IRONBLOOM_HAS_WINDOW
        return RunWindow(cl, options, session);
#else
        std::fprintf(stderr, "ironbloom: this build has no window backend (built with IRONBLOOM_WINDOW=OFF); run with --headless\n");
        return Exit(ExitCode::BadInput);
#endif
    }
    if (!cl.scenario.empty()) return RunScenario(cl, options, session);
    if (!cl.dataDir.empty()) engine::SetDataDir(cl.dataDir);  // a recording keeps the preference file found there
    const uint64_t seed = app::DefaultSeed(true);
    if (cl.autoplay) {
        engine::HeadlessBackend backend;
        return autoplay::RunAutoplay(AutoplayOptionsFrom(cl), options, backend, SessionHooks(session, seed));
    }
    if (!session.BeforeStart(&seed, error)) {
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return Exit(ExitCode::BadInput);
    }
    if (!StartEngine(options)) return Exit(ExitCode::BadInput);
    session.Started();
    engine::HeadlessBackend backend;
    engine::Engine::Run(backend, cl.frames, [&session] { return session.KeepGoing(); });
    const int status = session.Finish();
    engine::Engine::Shutdown();
    return status;
}
