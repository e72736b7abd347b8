/*
 * Drives one slider from two sources: progress reported through UpdateProgress, and a slow creep
 * stepped by OnFrame. The slider itself holds the displayed value, while the creep keeps its own
 * count in time. Show starts a run and FinishLoading ends it, clearing the count.
 */
#include "game/core/LoadingPanel.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Slider.h"

namespace game {

void LoadingPanel::Reflect(engine::TypeBuilder<LoadingPanel>& t) {
    t.Inherit<Panel>()
        .Field("_progressSlider", &LoadingPanel::_progressSlider)
        .Field("time", &LoadingPanel::time)
        .Field("_loading", &LoadingPanel::_loading)
        .Field("_randomTimer", &LoadingPanel::_randomTimer)
        .Field("_randomTime", &LoadingPanel::_randomTime);
}

void LoadingPanel::SetBar(float value) {
    if (engine::Slider* s = _progressSlider.Get()) s->SetValue(value);
}

float LoadingPanel::BarValue() const {
    engine::Slider* s = _progressSlider.Get();
    return s ? s->Value() : 0.0f;
}

void LoadingPanel::Show() {
    Panel::Show();
    _loading = true;
    SetBar(0.0f);
}

void LoadingPanel::Hide() { Panel::Hide(); }

// Compared with what the slider shows now: at 0.4 a report of 0.3 is dropped, and 0.5 is taken.
void LoadingPanel::UpdateProgress(float value) {
    if (value > BarValue()) SetBar(value);
}

void LoadingPanel::FinishLoading() {
    time = 0.0f;
    _loading = false;
    SetBar(1.0f);
}

void LoadingPanel::OnFrame() {
    if (!_loading) return;
    // The frame that fills the timer only stores its time; the step comes on the frame after.
    // Waits average 1.25 s, so the creep alone needs about two minutes for its 100 steps.
    if (_randomTimer < _randomTime) {
        _randomTimer += engine::Time::DeltaTime();
        return;
    }
    _randomTimer = 0.0f;
    _randomTime = engine::Random::Range(0.5f, 2.0f);
    time += 0.01f;
    SetBar(std::clamp(time, 0.0f, 1.0f));
}

}  // namespace game
