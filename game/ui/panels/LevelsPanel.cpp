/*
 * Builds a grid of level buttons from the game setup and keeps their lock state in step with the
 * saved progress. OnWake makes the buttons once; each enable then places them again and reapplies
 * the state. The position of a button in `levelButtons` is its level index, and locking, numbering
 * and placing all rely on that order.
 */
#include "game/ui/panels/LevelsPanel.h"

#include <algorithm>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/scene/World.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetup.h"
#include "game/ui/panels/LevelButton.h"
#include "packages/localization/LocalizationManager.h"

namespace game {

void LevelsPanel::Reflect(engine::TypeBuilder<LevelsPanel>& t) {
    t.Inherit<Panel>()
        .Field("_levelButtonTemplate", &LevelsPanel::_levelButtonTemplate)
        .Field("_levelsButtonsParent", &LevelsPanel::_levelsButtonsParent)
        .Field("_gameSetup", &LevelsPanel::_gameSetup)
        .Field("_buttonsPerRow", &LevelsPanel::_buttonsPerRow)
        .Field("_buttonSpacing", &LevelsPanel::_buttonSpacing)
        .Method("UpdateLevelsState", &LevelsPanel::UpdateLevelsState);
}

// PlaceButtons may put this button at either end of its row, but it stays the first level in both
// reading directions.
engine::Selectable* LevelsPanel::FirstSelectedUi() const {
    if (levelButtons.empty()) return nullptr;
    LevelButton* first = levelButtons.front().Get();
    return first ? first->Button() : nullptr;
}

void LevelsPanel::OnWake() {
    Panel::OnWake();
    engine::SceneObject* parent = _levelsButtonsParent.Get();
    // Without a parent set in content, the buttons go directly under the panel.
    if (!parent) parent = &Object();
    if (_gameSetup && _levelButtonTemplate) {
        const std::vector<LevelDefinition>& levels = _gameSetup->GameLevels();
        for (size_t i = 0; i < levels.size(); ++i) {
            engine::SceneObject* made = engine::Instantiate(*_levelButtonTemplate, parent);
            LevelButton* button = made ? made->GetComponent<LevelButton>() : nullptr;
            if (!button) {
                engine::Log::Error("the level button template has no LevelButton on its root", Object().Path());
                if (made) engine::Destroy(made);
                // Each copy comes from the same template, so the remaining levels would fail in
                // the same way; stopping logs the error once.
                break;
            }
            // "Level 1", "Level 2", ...: one path per button for scenes and tools.
            made->SetName("Level " + std::to_string(i + 1));
            button->SetButtonDisplayedNumber(static_cast<int>(i) + 1);
            // The index counts from 0 and the shown number from 1: the third level has index 2 and
            // shows 3.
            button->SetLevelBuildIndex(static_cast<int>(i));
            button->SetLevelName(levels[i].levelName);
            levelButtons.emplace_back(button);
        }
    }
    UpdateLevelsState();
}

void LevelsPanel::OnEnabled() {
    Panel::OnEnabled();
    // Done on each enable and not just once, so that a change of language since the last time can
    // turn the rows around.
    PlaceButtons();
    UpdateLevelsState();
}

// With a saved level of 2, indices 0 to 2 are unlocked and 3 onwards locked. Without a game
// manager the saved level counts as 0, which leaves just the first level open.
void LevelsPanel::UpdateLevelsState() {
    const GameManager* gm = GameManager::Instance();
    const int saved = gm ? gm->CurrentSavedLevel() : 0;
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        LevelButton* button = levelButtons[i].Get();
        if (!button) continue;
        // The cast keeps the comparison signed; unsigned, a negative saved level would wrap to a
        // huge number and unlock the whole list.
        if (static_cast<int>(i) > saved) {
            button->SetLocked();
        } else {
            button->SetUnlocked();
        }
    }
}

// Takes 12 buttons at 5 per row as two full rows and one of 2. Each row is centred on its own
// count, so the last one sits in the middle and not at one side.
void LevelsPanel::PlaceButtons() {
    const int count = static_cast<int>(levelButtons.size());
    if (count == 0) return;
    // Guards the divisions below against a row length of zero or less.
    const int perRow = std::max(1, _buttonsPerRow);
    // Rounds up so that a part-filled row counts: (12 + 4) / 5 = 3.
    const int rows = (count + perRow - 1) / perRow;
    const bool rightToLeft = localization::LocalizationManager::IsRight2Left();
    for (int i = 0; i < count; ++i) {
        LevelButton* button = levelButtons[static_cast<size_t>(i)].Get();
        engine::RectLayout* layout = button ? button->Object().GetComponent<engine::RectLayout>() : nullptr;
        if (!layout) continue;
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        int column = i % perRow;
        // Mirrors within the buttons really in the row: in a last row of 2, columns 0 and 1 become
        // 1 and 0.
        if (rightToLeft) column = inRow - 1 - column;
        layout->anchorMin = layout->anchorMax = {0.5f, 0.5f};
        // Measures from the middle of the grid. At a spacing of 220, a row of 2 lands at x -110
        // and 110, and three rows at y -220, 0 and 220.
        layout->anchoredPosition = {(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * _buttonSpacing.x,
                                    (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * _buttonSpacing.y};
    }
}

}  // namespace game
