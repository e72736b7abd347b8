/*
 * Switches a level's button between an available and an unavailable look, and loads the level
 * through the game manager on a click. The owner sets index, number and name, then calls
 * SetUnlocked or SetLocked as often as it likes. Both go through ClearCodeListeners first, and
 * together they save and restore the button's navigation. The resulting `_available` flag decides
 * whether hovering makes a sound.
 */
#include "game/ui/panels/LevelButton.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/ui/widgets/ButtonSound.h"
#include "packages/localization/Localize.h"
#include "packages/richtext/RichText.h"

namespace game {

void LevelButton::Reflect(engine::TypeBuilder<LevelButton>& t) {
    t.Field("_button", &LevelButton::_button)
        .Field("_levelBuildIndex", &LevelButton::_levelBuildIndex)
        .Field("_levelName", &LevelButton::_levelName)
        .Field("_levelNumberText", &LevelButton::_levelNumberText)
        .Field("_unlockedButtonGo", &LevelButton::_unlockedButtonGo)
        .Field("_lockImage", &LevelButton::_lockImage)
        .Field("_levelNameLabel", &LevelButton::_levelNameLabel)
        .Field("_clickSound", &LevelButton::_clickSound)
        .Method("OnButtonClicked", &LevelButton::OnButtonClicked)
        .Method("SetUnlocked", &LevelButton::SetUnlocked)
        .Method("SetLocked", &LevelButton::SetLocked)
        .Method("SetButtonDisplayedNumber", &LevelButton::SetButtonDisplayedNumber)
        .Method("SetLevelBuildIndex", &LevelButton::SetLevelBuildIndex)
        .Method("SetLevelName", &LevelButton::SetLevelName);
}

// Looked up on first use, so callers need not wait for a wake step; an empty reference is searched
// for again on the next call.
engine::Button* LevelButton::Button() {
    if (!_button) _button.Reset(Object().GetComponent<engine::Button>());
    return _button.Get();
}

void LevelButton::OnButtonClicked() {
    PlayInterfaceClip(_clickSound);
    if (GameManager* gm = GameManager::Instance()) gm->LoadLevel(_levelBuildIndex);
}

void LevelButton::SetButtonDisplayedNumber(int i) {
    if (richtext::RichText* label = _levelNumberText.Get()) label->SetText(std::to_string(i));
}

void LevelButton::SetLevelName(const std::string& levelName) {
    _levelName = levelName;
    if (localization::Localize* label = _levelNameLabel.Get()) {
        // A name the term table does not know stays on the label as it is written.
        if (richtext::RichText* text = label->Object().GetComponent<richtext::RichText>()) text->SetText(levelName);
        // Comes after the plain text so that a translation, where there is one, replaces it and is
        // not overwritten.
        label->SetTerm(levelName);
    }
}

void LevelButton::ClearCodeListeners() {
    if (engine::Button* b = Button()) b->onClick.RemoveAllListeners();
}

// Go by the use of `_unlockedButtonGo`, not its name: it is the not-available image, so it is
// switched off here. Without a Button the images still change, but `_available` is not set.
void LevelButton::SetUnlocked() {
    engine::Button* b = Button();
    if (engine::SceneObject* notAvailable = _unlockedButtonGo.Get()) notAvailable->SetActive(false);
    if (richtext::RichText* number = _levelNumberText.Get()) number->Object().SetActive(true);
    ClearCodeListeners();
    if (!b) return;
    b->onClick.AddListener(this, &LevelButton::OnButtonClicked);
    // Restores only what SetLocked has saved. Without this test, a button that was never locked
    // would lose its own navigation to the field's initial Automatic.
    if (_lockedNavigation) {
        b->navigation = _navigationWhenAvailable;
        _lockedNavigation = false;
    }
    _available = true;
}

void LevelButton::SetLocked() {
    engine::Button* b = Button();
    if (engine::SceneObject* lock = _lockImage.Get()) lock->SetActive(false);
    if (engine::SceneObject* notAvailable = _unlockedButtonGo.Get()) notAvailable->SetActive(true);
    ClearCodeListeners();
    // Set before the button test, so hovering falls silent even when there is no Button.
    _available = false;
    if (!b) return;
    // Saves on the first lock only. A second SetLocked in a row would otherwise save None, and
    // unlocking would then leave the button out of reach of navigation.
    if (!_lockedNavigation) {
        _navigationWhenAvailable = b->navigation;
        _lockedNavigation = true;
    }
    b->navigation = engine::NavigationMode::None;
}

// Pointer and navigation arrive by separate events, so this and OnSelected apply the same rule: an
// unavailable level makes no sound.
void LevelButton::OnPointerEnter(const engine::PointerEvent&) {
    if (_available) PlayHoverSound();
}

void LevelButton::OnSelected() {
    if (_available) PlayHoverSound();
}

}  // namespace game
