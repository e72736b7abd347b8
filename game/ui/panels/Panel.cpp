/*
 * Gives the game's screens their shared behaviour: showing and hiding, choosing the first selected
 * widget and freeing the cursor. Selection follows the input device: keyboard and controller need
 * a selected widget to start from, while a switch to the mouse clears it. Selection is tried on
 * enable and again from Show or the first frame, when the widgets are ready. Derived panels steer
 * this through FirstSelectedUi and UpdateCursor, and must call the base versions of the steps they
 * override.
 */
#include "game/ui/panels/Panel.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputManager.h"

namespace game {

// Pairs each panel value with its text name; a value added to the enum needs a pair here before it
// can be found by name.
void RegisterPanelsEnum() {
    engine::RegisterEnum<Panels>({{"MainMenu", Panels::MainMenu},
                                  {"LanguageSelection", Panels::LanguageSelection},
                                  {"Credits", Panels::Credits},
                                  {"Options", Panels::Options},
                                  {"PauseMenu", Panels::PauseMenu},
                                  {"WinScreen", Panels::WinScreen},
                                  {"LoseScreen", Panels::LoseScreen},
                                  {"IngameUi", Panels::IngameUi},
                                  {"Levels", Panels::Levels},
                                  {"QuestCharacterDialog", Panels::QuestCharacterDialog},
                                  {"TitleScreenPanel", Panels::TitleScreenPanel},
                                  {"StoryPanel", Panels::StoryPanel},
                                  {"LoadingPanel", Panels::LoadingPanel},
                                  {"HowToPlay", Panels::HowToPlay}});
}

void Panel::Reflect(engine::TypeBuilder<Panel>& t) {
    RegisterPanelsEnum();
    t.Field("_firstSelectedUi", &Panel::_firstSelectedUi)
        .Field("_panelName", &Panel::_panelName)
        .Method("Show", &Panel::Show)
        .Method("Hide", &Panel::Hide)
        .Method("SelectFirstElement", &Panel::SelectFirstElement);
}

void Panel::Show() {
    Object().SetActive(true);
    // The enable step runs before the widgets below the panel are active, when they cannot take
    // the selection yet: now the whole screen is up.
    SelectForDevice();
    // Left until the widgets are active, because the base rule looks for one that can be pressed.
    UpdateCursor();
}

void Panel::Hide() { Object().SetActive(false); }

// When there is no first widget the current selection is left as it is, not cleared.
void Panel::SelectFirstElement() {
    if (engine::Selectable* first = FirstSelectedUi()) engine::UiSystem::Get().SetSelected(first);
}

// The subscription lasts until OnDestroyed and not just while the panel is shown, so
// OnControllerChnaged has to test for that itself.
void Panel::OnWake() { InputManager::ControllerChanged().AddListener(this, &Panel::OnControllerChnaged); }

// Must mirror OnWake: a listener left behind would call into a destroyed panel.
void Panel::OnDestroyed() { InputManager::ControllerChanged().RemoveListener(this, &Panel::OnControllerChnaged); }

void Panel::OnEnabled() {
    // Stamped before anything else so that ShownThisFrame holds for the rest of this frame.
    _shownFrame = engine::Time::FrameCount();
    SelectForDevice();
}

// Lets a panel ignore input that belongs to the screen before it, as InGameUiPanel does in its
// frame step.
bool Panel::ShownThisFrame() const { return _shownFrame == engine::Time::FrameCount(); }

// Panels that start active with their scene: their widgets are up by the first frame.
void Panel::OnFirstFrame() {
    SelectForDevice();
    UpdateCursor();
}

// One widget that can be interacted with is enough; a screen whose widgets are all disabled counts
// as having none.
bool Panel::HasWidgetsToPress() const {
    for (engine::Selectable* s : Object().GetComponentsInChildren<engine::Selectable>())
        if (s->IsInteractable()) return true;
    return false;
}

// Only ever frees the cursor. A screen with nothing to press leaves it in the state it was in.
void Panel::UpdateCursor() {
    if (!HasWidgetsToPress()) return;
    if (InputManager* im = InputManager::Instance()) im->SetCursor(true);
}

// Does nothing for other devices, so showing a panel while the mouse is in use neither selects a
// widget nor clears the selection.
void Panel::SelectForDevice() {
    auto module = InputManager::CurrentActiveControlModule();
    if (module == InputManager::LastActiveControlModule::Controller || module == InputManager::LastActiveControlModule::Keyboard)
        SelectFirstElement();
}

void Panel::OnControllerChnaged() {
    // Without this test, a hidden panel would take the selection away from the one on screen.
    if (!IsPanelShown()) return;
    auto module = InputManager::CurrentActiveControlModule();
    if (module == InputManager::LastActiveControlModule::Mouse) {
        engine::UiSystem::Get().SetSelected(nullptr);
    } else {
        SelectFirstElement();
    }
}

}  // namespace game
