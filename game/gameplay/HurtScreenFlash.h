#pragma once
// The screen's red edge when the player is hurt: an image over the whole HUD whose alpha jumps to
// _peakAlpha with each hit and fades out over _fadeSeconds of game time (a paused game holds it).
// It listens to the player character's health, found before its first frame, and never takes
// the pointer: clicks go through to the HUD below.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
}  // namespace engine
namespace character {
class CharacterHealth;
}

namespace game {

class HurtScreenFlash : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HurtScreenFlash>& t);

    float Alpha() const;

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnDamage(float amount, engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);
    void SetAlpha(float alpha);

    engine::Ref<engine::Image> _image;
    float _peakAlpha = 0.45f;
    float _fadeSeconds = 0.6f;
    float _left = 0.0f;
    engine::Ref<character::CharacterHealth> _health;
};

}  // namespace game
