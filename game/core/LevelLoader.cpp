/*
 * Changes scenes behind a loading panel, one load at a time. The public calls announce UnPauseGame
 * and pick a build index, then StartLoad starts a routine that goes through a transition scene,
 * collects unused assets and loads the target in the background. The _loading flag spans the whole
 * routine, and requests made meanwhile are logged and dropped.
 */
#include "game/core/LevelLoader.h"

#include "engine/content/Asset.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"

namespace game {
namespace {
engine::Ref<LevelLoader> g_instance;
}

void LevelLoader::Reflect(engine::TypeBuilder<LevelLoader>& t) {
    t.Field("_loadingPanelTemplate", &LevelLoader::_loadingPanelTemplate)
        .Method("LoadLevel", &LevelLoader::LoadLevel)
        .Method("LoadNextLevel", &LevelLoader::LoadNextLevel)
        .Method("LoadPrevLevel", &LevelLoader::LoadPrevLevel);
}

LevelLoader* LevelLoader::Instance() {
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<LevelLoader>());
    return g_instance.Get();
}

void LevelLoader::OnDestroyed() {
    if (g_instance == this) g_instance.Reset();
}

void LevelLoader::LoadLevel(int levelIndex) {
    EventManager::Trigger(Events::UnPauseGame);
    StartLoad(levelIndex);
}

void LevelLoader::LoadNextLevel() {
    EventManager::Trigger(Events::UnPauseGame);
    int target = engine::Scenes::ActiveScene().buildIndex + 1;
    // Wraps round the build list: with 8 scenes, going on from index 7 gives 8, which becomes 0.
    if (target > engine::Scenes::SceneCount() - 1) target = 0;
    StartLoad(target);
}

void LevelLoader::LoadPrevLevel() {
    EventManager::Trigger(Events::UnPauseGame);
    int target = engine::Scenes::ActiveScene().buildIndex - 1;
    if (target < 0) target = engine::Scenes::SceneCount() - 1;
    StartLoad(target);
}

void LevelLoader::StartLoad(int levelIndex) {
    if (_loading) {
        engine::Log::Info("a scene is already loading; the request for build index " + std::to_string(levelIndex) + " is ignored",
                          Object().Name());
        return;
    }
    StartRoutine(LoadingRoutine(levelIndex));
}

engine::Routine LevelLoader::LoadingRoutine(int levelIndex) {
    _loading = true;
    // The destructor clears the flag however the routine ends, so an early exit cannot block later
    // loads.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_loading};

    // The panel is made on the first load as a child of this object and reused while it exists.
    if (!_loadingPanel && _loadingPanelTemplate) {
        engine::SceneObject* panel = engine::Instantiate(*_loadingPanelTemplate, &Object());
        _loadingPanel.Reset(panel->GetComponentInChildren<LoadingPanel>(true));
    }
    if (LoadingPanel* p = _loadingPanel.Get()) p->Show();
    // Leaving the old scene first lets the collections below release its assets before the target
    // is loaded.
    engine::Scenes::Load(transitionLevel);
    co_await engine::WaitSeconds(TRANSITION_WAIT);

    engine::Assets::CollectGarbage();
    co_await engine::WaitSeconds(RELEASE_WAIT);

    engine::Assets::CollectGarbage();
    std::shared_ptr<engine::AsyncLoad> load = engine::Scenes::LoadAsync(levelIndex);
    // Holds the new scene back until the bar has been shown full.
    load->SetAllowSceneActivation(false);
    for (;;) {
        float p = load->Progress();
        // A failed load skips the full bar but still reaches the code below, which hides the
        // panel.
        if (load->Failed()) break;
        // Progress of 0.9 counts as loaded while activation is held back; lower values, such as
        // 0.45, update the bar and wait a frame.
        if (p < 0.9f) {
            if (LoadingPanel* panel = _loadingPanel.Get()) panel->UpdateProgress(p);
            co_await engine::NextFrame();
            continue;
        }
        if (LoadingPanel* panel = _loadingPanel.Get()) panel->FinishLoading();
        co_await engine::WaitSeconds(FULL_BAR_WAIT);
        break;
    }
    engine::Assets::CollectGarbage();
    load->SetAllowSceneActivation(true);
    if (LoadingPanel* panel = _loadingPanel.Get()) panel->Hide();
}

}  // namespace game
