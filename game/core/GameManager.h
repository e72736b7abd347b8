#pragma once
// The one manager that lives for the whole run: game-wide flags, start-up render settings, the
// answer to low memory, the player's place in the level sequence and the scene-flow operations.
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/core/GameSetup.h"

namespace engine {
template <class T>
class TypeBuilder;
class RenderPipelineSettings;
}  // namespace engine

namespace game {

class GameManager : public engine::Behaviour {
public:
    static constexpr int MAINMENU_LEVEL_INDEX = 2;
    static constexpr int CITY_HQ_LEVEL_INDEX = 4;
    static constexpr int CITY_HUB_LEVEL_INDEX = 5;
    static constexpr const char* LEVEL_PROGRESS_SAVE_TAG = "LevelProgress";
    static constexpr float PAUSED_TIME_SCALE = 1e-7f;

    static void Reflect(engine::TypeBuilder<GameManager>& t);
    static GameManager* Instance();

    static bool DebugBuild();
    static bool EnableEndLevelVolumes();
    static const std::string& GetCurrent();
    static void SetCurrent(const std::string& newCurrentName);

    bool IsInMenu() const;
    void SetIsInMenu(bool value) { _isInMenu = value; }
    void DisablePlayerInput() {}
    void EnablePlayerInput() {}

    void StartGame();
    void ContinueGame();
    void LoadLevel(int index);
    void LoadHubLevel();
    void RestartLevel();
    void LoadMainMenuScene();
    void LoadGameWonScene();
    void RegisterLevelCompleted();
    void IncreamentCurrentLevel() { ++_currentLevel; }

    int CurrentLevel() const { return _currentLevel; }
    int CurrentSavedLevel() const;
    int LevelCount() const;
    const std::shared_ptr<engine::RenderPipelineSettings>& MobileLowRenderAsset() const { return _mobileLowRenderAsset; }

    // The armour model the armour showcase shows; the showcase reads and writes it directly.
    static inline std::string currentName = "Armor6";

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnLowMemory();
    void ToggleAllCanvases();
    void RequestLoad(int buildIndex);

    bool _debugBuild = false;
    bool _enableEndLevelVolumes = true;
    std::shared_ptr<engine::RenderPipelineSettings> _mobileLowRenderAsset;
    std::shared_ptr<GameSetup> _gameSetup;
    bool _isInMenu = false;
    int _currentLevel = 0;
    int _currentSavedLevel = 0;
};

}  // namespace game
