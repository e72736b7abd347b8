#pragma once
// The town showcase's controller, driven straight from the keyboard:
//
//   HelpKey (F1)          help overlay with the sun and music sliders; the showcase stands still
//                         (time scale 0) while it is shown
//   CameraSwitchKey (F5)  handheld (first-person) camera or the camera from above
//   DecoCheap (F2)        only the current floor's decoration, or all of it
//   EnableFx              effects on or off
//   DoorKey               the key the town's doors and switches wait for
//
// It gives the town manager the player's body and the door key before its first frame, and
// writes where the player is ("Market [Floor 1]") into LocationGUI every frame.
#include <memory>
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/environment/KeyCode.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioSource;
class Collider;
class Light;
class Slider;
class Text;
class Texture;
}  // namespace engine

namespace game {

class TownManager;

class SceneControl : public engine::Behaviour {
public:
    static constexpr const char* TOP_DOWN_TEXT = "Top Down Camera";
    static constexpr const char* HANDHELD_TEXT = "Handheld Camera (FPS)";

    static void Reflect(engine::TypeBuilder<SceneControl>& t);

    bool HelpShown() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void UseCamera(bool topDown);
    void ShowHelp(bool shown);

    engine::Ref<engine::Light> SunLight;
    engine::Ref<engine::AudioSource> BackgroundMusic;
    engine::Ref<engine::SceneObject> Fxs;
    KeyCode EnableFx;
    engine::Ref<TownManager> Town;
    engine::Ref<engine::Collider> PlayerCharacter;
    bool EnableCameraMode = false;
    engine::Ref<engine::SceneObject> FPSCamera;
    engine::Ref<engine::SceneObject> TopDownCamera;
    bool TopDownMode = false;
    KeyCode CameraSwitchKey = engine::Key::F5;
    KeyCode HelpKey = engine::Key::F1;
    KeyCode DecoCheap = engine::Key::F2;
    KeyCode DoorKey;
    engine::Ref<engine::Text> LocationGUI;
    engine::Ref<engine::Text> CameraGUI;
    engine::Ref<engine::Text> HelpText;
    engine::Ref<engine::Slider> VolSlider;
    engine::Ref<engine::Slider> SunRotation;
    engine::Ref<engine::Slider> SunIntensity;
    std::shared_ptr<engine::Texture> myCursor;
    engine::Vector2 hotSopot{};
    float k = 0.0f;

    bool _cursorSet = false;
    std::string _location;  // reused: the read-out is rebuilt every frame
};

}  // namespace game
