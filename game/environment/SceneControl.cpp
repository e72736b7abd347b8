/*
 * Runs the showcase by polling the keys and sliders once a frame and passing the results to the
 * sun, the music, the cameras and the town manager. The first frame copies the scene's light and
 * music values into the sliders; later, while the help is shown, the flow runs the other way and
 * the sliders overwrite the scene. Whether the help or the camera from above is on is read back
 * from the objects' active state, not from a flag of its own, so ShowHelp and UseCamera must keep
 * switching the very objects those tests look at.
 */
#include "game/environment/SceneControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/environment/EnvironmentText.h"
#include "game/environment/KeyCodeField.h"
#include "game/environment/TownManager.h"

namespace game {
namespace {

void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the whole object that carries the component, not just the component, so whatever else
// sits on that object goes with it.
template <class T>
void ShowOwner(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->Object().SetActive(shown);
}

}  // namespace

void SceneControl::Reflect(engine::TypeBuilder<SceneControl>& t) {
    t.Field("SunLight", &SceneControl::SunLight)
        .Field("BackgroundMusic", &SceneControl::BackgroundMusic)
        .Field("Fxs", &SceneControl::Fxs)
        .Field("EnableFx", &SceneControl::EnableFx)
        .Field("Town", &SceneControl::Town)
        .Field("PlayerCharacter", &SceneControl::PlayerCharacter)
        .Field("EnableCameraMode", &SceneControl::EnableCameraMode)
        .Field("FPSCamera", &SceneControl::FPSCamera)
        .Field("TopDownCamera", &SceneControl::TopDownCamera)
        .Field("TopDownMode", &SceneControl::TopDownMode)
        .Field("CameraSwitchKey", &SceneControl::CameraSwitchKey)
        .Field("HelpKey", &SceneControl::HelpKey)
        .Field("DecoCheap", &SceneControl::DecoCheap)
        .Field("DoorKey", &SceneControl::DoorKey)
        .Field("LocationGUI", &SceneControl::LocationGUI)
        .Field("CameraGUI", &SceneControl::CameraGUI)
        .Field("HelpText", &SceneControl::HelpText)
        .Field("VolSlider", &SceneControl::VolSlider)
        .Field("SunRotation", &SceneControl::SunRotation)
        .Field("SunIntensity", &SceneControl::SunIntensity)
        .Field("myCursor", &SceneControl::myCursor)
        .Field("hotSopot", &SceneControl::hotSopot)
        .Field("k", &SceneControl::k);
}

// Tests the whole hierarchy, so a help text under a hidden parent counts as not shown. With no
// HelpText this is false, and OnFrame then leaves the sliders unread.
bool SceneControl::HelpShown() const {
    const engine::Text* help = HelpText.Get();
    return help && help->Object().ActiveInHierarchy();
}

void SceneControl::UseCamera(bool topDown) {
    if (TownManager* town = Town.Get()) town->SetFPSMode(!topDown);
    Show(TopDownCamera.Get(), topDown);
    Show(FPSCamera.Get(), !topDown);
    if (engine::Text* label = CameraGUI.Get()) label->text = topDown ? TOP_DOWN_TEXT : HANDHELD_TEXT;
}

void SceneControl::ShowHelp(bool shown) {
    ShowOwner(HelpText, shown);
    ShowOwner(SunRotation, shown);
    ShowOwner(SunIntensity, shown);
    ShowOwner(VolSlider, shown);
}

void SceneControl::OnFirstFrame() {
    if (TownManager* town = Town.Get()) {
        town->SetPlayerCollider(PlayerCharacter.Get());
        town->SetDoorKeyCode(DoorKey);
    }
    engine::Light* sun = SunLight.Get();
    // The sun's yaw in the scene becomes the zero of the SunRotation slider, replacing any k from
    // content. With k at 30, a slider at 45 gives a yaw of 75.
    if (sun) k = sun->GetTransform().EulerAngles().y;
    if (myCursor) {
        engine::Cursor::SetImage(myCursor->Path(), engine::InputVector2{hotSopot.x, hotSopot.y});
        _cursorSet = true;
    }
    // OnFrame copies the sliders over the scene as soon as the help opens, so they must start at
    // the scene's own values or the light and the volume would jump at the first opening.
    if (engine::Slider* intensity = SunIntensity.Get(); intensity && sun) intensity->SetValue(sun->intensity);
    if (engine::Slider* volume = VolSlider.Get()) {
        if (engine::AudioSource* music = BackgroundMusic.Get()) volume->SetValue(music->volume);
    }
    // Applied even with EnableCameraMode off: that flag blocks only the switch key, not the
    // starting camera.
    UseCamera(TopDownMode);
}

// Clears the image only if this object set one and it is still the one in use, so a cursor chosen
// by other code since then is kept.
void SceneControl::OnDestroyed() {
    // The cursor is the whole game's: the showcase's arrow must not follow the player out.
    if (_cursorSet && myCursor && engine::Cursor::ImagePath() == myCursor->Path()) engine::Cursor::ClearImage();
}

void SceneControl::OnFrame() {
    engine::Light* sun = SunLight.Get();
    // None of these writes uses frame time, so the time scale of 0 under the help does not hold
    // them back.
    if (HelpShown()) {
        if (sun) {
            const engine::Vector3 angles = sun->GetTransform().EulerAngles();
            const float yaw = k + (SunRotation ? SunRotation->Value() : 0.0f);
            sun->GetTransform().SetEulerAngles(engine::Vector3(angles.x, yaw, angles.z));
            if (SunIntensity) sun->intensity = SunIntensity->Value();
        }
        if (engine::AudioSource* music = BackgroundMusic.Get(); music && VolSlider) music->volume = VolSlider->Value();
    }

    if (EnableFx.Released())
        if (engine::SceneObject* fx = Fxs.Get()) fx->SetActive(!fx->ActiveSelf());

    if (HelpKey.Released()) {
        // Read before ShowHelp changes it, because both steps below need the old state: shown
        // gives time scale 1 and hides, hidden gives 0 and shows.
        const bool shown = HelpShown();
        // The showcase stands still under its help: nothing moves while the sliders are in use.
        engine::Time::SetTimeScale(shown ? 1.0f : 0.0f);
        ShowHelp(!shown);
    }

    if (engine::Text* location = LocationGUI.Get()) {
        if (TownManager* town = Town.Get()) {
            _location.assign(town->PlayerLocation()).append(" [Floor ");
            AppendNumber(_location, static_cast<float>(town->ActualFloor()));
            _location.append("]");
            if (location->text != _location) location->text.assign(_location);
        }
    }

    if (CameraSwitchKey.Released() && EnableCameraMode) {
        // The active flag set by the last UseCamera tells which camera is in use, so the key
        // always asks for the other one.
        const engine::SceneObject* topDown = TopDownCamera.Get();
        UseCamera(!(topDown && topDown->ActiveSelf()));
    }

    if (DecoCheap.Released())
        if (TownManager* town = Town.Get()) town->SetCheapDecoration(!town->CheapDecoration());
}

}  // namespace game
