#pragma once
// The loading screen's panel, shown and hidden by the level loader itself (no panels manager
// holds it). Its bar takes the load's real progress, never lowering it, and meanwhile creeps up
// by 0.01 at random intervals of 0.5 to 2 s, so a long transition wait does not look frozen. The
// creep sets the bar to its own value even when progress has raised it higher.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Slider;
}  // namespace engine

namespace game {

class LoadingPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<LoadingPanel>& t);

    void Show() override;
    void Hide() override;
    void UpdateProgress(float value);
    // Stops the creep and fills the bar; the next load creeps from 0 again.
    void FinishLoading();
    float BarValue() const;

protected:
    void OnFrame() override;

private:
    void SetBar(float value);

    engine::Ref<engine::Slider> _progressSlider;
    float time = 0.0f;  // the creep's value
    bool _loading = true;
    float _randomTimer = 0.0f;
    float _randomTime = 0.5f;
};

}  // namespace game
