/*
 * Leads back to the main menu or the pause panel through PanelsManager, from a direct call or from
 * a key polled each frame. OnEnabled notes the frame number and OnFrame compares against it before
 * reading input.
 */
#include "game/ui/panels/BackToMainMenuButton.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/scene/Scenes.h"
#include "game/input/InputManager.h"
#include "game/ui/panels/PanelsManager.h"
#include "game/ui/widgets/ButtonSound.h"
#include "packages/inputmap/Actions.h"

namespace game {

void BackToMainMenuButton::Reflect(engine::TypeBuilder<BackToMainMenuButton>& t) {
    t.Field("_backSound", &BackToMainMenuButton::_backSound).Method("BackToMainMenu", &BackToMainMenuButton::BackToMainMenu);
}

void BackToMainMenuButton::BackToMainMenu() {
    PanelsManager* panels = PanelsManager::Instance();
    if (!panels) return;
    PlayInterfaceClip(_backSound);
    panels->ShowPanel(engine::Scenes::ActiveScene().name == "MainMenu" ? Panels::MainMenu : Panels::PauseMenu);
}

void BackToMainMenuButton::OnEnabled() { _enabledFrame = engine::Time::FrameCount(); }

void BackToMainMenuButton::OnFrame() {
    // Enabled in frame 100, the button ignores keys for the rest of that frame and reads them from
    // frame 101 on.
    if (_enabledFrame == engine::Time::FrameCount()) return;
    if (engine::InputDevices::GetKeyDown(engine::Key::Escape) || InputManager::Input().GetButtonDown(inputmap::Actions::Cancel))
        BackToMainMenu();
}

}  // namespace game
