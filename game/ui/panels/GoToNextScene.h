#pragma once
// A development helper: steps through the build's scenes with the digit keys 1 (next) and 2
// (previous).
#include "engine/scene/Behaviour.h"

namespace game {

class GoToNextScene : public engine::Behaviour {
protected:
    void OnFrame() override;
};

}  // namespace game
