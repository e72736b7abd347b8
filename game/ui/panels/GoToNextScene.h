#pragma once
// The development scene stepper: in debug mode the digit keys 1 (next) and 2 (previous) step
// through the build's scenes, through the level loader and its loading screen, like any other
// scene change of the flow.
//
// It sits on the persistent managers, so it serves every scene of a debug run, and it is the one
// thing that reads these keys, so one press loads once. In a normal run it removes itself when it
// wakes: 1 and 2 are item keys in play.
#include "engine/scene/Behaviour.h"

namespace game {

class GoToNextScene : public engine::Behaviour {
protected:
    void OnWake() override;
    void OnFrame() override;
};

}  // namespace game
