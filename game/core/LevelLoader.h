#pragma once
// Every scene change of the flow goes through here: the small transition scene with the loading
// panel, time for the old scene's memory to go, a background load with a moving bar, the switch.
#include <memory>

#include "engine/content/Template.h"
#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/core/LoadingPanel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LevelLoader : public engine::Behaviour {
public:
    static constexpr const char* transitionLevel = "TransitionScene";
    static constexpr float TRANSITION_WAIT = 2.0f;
    static constexpr float RELEASE_WAIT = 3.0f;
    static constexpr float FULL_BAR_WAIT = 0.5f;

    static void Reflect(engine::TypeBuilder<LevelLoader>& t);
    static LevelLoader* Instance();

    void LoadLevel(int levelIndex);
    void LoadNextLevel();
    void LoadPrevLevel();

    // While a load runs, further requests are ignored (each would otherwise fight over the one
    // loading panel and scene switch).
    bool IsLoading() const { return _loading; }
    LoadingPanel* CurrentLoadingPanel() const { return _loadingPanel.Get(); }

protected:
    void OnDestroyed() override;

private:
    void StartLoad(int levelIndex);
    engine::Routine LoadingRoutine(int levelIndex);

    std::shared_ptr<engine::Template> _loadingPanelTemplate;
    engine::Ref<LoadingPanel> _loadingPanel;
    bool _loading = false;
};

}  // namespace game
