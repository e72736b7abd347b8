#pragma once
// The title screen's language row. Each step of the row switches the language at once, so the
// title screen re-localizes while the player browses. Confirming (SaveCurerentLanguage, from the
// title screen's start) begins closing the title screen: 0.1 s of game time later the language
// shown is stored under "Language" and the main menu comes up. The title screen closes once per
// life of the row; further confirmations during the delay or after it do nothing.
//
// The row is a button per language: a click picks that language, and the menus' left and right
// actions step to the other one. The button of the current language wears `_currentSprite` and
// `_currentColor`, the other `_otherSprite` and `_otherColor`, whoever changed the language (an
// empty sprite leaves the button's own). A clicked button does not keep the selection: the keys
// that start the game (Return, Space) would otherwise click it again instead.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
class Texture;
}  // namespace engine

namespace game {

class LanguageSwitchButton : public engine::Behaviour {
public:
    static constexpr float CLOSE_DELAY = 0.1f;

    static void Reflect(engine::TypeBuilder<LanguageSwitchButton>& t);

    // The row's value: 0 is English, any other value Arabic.
    void OnLanguageChanged(int newValue);
    void SaveCurerentLanguage();
    void CloseTitleScreen();
    // One step along the row: with two languages, to the other one.
    void StepLanguage();

    // The player stepped the row since the title screen came up.
    bool LanguageChanged() const { return _languageChanged; }
    bool IsClosing() const { return _isClosing; }

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void EnglishClicked() { Clicked(_englishButton.Get(), 0); }
    void ArabicClicked() { Clicked(_arabicButton.Get(), 1); }
    void Clicked(engine::Button* button, int value);
    void MarkCurrentLanguage();

    engine::Ref<engine::Button> _englishButton;
    engine::Ref<engine::Button> _arabicButton;
    std::shared_ptr<engine::Texture> _currentSprite;
    std::shared_ptr<engine::Texture> _otherSprite;
    engine::Color _currentColor = engine::Color::White();
    engine::Color _otherColor{1.0f, 1.0f, 1.0f, 0.7f};
    bool _isClosing = false;
    bool _languageChanged = false;
};

}  // namespace game
