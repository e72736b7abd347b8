#pragma once
// A prompt whose wording depends on the device family: the localize component's term becomes
// controllerTerm while a gamepad is in hand, otherwise keyboardTerm, or TouchTerm (where one is
// given) for a touch player.
//
// It follows UiLayoutChange from the time it wakes until it is destroyed, also while hidden, and
// it applies the current device each time it is enabled: a prompt that comes up in a scene
// loaded long after the device was detected (the notification was raised back then) shows the
// wording of the device in hand, not whatever term the scene gave it. Switches between keyboard
// and mouse raise no UiLayoutChange and change no wording.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace localization {
class Localize;
}

namespace game {

class ControllerDependantText : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ControllerDependantText>& t);

    void ControllerChange();

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    const std::string& ChosenTerm() const;

    engine::Ref<localization::Localize> text;
    std::string controllerTerm;
    std::string keyboardTerm;
    std::string TouchTerm;
};

}  // namespace game
