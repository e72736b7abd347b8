/*
 * Switches a scene between its panels by hiding every one in the list and then showing those whose
 * identifier matches. The list is gathered once, on waking or at the first ShowPanel, whichever
 * comes first, so a caller need not wait for the manager to wake. Callers get the manager through
 * Instance, which searches the scene when no reference is held.
 */
#include "game/ui/panels/PanelsManager.h"

#include "engine/content/Reflection.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"
#include "game/ui/panels/FadeFromBlack.h"

namespace game {
namespace {
engine::Ref<PanelsManager> g_instance;

bool IsGameLevelForPanels(const std::string& scene) {
    return scene != "Logo" && scene != "TarnSplash" && scene != "MainMenu" && scene != "GameWonScene";
}
}  // namespace

void PanelsManager::Reflect(engine::TypeBuilder<PanelsManager>& t) {
    t.Field("_screenFade", &PanelsManager::_screenFade)
        .Method("ShowPanel", &PanelsManager::ShowPanelByIndex)
        .Method("HideAllPanel", &PanelsManager::HideAllPanel)
        .Method("EnablePlayerInput", &PanelsManager::EnablePlayerInput);
}

PanelsManager* PanelsManager::Instance() {
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<PanelsManager>());
    return g_instance.Get();
}

void PanelsManager::OnWake() { Initialize(); }

void PanelsManager::OnDestroyed() {
    // A manager that is not the one held leaves the reference alone.
    if (g_instance == this) g_instance.Reset();
}

void PanelsManager::Initialize() {
    if (_isInitialized) return;
    // Set before the work below because ShowPanel calls back into Initialize; set after it, the
    // two would call each other without end in a game level.
    _isInitialized = true;
    _panels = Object().GetComponentsInChildren<Panel>(true);
    const std::string& scene = engine::Scenes::ActiveScene().name;
    if (IsGameLevelForPanels(scene)) ShowPanel(scene == "HQ" ? Panels::StoryPanel : Panels::IngameUi);
}

void PanelsManager::ShowPanel(Panels panel) {
    Initialize();
    HideAllPanel();
    for (Panel* p : _panels)
        if (p->PanelName() == panel) p->Show();
}

void PanelsManager::HideAllPanel() {
    for (Panel* p : _panels) p->Hide();
}

void PanelsManager::FadeToBlack(std::function<void()> onFadeComplete, float fadeTime) {
    if (FadeFromBlack* fade = _screenFade.Get()) {
        fade->FadeToBlack(std::move(onFadeComplete), fadeTime);
    } else if (onFadeComplete) {
        onFadeComplete();  // no fade in this scene: go on at once
    }
}

void PanelsManager::EnablePlayerInput() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->SetIsInMenu(false);
        gm->EnablePlayerInput();
    }
    if (InputManager* im = InputManager::Instance()) im->SetCursor(false);
}

}  // namespace game
