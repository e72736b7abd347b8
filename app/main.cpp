// ironbloom: starts the game on the window backend, or headless on a simulated clock.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScenarioHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Platform.h"
#include "engine/tools/ScenarioRunner.h"
#include "game/registry.h"

namespace {

std::filesystem::path DefaultContentDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "ironbloom" / "content";
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return IB_SOURCE_CONTENT_DIR;
}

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
    if (!cl.headless) {
        std::fprintf(stderr, "ironbloom: this build has no window backend yet; run with --headless\n");
        return 2;
    }

    game::RegisterTypes();
    if (!cl.platform.empty()) engine::Platform::OverrideCurrent(*engine::ParsePlatform(cl.platform));

    engine::EngineOptions options;
    options.contentDir = cl.contentDir.empty() ? DefaultContentDir(argv[0]) : std::filesystem::path(cl.contentDir);
    options.dataDir = cl.dataDir;
    options.firstScene = cl.scene;
    options.beforeFirstScene = game::BeforeFirstScene;

    if (!cl.scenario.empty()) {
        engine::ScenarioRunner runner;
        runner.SetActionResolver(app::InputMapActionResolver(options.contentDir));
        engine::ScenarioOptions scenarioOptions;
        scenarioOptions.engine = options;
        scenarioOptions.echoLog = true;
        engine::ScenarioResult result = runner.RunFile(cl.scenario, scenarioOptions);
        std::fprintf(result.Passed() ? stdout : stderr, "%s\n", result.message.c_str());
        return result.exitCode;
    }
    if (!engine::Engine::Start(options, error)) {
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return 2;
    }
    engine::HeadlessBackend backend;
    engine::Engine::Run(backend, cl.frames);
    engine::Engine::Shutdown();
    return 0;
}
