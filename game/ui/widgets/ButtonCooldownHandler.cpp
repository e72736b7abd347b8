/*
 * Runs a loop, one step a frame, that times out a static flag which other widgets set through
 * SetButtonCooldown. The flag is shared by the whole program, while the timer and the cooling
 * state belong to the handler that runs the loop. Setting the flag again while it is cooling does
 * not restart the timer.
 */
#include "game/ui/widgets/ButtonCooldownHandler.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace game {
namespace {
engine::Ref<ButtonCooldownHandler> g_instance;
}

void ButtonCooldownHandler::Reflect(engine::TypeBuilder<ButtonCooldownHandler>& t) {
    t.Field("_coolingTime", &ButtonCooldownHandler::_coolingTime);
}

ButtonCooldownHandler* ButtonCooldownHandler::Instance() {
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<ButtonCooldownHandler>());
    return g_instance.Get();
}

void ButtonCooldownHandler::OnWake() {
    g_instance.Reset(this);
    _routine = StartRoutine(HandleButtonPressCoolDown());
}

// Routines stop with their object's deactivation: a handler on an object switched off and on
// again picks its loop up again.
void ButtonCooldownHandler::OnEnabled() {
    // The test keeps a single loop running; a second one would add the frame time twice and
    // shorten the guard.
    if (!_routine) _routine = StartRoutine(HandleButtonPressCoolDown());
}

void ButtonCooldownHandler::OnDestroyed() {
    if (g_instance == this) g_instance.Reset();
}

engine::Routine ButtonCooldownHandler::HandleButtonPressCoolDown() {
    for (;;) {
        Step();
        co_await engine::NextFrame();
    }
}

void ButtonCooldownHandler::Step() {
    if (_buttonCooldown && !_buttonCoolingDown) {
        _buttonCoolingDown = true;
        _coolingTimer = 0.0f;
    }
    if (!_buttonCoolingDown) return;
    // The step that notices the flag already adds its frame: at 0.04 seconds a frame and a limit
    // of 0.1, three steps reach 0.12 and the fourth clears the flag.
    if (_coolingTimer < _coolingTime) {
        _coolingTimer += engine::Time::UnscaledDeltaTime();
    } else {
        _coolingTimer = 0.0f;
        _buttonCooldown = false;
        _buttonCoolingDown = false;
    }
}

}  // namespace game
