#pragma once
// A debug button that shows or hides the frame-rate overlay (its frame-rate and memory counters).
// Outside debug builds it removes its own object when it wakes; in a debug build it flips the
// overlay once then (making one if there is none yet; the overlay lives for the run).
#include <memory>

#include "engine/content/Template.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ToggleFpsButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ToggleFpsButton>& t);

    void ToggleFpsCounter();

protected:
    void OnWake() override;

private:
    std::shared_ptr<engine::Template> _fpsCounterTemplate;
};

}  // namespace game
