#pragma once
// The parent of a scene's panels: shows exactly one panel at a time and picks the panel a
// game-level scene starts with.
#include <functional>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FadeFromBlack;

class PanelsManager : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PanelsManager>& t);
    static PanelsManager* Instance();

    void ShowPanel(Panels panel);
    void HideAllPanel();
    void Initialize();
    void FadeToBlack(std::function<void()> onFadeComplete, float fadeTime);
    void EnablePlayerInput();

    const std::vector<Panel*>& AllPanels() const { return _panels; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    // Bound from content: the identifier arrives by its number.
    void ShowPanelByIndex(int panel) { ShowPanel(static_cast<Panels>(panel)); }

    engine::Ref<FadeFromBlack> _screenFade;
    std::vector<Panel*> _panels;
    bool _isInitialized = false;
};

}  // namespace game
