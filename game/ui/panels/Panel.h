#pragma once
// A screen of the UI: a behaviour on the root of the screen's widget tree, with an identifier.
// With a gamepad or keyboard a shown panel selects its first widget; with the mouse nothing is
// selected.
//
// A shown panel with widgets to press asks the input manager for the cursor, which shows it to
// keyboard and mouse players only: a mouse player can press every button on screen, while a pad
// player never sees the cursor. The HUD gives the cursor back for play. Panels that start active
// with their scene ask again before their first frame, after everything in the scene has woken
// (the character's input locks the cursor when it wakes).
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class Selectable;
}  // namespace engine

namespace game {

enum class Panels {
    MainMenu,
    LanguageSelection,
    Credits,
    Options,
    PauseMenu,
    WinScreen,
    LoseScreen,
    IngameUi,
    Levels,
    QuestCharacterDialog,
    TitleScreenPanel,
    StoryPanel,
    LoadingPanel,
    HowToPlay
};

void RegisterPanelsEnum();

class Panel : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Panel>& t);

    Panels PanelName() const { return _panelName; }
    virtual engine::Selectable* FirstSelectedUi() const { return _firstSelectedUi.Get(); }
    virtual bool IsPanelShown() const { return Object().ActiveInHierarchy(); }
    bool IsActive() const { return Object().ActiveInHierarchy(); }

    virtual void Show();
    virtual void Hide();
    void SelectFirstElement();
    virtual void OnControllerChnaged();
    // True in the frame the panel became active: the press that brought it up (Escape is both
    // pause and cancel) must not be read again by the panel itself.
    bool ShownThisFrame() const;

protected:
    // Overrides run these first.
    void OnWake() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    // Asks for the cursor, or gives it back, for the panel as it is now shown.
    virtual void UpdateCursor();

private:
    void SelectForDevice();
    bool HasWidgetsToPress() const;

    engine::Ref<engine::Selectable> _firstSelectedUi;
    Panels _panelName = Panels::MainMenu;
    long long _shownFrame = -1;
};

}  // namespace game
