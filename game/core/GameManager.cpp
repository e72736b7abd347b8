/*
 * Holds the player's place in the level list and turns menu, button and quest signals into scene
 * changes. Most operations first set the time scale to 1 and then go through RequestLoad to
 * LevelLoader, which works with build indices; LoadLevel translates a list position into one.
 * OnWake restores saved progress, and RegisterLevelCompleted moves it forward and stores it.
 */
#include "game/core/GameManager.h"

#include "engine/content/Asset.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <algorithm>
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Textures.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LevelLoader.h"
#include "game/GameOptions.h"
#include "game/gameplay/QuestManager.h"
#include "game/input/InputManager.h"
#include "game/settings/SoundManager.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {
namespace {
engine::Ref<GameManager> g_instance;
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("_debugBuild", &GameManager::_debugBuild)
        .Field("_enableEndLevelVolumes", &GameManager::_enableEndLevelVolumes)
        .Field("_mobileLowRenderAsset", &GameManager::_mobileLowRenderAsset)
        .Field("_gameSetup", &GameManager::_gameSetup)
        .Field("_currentLevel", &GameManager::_currentLevel)
        .Field("_currentSavedLevel", &GameManager::_currentSavedLevel)
        .Field("_isInMenu", &GameManager::_isInMenu)
        .Method("StartGame", &GameManager::StartGame)
        .Method("ContinueGame", &GameManager::ContinueGame)
        .Method("LoadLevel", &GameManager::LoadLevel)
        .Method("LoadHubLevel", &GameManager::LoadHubLevel)
        .Method("RestartLevel", &GameManager::RestartLevel)
        .Method("LoadMainMenuScene", &GameManager::LoadMainMenuScene)
        .Method("LoadGameWonScene", &GameManager::LoadGameWonScene)
        .Method("RegisterLevelCompleted", &GameManager::RegisterLevelCompleted)
        .Method("IncreamentCurrentLevel", &GameManager::IncreamentCurrentLevel)
        .Method("DisablePlayerInput", &GameManager::DisablePlayerInput)
        .Method("EnablePlayerInput", &GameManager::EnablePlayerInput);
}

GameManager* GameManager::Instance() {
    // Before OnWake has registered the manager, or after it is destroyed, the reference is empty
    // and the world is searched. The result can still be null, so callers check it.
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<GameManager>());
    return g_instance.Get();
}

bool GameManager::DebugBuild() {
    GameManager* gm = Instance();
    return gm && gm->_debugBuild;
}

bool GameManager::EnableEndLevelVolumes() {
    GameManager* gm = Instance();
    return gm && gm->_enableEndLevelVolumes;
}

const std::string& GameManager::GetCurrent() { return currentName; }
void GameManager::SetCurrent(const std::string& newCurrentName) { currentName = newCurrentName; }

// Either source is enough: the flag lets a menu count as such in a scene with another name.
bool GameManager::IsInMenu() const { return engine::Scenes::ActiveScene().name == "MainMenu" || _isInMenu; }

int GameManager::LevelCount() const { return _gameSetup ? static_cast<int>(_gameSetup->GameLevels().size()) : 0; }

// A debug build reports the last level as reached, 4 with five levels, or -1 with an empty list.
// ContinueGame reads the stored field directly and does not see this value.
int GameManager::CurrentSavedLevel() const { return _debugBuild ? LevelCount() - 1 : _currentSavedLevel; }

void GameManager::OnWake() {
    g_instance.Reset(this);
    if (Options().debug) _debugBuild = true;
    engine::Platform::LowMemory().AddListener(this, &GameManager::OnLowMemory);
    engine::Textures::SetGlobalMipmapLimit(1);
    if (_mobileLowRenderAsset) engine::RenderPipeline::SetActive(_mobileLowRenderAsset);
    if (engine::Preferences::HasKey(LEVEL_PROGRESS_SAVE_TAG)) {
        int saved = engine::Preferences::GetInt(LEVEL_PROGRESS_SAVE_TAG, 0);
        // A stored value that names no level (edited or damaged) is brought back into the list.
        const int last = std::max(0, LevelCount() - 1);
        // With three levels the valid range is 0 to 2, so a stored 7 becomes 2 and -1 becomes 0.
        // Without a level list the only accepted value is 0. The correction is kept in memory and
        // not written back here.
        if (saved < 0 || saved > last) {
            engine::Log::Warning("stored level progress " + std::to_string(saved) + " is outside the level list; using " +
                                     std::to_string(std::clamp(saved, 0, last)),
                                 Object().Name());
            saved = std::clamp(saved, 0, last);
        }
        _currentLevel = saved;
        _currentSavedLevel = saved;
    }
}

