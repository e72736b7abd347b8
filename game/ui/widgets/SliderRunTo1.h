#pragma once
// A slider used as a progress bar: set from events (a loading step reports its progress), full at
// the end.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Slider;
}  // namespace engine

namespace game {

class SliderRunTo1 : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SliderRunTo1>& t);

    void UpdateProgress(float progress);
    void FinishLoading();

protected:
    void OnFirstFrame() override;

private:
    engine::Slider* Bar();

    engine::Ref<engine::Slider> slider;
};

}  // namespace game
