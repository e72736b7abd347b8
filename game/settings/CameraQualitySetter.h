#pragma once
// On a scene's camera: gives it the player's shadow and post-processing switches before its first
// frame, and afterwards whenever the options screen changes them.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Camera;
}  // namespace engine

namespace game {

class CameraQualitySetter : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CameraQualitySetter>& t);
    static CameraQualitySetter* Instance();

    void UpdateEnableShadows(bool enabled);
    void UpdateEnablePostProcessing(bool enabled);

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Camera> _camera;  // empty: the camera on the same object
};

}  // namespace game