void GameManager::OnDestroyed() {
    engine::Platform::LowMemory().RemoveListener(this, &GameManager::OnLowMemory);
    // Clears the shared reference only if it still points here, so a manager that woke later stays
    // registered.
    if (g_instance == this) g_instance.Reset();
}

void GameManager::OnFirstFrame() {
    // This link is what turns the last cure of a level into its completion.
    if (QuestManager* quests = QuestManager::Instance()) quests->OnAllCuredEvent().AddListener(this, &GameManager::RegisterLevelCompleted);
}

void GameManager::OnLowMemory() { engine::Assets::CollectGarbage(); }

void GameManager::RequestLoad(int buildIndex) {
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(buildIndex);
}

void GameManager::StartGame() {
    engine::Time::SetTimeScale(1.0f);
    // A new game begins in the headquarters scene with the list position at the first level. Saved
    // progress is left as it is.
    _currentLevel = 0;
    RequestLoad(CITY_HQ_LEVEL_INDEX);
}

void GameManager::ContinueGame() {
    engine::Time::SetTimeScale(1.0f);
    // Past the last level (the debug unlock sets it there) there is no level of that index:
    // continue with the last one.
    int level = _currentSavedLevel;
    if (LevelCount() > 0 && level >= LevelCount()) level = LevelCount() - 1;
    _currentLevel = level;
    LoadLevel(_currentLevel);
}

void GameManager::LoadLevel(int index) {
    _currentLevel = index;
    engine::Time::SetTimeScale(1.0f);
    // The index is a position in the list, not a build index. If the first entry has
    // levelBuildIndex 6, LoadLevel(0) requests scene 6. Without a setup, or outside the list,
    // nothing is requested.
    if (!_gameSetup || index < 0 || index >= LevelCount()) return;
    RequestLoad(_gameSetup->GameLevels()[static_cast<size_t>(index)].levelBuildIndex);
}

void GameManager::LoadHubLevel() {
    engine::Time::SetTimeScale(1.0f);
    RequestLoad(CITY_HUB_LEVEL_INDEX);
}

void GameManager::RestartLevel() {
    engine::Time::SetTimeScale(1.0f);
    // Reloads whichever scene is active, so this also works in the hub, and the list position does
    // not change.
    RequestLoad(engine::Scenes::ActiveScene().buildIndex);
}

void GameManager::LoadMainMenuScene() {
    engine::Time::SetTimeScale(1.0f);
    if (SoundManager* sound = SoundManager::Instance()) sound->UnMuteInGameAudio();
    RequestLoad(MAINMENU_LEVEL_INDEX);
}

void GameManager::LoadGameWonScene() {
    engine::Time::SetTimeScale(1.0f);
    if (SoundManager* sound = SoundManager::Instance()) sound->UnMuteInGameAudio();
    engine::Scenes::Load("GameWonScene");
}

void GameManager::RegisterLevelCompleted() {
    // With five levels, finishing level 4 gives next = 5, which is past the end: the game is won
    // and no progress is written. Finishing level 1 gives 2 and goes on to the win screen.
    const int next = _currentLevel + 1;
    if (next >= LevelCount()) {
        LoadGameWonScene();
        return;
    }
    // Progress only moves up. Replaying level 1 with 3 already saved leaves the 3 in place.
    if (_currentSavedLevel < next) {
        _currentSavedLevel = next;
        engine::Preferences::SetInt(LEVEL_PROGRESS_SAVE_TAG, next);
        engine::Preferences::Save();
    }
    // Very nearly stops the game behind the win screen, though scaled time still advances a
    // little. The panel's buttons set it back to 1.
    engine::Time::SetTimeScale(PAUSED_TIME_SCALE);
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::WinScreen);
    if (InputManager* input = InputManager::Instance()) input->SetCursor(true);
}

void GameManager::OnFrame() {
    if (!_debugBuild) return;
    // Unlocks everything by going one past the last index; ContinueGame brings that back into
    // range. It is not saved, and while it holds, RegisterLevelCompleted finds no higher value to
    // store.
    if (engine::InputDevices::GetKeyDown(engine::Key::F7)) _currentSavedLevel = LevelCount();
    if (engine::InputDevices::GetKeyDown(engine::Key::F6)) ToggleAllCanvases();
}

void GameManager::ToggleAllCanvases() {
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>()) {
        engine::CanvasGroup* group = canvas->Object().GetComponent<engine::CanvasGroup>();
        if (!group) group = canvas->Object().AddComponent<engine::CanvasGroup>();
        // Only an alpha of exactly 1 is hidden. Any other value, such as a half-faded 0.5, goes to
        // fully visible, so the next press hides it.
        group->alpha = group->alpha == 1.0f ? 0.0f : 1.0f;
    }
}

}  // namespace game
