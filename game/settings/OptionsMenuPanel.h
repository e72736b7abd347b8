#pragma once
// The options screen (panel Options): loads, holds and stores the player's settings.
//
// The panel's behaviour sits on an object that stays active while its screen object is switched
// on and off, so it wakes once per scene and GameSettings() is valid from then on, shown or not:
// camera quality setters and the story text read it before their first frame.
//
//   wake   read the stored record ("Settings") and push it into the widgets, which apply it
//   Show   switch the screen on, read the record again and push it in
//   Hide   (whenever another panel is shown) if the screen was on: read the widgets back into the
//          current record, store it and write it to disk; then switch the screen off
//
// A stored line that does not read is taken as the defaults, with one warning per run for that
// line; the next Hide replaces it with a valid one. No other key is touched.
//
// The screen's back button (BackToMainMenuButton) takes the player back where the screen was
// opened from, the main menu in "MainMenu" and the pause panel elsewhere, on a click, Escape or
// Cancel. Close() does the same for callers without the button.
#include <vector>

#include "engine/core/EngineObject.h"
#include "game/settings/GameSettings.h"
#include "game/settings/GameSettingsUi.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CategoryButton;

class OptionsMenuPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<OptionsMenuPanel>& t);
    static OptionsMenuPanel* Instance();
    // The player's settings now: the live screen's record, or, in a scene without the screen, the
    // stored record (the defaults when there is none or it does not read).
    static game::GameSettings CurrentGameSettings();

    // The screen selects nothing by itself; its pages do (UINavFirstSelected).
    engine::Selectable* FirstSelectedUi() const override { return nullptr; }
    bool IsPanelShown() const override;
    void Show() override;
    void Hide() override;

    void LoadSettings();
    void HideAllCategories();
    void Close();

    const game::GameSettings& GameSettings() const { return _gameSettings; }
    GameSettingsUi& SettingsUi() { return _gameSettingsUi; }
    engine::SceneObject* Screen() const { return _screenObject.Get(); }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    GameSettingsUi _gameSettingsUi;
    engine::Ref<engine::SceneObject> _screenObject;
    std::vector<engine::Ref<CategoryButton>> _categoryButtons;
    game::GameSettings _gameSettings;
};

}  // namespace game
