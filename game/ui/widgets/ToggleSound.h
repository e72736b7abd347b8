#pragma once
// A toggle's sounds: its click clip on every change of value (also a change made by code, such
// as stored settings being shown), and the hover sound when a pointer moves onto it. Gaining the
// UI selection plays nothing.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
class Toggle;
}  // namespace engine

namespace game {

class ToggleSound : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ToggleSound>& t);

    void OnToggleClicked(bool newValue);
    void OnPointerEnter(const engine::PointerEvent& e) override;

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<engine::Toggle> _toggle;
    std::shared_ptr<engine::AudioClip> _buttonSound;
};

}  // namespace game
