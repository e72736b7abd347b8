// ironbloom_soak: loads scene after scene in one headless run of the game, the way a long session
// does, and watches the resident memory. Every scene of the build list takes its turn, half of
// the loads as an ordinary switch and half in the background as the level loader does it, and each
// plays a moment before the next load. The turns start at the main menu, where a session always
// comes back to, and the last load is the main menu again: the two measurements compare the same
// scene with the same music (the sound manager keeps the last music it was given, by design, so a
// splash screen before any music would compare a game that has not started yet).
//
//   ironbloom_soak [--loads N] [--frames F] [--first SCENE] [--content DIR] [--data-dir DIR]
//                  [--tolerance PERCENT]
//
// Prints one line per load and a verdict: resident memory after the last load within the tolerance
// (default 5 %) of the memory after the first scene's second visit. The first round through the
// build list fills the asset cache (models, textures and clips stay resident by design, shared by
// every later load), so growth is judged from there on; a run shorter than one round judges from
// the first load. Exit 0 when it holds, 1 when it does not or a load
// failed, 2 for a bad command line. Built with AddressSanitizer the memory figures mean nothing
// (freed blocks sit in its quarantine), so they are printed but not judged; LeakSanitizer judges
// the run at exit instead.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scenes.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"

#if defined(__SANITIZE_ADDRESS__)
#define IB_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IB_SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

struct Options {
    int loads = 100;
    int frames = 30;  // half a second of play per scene
    std::string first = "MainMenu";
    std::string content = IB_SOURCE_CONTENT_DIR;
    std::string dataDir;
    double tolerancePercent = 5.0;
};

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Memory as the next load would find it: assets nothing holds are gone and freed pages returned.
double SettledMegabytes() {
    engine::Assets::CollectGarbage();
    return ResidentMegabytes();
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--loads") {
            o.loads = std::atoi(value.c_str());
        } else if (flag == "--frames") {
            o.frames = std::atoi(value.c_str());
        } else if (flag == "--first") {
            o.first = value;
        } else if (flag == "--content") {
            o.content = value;
        } else if (flag == "--data-dir") {
            o.dataDir = value;
        } else if (flag == "--tolerance") {
            o.tolerancePercent = std::atof(value.c_str());
        } else {
            return false;
        }
    }
    return o.loads >= 2 && o.frames >= 1 && o.tolerancePercent > 0;
}

// Plays frames until the scene asked for is the active one, then `frames` more. A background load
// takes the time its worker needs, however fast the simulated frames go.
bool PlayInto(engine::HeadlessBackend& backend, int buildIndex, int frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (engine::Scenes::ActiveScene().buildIndex != buildIndex) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Engine::Frame(backend);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < frames; ++i) engine::Engine::Frame(backend);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: ironbloom_soak [--loads N>=2] [--frames F] [--first SCENE] [--content DIR] [--data-dir DIR]\n"
                     "                      [--tolerance PERCENT]\n");
        return 2;
    }
    std::string dataDir = o.dataDir;
    if (dataDir.empty()) {
        char pattern[] = "/tmp/ironbloom-soak-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return 2;
        dataDir = pattern;
    }

    // As the game's own start does it.
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    game::RegisterTypes();
    game::SetGameOptions(game::GameOptions{"English", false, false});
    engine::EngineOptions options;
    options.contentDir = o.content;
    options.dataDir = dataDir;
    options.beforeFirstScene = game::BeforeFirstScene;
    std::string error;
    if (!engine::Engine::Start(options, error)) {
        std::fprintf(stderr, "ironbloom_soak: %s\n", error.c_str());
        return 1;
    }
    engine::HeadlessBackend backend;
    const int scenes = engine::Scenes::SceneCount();
    const int firstIndex = engine::Scenes::BuildIndexOf(o.first);
    if (firstIndex < 0) {
        std::fprintf(stderr, "ironbloom_soak: no scene named \"%s\" in build.json\n", o.first.c_str());
        return 2;
    }

    double first = 0.0;
    double peak = 0.0;
    double last = 0.0;
    bool failed = false;
    std::printf("load  scene                 how         resident MB\n");
    for (int load = 1; load <= o.loads; ++load) {
        const int index = load == o.loads ? firstIndex : (firstIndex + load - 1) % scenes;
        const bool background = load % 2 == 0;
        if (background) {
            engine::Scenes::LoadAsync(index);
        } else {
            engine::Scenes::Load(index);
        }
        if (!PlayInto(backend, index, o.frames)) {
            std::fprintf(stderr, "ironbloom_soak: load %d of \"%s\" did not become the active scene within a minute\n", load,
                         engine::Scenes::SceneName(index).c_str());
            failed = true;
            break;
        }
        last = SettledMegabytes();
        if (load == 1 || load == scenes + 1) first = last;
        peak = std::max(peak, last);
        std::printf("%4d  %-20s  %-10s  %8.1f\n", load, engine::Scenes::SceneName(index).c_str(),
                    background ? "background" : "switch", last);
    }
    engine::Engine::Shutdown();
    if (o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    if (failed) return 1;

    const double growth = (last - first) / first * 100.0;
    std::printf("soak: %d loads; resident after the first round %.1f MB, after the last %.1f MB (%+.1f %%), peak %.1f MB\n",
                o.loads, first, last, growth, peak);
#ifdef IB_SOAK_UNDER_ASAN
    std::printf("soak: built with AddressSanitizer, memory not judged; leaks are reported at exit\n");
    return 0;
#else
    if (growth > o.tolerancePercent) {
        std::printf("soak: FAIL, memory grew more than %.1f %%\n", o.tolerancePercent);
        return 1;
    }
    std::printf("soak: ok, within %.1f %%\n", o.tolerancePercent);
    return 0;
#endif
}
