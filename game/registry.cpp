/*
 * Registers the component types under the names content uses, and holds the start options for the
 * rest of the game. RegisterTypes fills the engine's type registry once. SetGameOptions stores a
 * copy of the options, which Options hands out and BeforeFirstScene applies. The options therefore
 * have to be set before BeforeFirstScene runs, since it reads the language and the touch switch
 * only at that moment.
 */
#include "game/registry.h"

#include "engine/content/EngineTypes.h"
#include "engine/content/Reflection.h"
#include "game/core/EndScreens.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"
#include "game/core/ManagersLoader.h"
#include "game/gameplay/LevelExits.h"
#include "game/gameplay/QuestManager.h"
#include "game/input/InputManager.h"
#include "game/localization/LocalizationTypes.h"
#include "game/settings/SettingsTypes.h"
#include "game/settings/SoundManager.h"
#include "game/ui/panels/FadeFromBlack.h"
#include "game/ui/panels/Panel.h"
#include "game/ui/panels/PanelsManager.h"
#include "game/ui/panels/PauseMenuHandler.h"
#include "game/ui/panels/MainMenuPanel.h"
#include "packages/PackageTypes.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/character/TouchPointers.h"
#include "engine/input/Platform.h"

namespace game {

void RegisterTypes() {
    // Set before the registrations start, so a second call returns at once and no type is
    // registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    packages::RegisterPackageTypes();

    // Each string below is the type's name as content writes it; changing one cuts off content
    // that still uses the old name.
    auto& r = engine::TypeRegistry::Get();
    // core
    r.Register<GameManager>("GameManager");
    r.Register<ManagersLoader>("ManagersLoader");
    r.Register<LevelLoader>("LevelLoader");
    // panels
    r.Register<Panel>("Panel");
    r.Register<PanelsManager>("PanelsManager");
    r.Register<FadeFromBlack>("FadeFromBlack");
    r.Register<LoadingPanel>("LoadingPanel");
    r.Register<PauseMenuHandler>("PauseMenuHandler");
    r.Register<PausePanel>("PausePanel");
    r.Register<PauseGameButton>("PauseGameButton");
    r.Register<InGameUiPanel>("InGameUiPanel");
    r.Register<GoToNextScene>("GoToNextScene");
    r.Register<MainMenuPanel>("MainMenuPanel");
    // input
    r.Register<InputManager>("InputManager");
    // settings
    r.Register<SoundManager>("SoundManager");
    r.Register<MusicLoader>("MusicLoader");
    // gameplay
    r.Register<QuestManager>("QuestManager");
    r.Register<Robot>("Robot");
    r.Register<CharacterHealthPointer>("CharacterHealthPointer");
    r.Register<PlayerCharacter>("PlayerCharacter");
    r.Register<LevelPortal>("LevelPortal");
    r.Register<PortalsManager>("PortalsManager");
    r.Register<LevelEndVolume>("LevelEndVolume");
    r.Register<PlayerKillVolume>("PlayerKillVolume");
    // end screens
    r.Register<WinScreenPanel>("WinScreenPanel");
    r.Register<DeathScreenPanel>("DeathScreenPanel");
    r.Register<ShowDeathScreen>("ShowDeathScreen");
    r.Register<CreditsRoll>("CreditsRoll");
    r.Register<VictorySceneCreditsRoll>("VictorySceneCreditsRoll");
    RegisterLocalizationTypes();
    RegisterSettingsTypes();
}

}  // namespace game

namespace game {

namespace {
GameOptions g_options;
}

void SetGameOptions(const GameOptions& options) { g_options = options; }
const GameOptions& Options() { return g_options; }

void BeforeFirstScene() {
    localization::LocalizationManager::Initialize();
    // After Initialize, so that a language given at start overrides whatever was selected there;
    // an empty one leaves that selection alone.
    if (!g_options.language.empty()) localization::LocalizationManager::SetCurrentLanguage(g_options.language);
    // Either source is enough, the option or the platform's own touch emulation; with neither,
    // mouse emulation is explicitly set to off.
    character::TouchPointers::SetMouseEmulation(g_options.touch || engine::Platform::TouchEmulation());
}

}  // namespace game
