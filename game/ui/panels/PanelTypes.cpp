/*
 * Enters seven behaviour classes in the engine's shared type registry, each under a string equal
 * to its class name. The strings are separate from the C++ identifiers, so renaming a class leaves
 * its registered name as it was until the string is changed too.
 */
#include "game/ui/panels/PanelTypes.h"

#include "engine/content/Reflection.h"
#include "game/ui/panels/BackToMainMenuButton.h"
#include "game/ui/panels/HudCompass.h"
#include "game/ui/panels/LevelButton.h"
#include "game/ui/panels/LevelsPanel.h"
#include "game/ui/panels/PlayerHealthBar.h"
#include "game/ui/panels/RightToLeftMirror.h"
#include "game/ui/panels/SceneNavButton.h"

namespace game {

void RegisterPanelTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<LevelsPanel>("LevelsPanel");
    registry.Register<LevelButton>("LevelButton");
    registry.Register<SceneNavButton>("SceneNavButton");
    registry.Register<BackToMainMenuButton>("BackToMainMenuButton");
    registry.Register<PlayerHealthBar>("PlayerHealthBar");
    registry.Register<HudCompass>("HudCompass");
    registry.Register<RightToLeftMirror>("RightToLeftMirror");
}

}  // namespace game
