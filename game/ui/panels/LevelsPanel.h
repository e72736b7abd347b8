#pragma once
// The level list (panel Levels): one button per level of the game setup, made once when the list
// first wakes, in level order under `_levelsButtonsParent`. Levels 0 to the game manager's
// CurrentSavedLevel can be played; the others show as not available. Availability is applied
// again every time the list is shown (after the panel's own enable step, which may select the
// first button). The buttons are named "Level 1", "Level 2", ... in level order.
//
// The buttons are placed in rows of `_buttonsPerRow`, centred in their parent, `_buttonSpacing`
// apart (canvas units, centre to centre). In a right-to-left language the first level sits at the
// right end of its row, where such a reader starts.
//
// An empty game setup makes an empty list: nothing is selected and the back button still works.
#include <memory>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Template;
}  // namespace engine

namespace game {

class GameSetup;
class LevelButton;

class LevelsPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<LevelsPanel>& t);

    // The first level button, or nothing when the game setup has no level.
    engine::Selectable* FirstSelectedUi() const override;
    void UpdateLevelsState();

    const std::vector<engine::Ref<LevelButton>>& LevelButtons() const { return levelButtons; }

protected:
    void OnWake() override;
    void OnEnabled() override;

private:
    void PlaceButtons();

    std::shared_ptr<engine::Template> _levelButtonTemplate;
    engine::Ref<engine::SceneObject> _levelsButtonsParent;
    std::shared_ptr<GameSetup> _gameSetup;
    int _buttonsPerRow = 5;
    engine::Vector2 _buttonSpacing{220.0f, 220.0f};
    std::vector<engine::Ref<LevelButton>> levelButtons;
};

}  // namespace game
