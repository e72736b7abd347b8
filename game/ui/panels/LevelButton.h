#pragma once
// One button of the level list, for the level at `_levelBuildIndex` of the game setup (a level
// index, not a build index: the game setup maps it to a scene).
//
// Available (SetUnlocked): the number shows, the not-available image hides, and a click plays the
// level directly (not through the hub). Not available (SetLocked): the lock image hides, the
// not-available image shows, a click does nothing and navigation skips the button.
//
// Both drop every click listener that code added before adding their own, so applying the state
// again (each time the list is shown) never stacks listeners: a click loads its level once.
// Listeners bound in content stay (the click sound, for instance).
//
// A button that becomes available again after being locked (the debug key that unlocks every
// level, while the list is up) gets back the navigation it had, so it can be reached again.
#include <memory>
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Selectable.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
class Button;
}  // namespace engine
namespace localization {
class Localize;
}
namespace richtext {
class RichText;
}

namespace game {

class LevelButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LevelButton>& t);

    engine::Button* Button();
    int LevelBuildIndex() const { return _levelBuildIndex; }
    const std::string& LevelName() const { return _levelName; }

    void OnButtonClicked();
    void SetButtonDisplayedNumber(int i);
    void SetUnlocked();
    void SetLocked();
    void SetLevelBuildIndex(int levelBuildIndex) { _levelBuildIndex = levelBuildIndex; }
    // Also shows the name on the name label, translated when the term table knows it.
    void SetLevelName(const std::string& levelName);

    // Interface sounds of its own: a listener for the click would be dropped with the others each
    // time the state is applied.
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnSelected() override;

private:
    void ClearCodeListeners();

    engine::Ref<engine::Button> _button;
    int _levelBuildIndex = 0;
    std::string _levelName;
    engine::Ref<richtext::RichText> _levelNumberText;
    engine::Ref<engine::SceneObject> _unlockedButtonGo;  // shown while the level is not available
    engine::Ref<engine::SceneObject> _lockImage;         // hidden while the level is not available
    engine::Ref<localization::Localize> _levelNameLabel; // optional: shows the level's name
    std::shared_ptr<engine::AudioClip> _clickSound;
    engine::NavigationMode _navigationWhenAvailable = engine::NavigationMode::Automatic;
    bool _lockedNavigation = false;
    bool _available = false;
};

}  // namespace game
