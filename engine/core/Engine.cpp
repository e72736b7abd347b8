#include "engine/core/Engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/content/Asset.h"
#include "engine/content/ContentChecks.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/Platform.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"

namespace engine {

bool Engine::ValidateContent(std::string& error) {
    for (int i = 0; i < Scenes::SceneCount(); ++i) {
        SceneDocument doc;
        if (!PrepareScene(Scenes::SceneFile(i), doc, error)) return false;
        try {
            CheckSceneReferences(doc);
        } catch (const ContentError& e) {
            error = e.what();
            return false;
        }
    }
    Assets::ReleaseUnused();
    return ContentChecks::RunAll(error);
}

namespace {
// Decoded textures, sounds and meshes are big blocks that live exactly as long as a scene. Above
// this size each gets a mapping of its own, which goes back to the system the moment it is freed.
// glibc's default raises the limit to the size of the first big block freed, after which they land
// in the heap and a scene change leaves them resident: a 30-load soak ended 70 % above its start.
constexpr int OWN_MAPPING_BYTES = 256 * 1024;
}  // namespace

bool Engine::Start(const EngineOptions& options, std::string& error) {
    _quit = false;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
#endif
    std::error_code ec;
    if (!std::filesystem::is_directory(options.contentDir, ec)) {
        error = "content directory \"" + options.contentDir.string() + "\" not found";
        return false;
    }
    Assets::SetContentRoot(options.contentDir);
    if (!options.dataDir.empty()) SetDataDir(options.dataDir);
    Preferences::Reset();
    Preferences::Load();  // a damaged file is reported now, once, and the run goes on from defaults
    if (!Scenes::LoadBuildList(error)) return false;
    if (Scenes::SceneCount() == 0) {
        error = "build.json lists no scenes";
        return false;
    }
    if (options.validateContent && !ValidateContent(error)) return false;
    int first = Scenes::StartIndex();
    if (!options.firstScene.empty()) {
        first = Scenes::BuildIndexOf(options.firstScene);
        if (first < 0) {
            error = "no scene named \"" + options.firstScene + "\" in build.json";
            return false;
        }
    }
    if (options.beforeFirstScene) options.beforeFirstScene();
    return Scenes::LoadNow(first, error);
}

void Engine::Frame(Backend& backend) {
    double seconds = backend.NextFrameSeconds();
    if (_tap) seconds = _tap->BeginFrame(seconds);
    backend.PollInput();
    World::Get().Tick(seconds);
    backend.Present();
    if (_tap) _tap->EndFrame();
    if (_afterFrame) _afterFrame();
}

long Engine::Run(Backend& backend, long frames, const std::function<bool()>& keepGoing) {
    long run = 0;
    while ((frames < 0 || run < frames) && !_quit && !Platform::QuitRequested() && !backend.QuitRequested()) {
        if (keepGoing && !keepGoing()) break;
        Frame(backend);
        ++run;
    }
    return run;
}

void Engine::Shutdown() {
    World::Reset();
    Scenes::Reset();
    Assets::Clear();
}

}  // namespace engine
