#include "game/GameTypes.h"

#include "engine/content/EngineTypes.h"
#include "engine/content/Reflection.h"
#include "game/core/CreditsRoll.h"
#include "game/core/DeathScreenPanel.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"
#include "game/core/LoadingPanel.h"
#include "game/core/ManagersLoader.h"
#include "game/core/ShowDeathScreen.h"
#include "game/core/StartupTypes.h"
#include "game/core/VictorySceneCreditsRoll.h"
#include "game/core/WinScreenPanel.h"
#include "game/environment/EnvironmentTypes.h"
#include "game/gameplay/CharacterHealthPointer.h"
#include "game/gameplay/CombatTypes.h"
#include "game/gameplay/HeadquartersTypes.h"
#include "game/gameplay/LevelEndVolume.h"
#include "game/gameplay/LevelPortal.h"
#include "game/gameplay/PlayerCharacter.h"
#include "game/gameplay/PlayerKillVolume.h"
#include "game/gameplay/PortalsManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/gameplay/Robot.h"
#include "game/input/InputTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/settings/MusicLoader.h"
#include "game/settings/SettingsTypes.h"
#include "game/settings/SoundManager.h"
#include "game/ui/panels/FadeFromBlack.h"
#include "game/ui/panels/GoToNextScene.h"
#include "game/ui/panels/InGameUiPanel.h"
#include "game/ui/panels/MainMenuPanel.h"
#include "game/ui/panels/Panel.h"
#include "game/ui/panels/PanelTypes.h"
#include "game/ui/panels/PanelsManager.h"
#include "game/ui/panels/PauseGameButton.h"
#include "game/ui/panels/PauseMenuHandler.h"
#include "game/ui/panels/PausePanel.h"
#include "packages/PackageTypes.h"

namespace game {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    packages::RegisterPackageTypes();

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
    // input devices and the presentation that follows them
    RegisterInputTypes();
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
    // localized texts and fonts
    RegisterLocalizationTypes();
    // environment props, showcase scenes, hovercraft and compass pointers
    RegisterEnvironmentTypes();
    // start-up screens, the title screen and the language choice
    RegisterStartupTypes();
    // the settings record, menu widgets and the options screen
    RegisterSettingsTypes();
    // the main menu's pages, the level list, the debug scene buttons and the HUD's pieces
    RegisterPanelTypes();
    // the headquarters and the hub: story text, quest line, quest dialog, boarding, markers
    RegisterHeadquartersTypes();
    // robots that fight and are cured, the laser's beams, AI scheduling and patrols
    RegisterCombatTypes();
}

}  // namespace game
