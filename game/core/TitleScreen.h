#pragma once
// The title screen that the main menu scene opens on: the game's title over the city, a prompt
// to start, and the language row. Any key, pad button, click or tap starts, except what belongs
// to the language row (its buttons, and the left and right steps); the title screen then gives
// way to the main menu. When the player changed the language here, starting confirms it through
// the row, which stores it before the main menu comes up.
//
// The prompt speaks of the device in hand: `_mobileTouchToStartTerm` ("TapToStart") on a touch
// screen (a phone or tablet, or touch play on a desktop), `_pcClickToStartTerm` ("PressToStart")
// with keyboard and mouse, and `_controllerPressToStartTerm` ("PressButtonToStart") with a pad.
// It is chosen before the first frame and again at each of the input manager's device changes,
// so it changes in the same poll that notices the player picked up another device.
#include <string>

#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class CanvasGroup;
}  // namespace engine
namespace localization {
class Localize;
}

namespace game {

class LanguageSwitchButton;

class TitleScreen : public Panel {
public:
    // One breath of the prompt, in real seconds: it keeps breathing while time is scaled down.
    static constexpr float PROMPT_PULSE_SECONDS = 2.4f;
    static constexpr float PROMPT_LOWEST_ALPHA = 0.6f;

    static void Reflect(engine::TypeBuilder<TitleScreen>& t);

    void ClosePanel();
    // The player asked to start (any key, button, click or tap).
    void PressStart();

    // The term the prompt is to show for the device in use now.
    const std::string& PromptTerm() const;

    void OnControllerChnaged() override;

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void UpdatePrompt();
    bool StartInputThisFrame() const;
    void PulsePrompt();

    std::string _mobileTouchToStartTerm = "TapToStart";
    std::string _pcClickToStartTerm = "PressToStart";
    std::string _controllerPressToStartTerm = "PressButtonToStart";
    engine::Ref<localization::Localize> _messageLocalize;
    engine::Ref<LanguageSwitchButton> _languageSwitch;
    engine::Ref<engine::CanvasGroup> _promptGroup;
    bool _started = false;
};

}  // namespace game
