#pragma once
// The shared guard against one Submit press acting twice: option rows set ButtonCooldown when
// they act on Submit, and option rows and tab bars ignore their input while it is set. This
// handler clears it once COOLING_TIME seconds of unscaled time have been added since the frame
// that noticed it, so a paused game (time scale near zero) does not stretch the guard.
//
// Only a live handler clears the flag: without one it stays set once set, and the rows and tabs
// that honour it go deaf. The persistent managers carry one for the whole run.
#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ButtonCooldownHandler : public engine::Behaviour {
public:
    static constexpr float COOLING_TIME = 0.1f;

    static void Reflect(engine::TypeBuilder<ButtonCooldownHandler>& t);
    static ButtonCooldownHandler* Instance();

    static bool ButtonCooldown() { return _buttonCooldown; }
    static void SetButtonCooldown(bool value) { _buttonCooldown = value; }

    // Runs once per frame for as long as the handler lives.
    engine::Routine HandleButtonPressCoolDown();

    bool CoolingDown() const { return _buttonCoolingDown; }

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void Step();

    static inline bool _buttonCooldown = false;
    bool _buttonCoolingDown = false;
    float _coolingTime = COOLING_TIME;
    float _coolingTimer = 0.0f;
    engine::RoutineHandle _routine;
};

}  // namespace game
