#pragma once
// A debug button of the menus: steps to the next or previous scene of the build list, skips the
// level being played, or opens a scene by name (the showcase scenes). Outside debug mode it
// removes its own object as soon as it wakes, so players never see it.
//
// SkipLevel acts as the way out of the scene would: from "HQ" to the hub, from the hub into the
// current level (as its open portal does), and in a level as if it were won.
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class SceneNavButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SceneNavButton>& t);

    void LoadNextLevel();
    void LoadPrevLevel();
    void SkipLevel();
    // Through the level loader; a name the build list does not have is logged and loads nothing.
    void LoadScene(const std::string& sceneName);

protected:
    void OnWake() override;
};

}  // namespace game
