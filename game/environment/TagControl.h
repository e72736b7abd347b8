#pragma once
// Brings one asset tag to life when the player walks up to it: the tag glows, plays its opening
// clip, shows its extra parts once the clip has run and turns to face the player; after the
// player leaves it waits TimeDelay seconds (fading its glow), plays its closing clip and goes
// back to rest. Walking back in while it is closing keeps it open without replaying the opening.
//
// The glow is the "_EmissionColor" of MaterialGlow2: WaitColor × WaitIntensity at rest,
// GlowColor × SelectIntensity when open, faded in and out by glowint (0 to 1). Facing keeps only
// the yaw, blended from the rest pose by glowint with SmoothFollow.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class AnimationClip;
class ClipPlayer;
class Collider;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class TagControl : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TagControl>& t);

    void OnBodyEnter(engine::Collider& other) override;
    void OnBodyExit(engine::Collider& other) override;

    bool Waiting() const { return waiting; }
    bool Ready() const { return ready; }
    float GlowLevel() const { return glowint; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SetGlow(const engine::Color& color);
    void PlayClip(const std::shared_ptr<engine::AnimationClip>& clip);
    void ShowParts(bool shown);
    void Face();
    std::string PlayerName() const;
    std::string TargetName() const;

    engine::Color GlowColor = engine::Color::White();
    engine::Color WaitColor = engine::Color::Cyan();
    float WaitIntensity = 1.0f;
    float SelectIntensity = 2.0f;
    bool GlowFadeIn = true;
    bool GlowFadeOut = true;
    bool TrackCamera = true;
    bool SmoothFollow = true;
    bool WaitStartAnim = true;
    float TimeDelay = 0.0f;
    bool CheckOnUpdate = false;
    engine::Ref<engine::ClipPlayer> TargetAnimation;
    std::shared_ptr<engine::AnimationClip> StartAnim;
    std::shared_ptr<engine::AnimationClip> EndAnim;
    engine::Ref<engine::MeshRenderer> GlowMesh1;
    engine::Ref<engine::MeshRenderer> GlowMesh2;
    std::shared_ptr<engine::Material> MaterialGlow1;
    std::shared_ptr<engine::Material> MaterialGlow2;
    engine::Ref<engine::SceneObject> EnabledParts;
    engine::Ref<engine::Collider> TargetCollider;
    engine::Ref<engine::Collider> PlayerCollider;

    float timer = 0.0f;
    float timerstart = 0.0f;
    std::shared_ptr<engine::Material> mat1;
    std::shared_ptr<engine::Material> mat2;
    bool colliding = false;
    bool waiting = false;
    bool ready = false;
    float glowint = 0.0f;
    engine::Quaternion rotor{};
    bool _closing = false;  // the closing clip has been started for this wait
};

}  // namespace game
