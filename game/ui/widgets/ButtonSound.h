#pragma once
// A button's sounds: its click clip on click, and the hover sound when a pointer moves onto it or
// it gains the UI selection, so pad and keyboard navigation sound like mouse hovering.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
class Button;
}  // namespace engine

namespace game {

class ButtonSound : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ButtonSound>& t);

    void OnButtonClicked();
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnSelected() override;

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<engine::Button> _button;
    std::shared_ptr<engine::AudioClip> _buttonSound;
};

// Plays `clip` as a flat interface sound at full volume; nothing without a sound manager.
void PlayInterfaceClip(const std::shared_ptr<engine::AudioClip>& clip);
void PlayHoverSound();

}  // namespace game
