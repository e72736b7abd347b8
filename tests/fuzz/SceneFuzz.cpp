// A whole scene file through the content loader, against the game's real templates and assets:
// parsing, the checks of every object, component, field, reference and path, then the objects
// built and woken and a few frames played. Broken content is an error with a place, never a
// crash, and a path that leaves content/ is refused like any other bad path.
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/DataDir.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameTypes.h"

namespace {

constexpr int FRAMES_PLAYED = 3;
constexpr size_t ASSET_CACHE_BYTES = 256u << 20;

void Setup() {
    fuzz::QuietLog();
    game::RegisterTypes();
    engine::Assets::SetContentRoot(fuzz::ContentDir());
    // No build list: a behaviour that asks for another scene is told there is none, so every
    // input plays only itself.
    engine::SetDataDir(fuzz::ScratchDir() / "data");
}

void OneInput(const uint8_t* data, size_t size) {
    engine::SceneDocument document;
    std::string error;
    if (engine::PrepareSceneText(fuzz::AsText(data, size), "scenes/Fuzz.json", document, error)) {
        bool checked = true;
        try {
            engine::CheckSceneReferences(document);
        } catch (const engine::ContentError& e) {
            checked = false;
            error = e.what();
        }
        if (checked) {
            engine::InstantiateScene(document);
            for (int frame = 0; frame < FRAMES_PLAYED; ++frame) engine::World::Get().Tick(1.0 / 60.0);
        }
    }
    // Errors name a content file (this scene or a template it uses) and a place in it.
    if (!error.empty()) IB_FUZZ_CHECK(error.find(':') != std::string::npos);
    engine::World::Reset();
    engine::Scenes::Reset();
    // Our own assets stay cached from one input to the next (decoding the music again for every
    // input would leave little time for the scenes), within a bound.
    if (engine::Assets::MemoryBytes() > ASSET_CACHE_BYTES) engine::Assets::ReleaseUnused();
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("scene", Setup, OneInput)
