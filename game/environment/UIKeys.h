#pragma once
// The keyboard of the two interior demonstration scenes, "scene_lightsOn" and "scene_lightsOff":
//
//   T         switch to the other scene
//   1 - 4     colour themes 0 - 3           (lit scene)
//   5 - 7     dirt grades 1 - 3             (lit scene)
//   Z         alarm on / off: warning lights and siren, torch the other way (dark scene)
//   Escape    leave full screen
//
// Keys are read straight from the keyboard (pressed this frame). Each time a scene loads, the
// handler finds the ThemeManager among its descendants and resets the interior: theme 0, warning
// lights off, and in the dark scene the worst dirt and the torch on. Without a ThemeManager below
// it the keys do nothing (one warning says so).
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
struct SceneInfo;
}  // namespace engine

namespace game {

class ThemeManager;

class UIKeys : public engine::Behaviour {
public:
    static constexpr const char* LIGHTS_ON_SCENE = "scene_lightsOn";
    static constexpr const char* LIGHTS_OFF_SCENE = "scene_lightsOff";

    static void Reflect(engine::TypeBuilder<UIKeys>& t);

    void OnSceneLoaded(const engine::SceneInfo& scene);

protected:
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    ThemeManager* Manager();

    engine::Ref<ThemeManager> ScifiThemeManager;
    bool isSceneLightsOn = false;
    bool isAlarmOn = false;
    bool _reportedMissing = false;
};

}  // namespace game
