// ironbloom: starts the game on the window backend, or headless on a simulated clock.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScenarioHooks.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Platform.h"
#include "engine/tools/ScenarioRunner.h"
#include "game/registry.h"
#ifdef IRONBLOOM_HAS_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif

namespace {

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

#ifdef IRONBLOOM_HAS_WINDOW
// Frame times between the ends of consecutive frames, so waiting for the swap counts too.
void PrintBench(std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.99))];
    std::printf("bench: %zu frames, median %.2f ms, 99th percentile %.2f ms\n", ms.size(), median, p99);
}

int RunWindow(const app::CommandLine& cl, const engine::EngineOptions& options) {
    if (!cl.dataDir.empty()) engine::SetDataDir(cl.dataDir);  // the window reads controller mappings from it
    platform::WindowOptions window;
    window.width = cl.width;
    window.height = cl.height;
    window.touchEmulation = cl.touch;
    window.vsync = cl.benchFrames < 0;
    platform::SdlBackend backend;
    std::string error;
    if (!backend.Open(window, error)) {
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return platform::SdlBackend::EXIT_NO_GRAPHICS;
    }
    // The window names the platform it runs on; the command line still has the last word.
    if (!cl.platform.empty()) engine::Platform::OverrideCurrent(*engine::ParsePlatform(cl.platform));
    if (!StartEngine(options)) return 2;

    if (!cl.screenshot.empty()) backend.ScreenshotAt(cl.screenshot, cl.after);
    std::vector<double> frameMs;
    long frames = cl.frames;
    // Outside the block below: the hook reads it every frame of the run.
    auto last = std::chrono::steady_clock::now();
    if (cl.benchFrames > 0) {
        frames = cl.benchFrames;
        frameMs.reserve(static_cast<size_t>(frames));
        last = std::chrono::steady_clock::now();
        engine::Engine::SetAfterFrame([&] {
            const auto now = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
    }
    engine::Engine::Run(backend, frames);
    engine::Engine::SetAfterFrame({});
    engine::Engine::Shutdown();
    PrintBench(frameMs);
    if (!cl.screenshot.empty()) {
        if (!backend.ScreenshotTaken()) {
            std::fprintf(stderr, "ironbloom: the run ended before the screenshot at %.2f s of game time\n", cl.after);
            return 1;
        }
        if (!backend.ScreenshotError().empty()) {
            std::fprintf(stderr, "ironbloom: screenshot: %s\n", backend.ScreenshotError().c_str());
            return 1;
        }
    }
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl;
    std::string error;
    if (!app::ParseCommandLine(args, cl, error)) {
        std::fprintf(stderr, "ironbloom: %s\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }

    game::RegisterTypes();
    game::SetGameOptions(game::GameOptions{cl.language, cl.debug, cl.touch});
    if (!cl.platform.empty()) engine::Platform::OverrideCurrent(*engine::ParsePlatform(cl.platform));
    engine::Platform::TouchEmulation() = cl.touch;

    engine::EngineOptions options;
    options.contentDir = cl.contentDir.empty() ? DefaultContentDir(argv[0]) : std::filesystem::path(cl.contentDir);
    options.dataDir = cl.dataDir;
    options.firstScene = cl.scene;
    options.beforeFirstScene = game::BeforeFirstScene;

    if (!cl.headless) {
#ifdef IRONBLOOM_HAS_WINDOW
        return RunWindow(cl, options);
#else
        std::fprintf(stderr, "ironbloom: this build has no window backend (built with IRONBLOOM_WINDOW=OFF); run with --headless\n");
        return 2;
#endif
    }

    if (!cl.scenario.empty()) {
        engine::ScenarioRunner runner;
        runner.SetActionResolver(app::InputMapActionResolver(options.contentDir));
        // A scenario's start state may choose the language, the debug tools and touch play.
        runner.SetStartHook([cl](const engine::JsonValue& start, std::string& hookError) {
            game::GameOptions o{cl.language, cl.debug, cl.touch};
            if (const engine::JsonValue* lang = start.Find("language")) {
                if (!lang->IsString() || (lang->AsString() != "English" && lang->AsString() != "Arabic")) {
                    hookError = "start.language must be \"English\" or \"Arabic\"";
                    return false;
                }
                o.language = lang->AsString();
            }
            if (const engine::JsonValue* debug = start.Find("debug")) o.debug = debug->IsBool() && debug->AsBool();
            if (const engine::JsonValue* touch = start.Find("touch")) o.touch = touch->IsBool() && touch->AsBool();
            game::SetGameOptions(o);
            return true;
        });
        engine::ScenarioOptions scenarioOptions;
        scenarioOptions.engine = options;
        scenarioOptions.echoLog = true;
        engine::ScenarioResult result = runner.RunFile(cl.scenario, scenarioOptions);
        std::fprintf(result.Passed() ? stdout : stderr, "%s\n", result.message.c_str());
        return result.exitCode;
    }
    if (!StartEngine(options)) return 2;
    engine::HeadlessBackend backend;
    engine::Engine::Run(backend, cl.frames);
    engine::Engine::Shutdown();
    return 0;
}
