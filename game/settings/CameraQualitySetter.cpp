/*
 * Passes the shadow and post-processing switches to a camera's render flags. The camera is settled
 * on waking and the current settings are applied on the first frame; later changes arrive through
 * Instance, which finds a setter in the world and holds it for further calls.
 */
#include "game/settings/CameraQualitySetter.h"

#include "engine/content/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/settings/GameSettings.h"
#include "game/settings/OptionsMenuPanel.h"

namespace game {
namespace {
engine::Ref<CameraQualitySetter> g_instance;
}

void CameraQualitySetter::Reflect(engine::TypeBuilder<CameraQualitySetter>& t) {
    t.Field("_camera", &CameraQualitySetter::_camera)
        .Method("UpdateEnableShadows", &CameraQualitySetter::UpdateEnableShadows)
        .Method("UpdateEnablePostProcessing", &CameraQualitySetter::UpdateEnablePostProcessing);
}

CameraQualitySetter* CameraQualitySetter::Instance() {
    // Searches the world only while nothing is held, and still returns null when there is no
    // setter to find.
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<CameraQualitySetter>());
    return g_instance.Get();
}

void CameraQualitySetter::OnWake() {
    if (!_camera) _camera.Reset(Object().GetComponent<engine::Camera>());
}

void CameraQualitySetter::OnDestroyed() {
    // Clears the entry only if it is this object, so an old setter going away does not drop a
    // newer one.
    if (g_instance == this) g_instance.Reset();
}

void CameraQualitySetter::OnFirstFrame() {
    const GameSettings settings = OptionsMenuPanel::CurrentGameSettings();
    UpdateEnableShadows(settings.enableShadows);
    UpdateEnablePostProcessing(settings.enablePostProcessing);
}

void CameraQualitySetter::UpdateEnableShadows(bool enabled) {
    if (engine::Camera* camera = _camera.Get()) camera->renderShadows = enabled;
}

void CameraQualitySetter::UpdateEnablePostProcessing(bool enabled) {
    if (engine::Camera* camera = _camera.Get()) camera->renderPostProcessing = enabled;
}

}  // namespace game
