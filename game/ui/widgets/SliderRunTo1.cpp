#include "game/ui/widgets/SliderRunTo1.h"

#include "engine/content/Reflection.h"
#include "engine/ui/Slider.h"

namespace game {

void SliderRunTo1::Reflect(engine::TypeBuilder<SliderRunTo1>& t) {
    t.Method("UpdateProgress", &SliderRunTo1::UpdateProgress).Method("FinishLoading", &SliderRunTo1::FinishLoading);
}

void SliderRunTo1::OnFirstFrame() { slider.Reset(Object().GetComponent<engine::Slider>()); }

// An event may arrive before the first frame (a load that reports at once): look the slider up then.
engine::Slider* SliderRunTo1::Bar() {
    if (!slider) slider.Reset(Object().GetComponent<engine::Slider>());
    return slider.Get();
}

void SliderRunTo1::UpdateProgress(float progress) {
    if (engine::Slider* s = Bar()) s->SetValue(progress);
}

void SliderRunTo1::FinishLoading() {
    if (engine::Slider* s = Bar()) s->SetValue(1.0f);
}

}  // namespace game
