#pragma once
// In every scene: makes sure the persistent managers exist, whichever scene the game started in.
#include <memory>
#include <string_view>

#include "engine/content/Template.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ManagersLoader : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ManagersLoader>& t);
    // Any scene but the start-up screens, the main menu and the game-won scene.
    static bool IsGameLevel(std::string_view sceneName);

protected:
    void OnWake() override;

private:
    std::shared_ptr<engine::Template> _managersTemplate;
    bool _showFpsCounter = false;
    std::shared_ptr<engine::Template> _fpsCounterTemplate;
    std::shared_ptr<engine::Template> _pauseMenuTemplate;
    std::shared_ptr<engine::Template> _inputManagerTemplate;
};

}  // namespace game
