#pragma once
// What a character's hits feel like, beside its health: a sound where each hit lands, a short
// glow of the body, and a sound of its own when it dies. Robots ring when the laser meets them;
// the player grunts.
//
// The glow lights every renderer on the named object and below it (a model's nodes carry their
// own), each through its own copy of its material, and puts back the emission it found; a
// material replaced meanwhile (the cured look) is left alone.
#include <memory>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
class Material;
class MeshRenderer;
}  // namespace engine
namespace character {
class CharacterHealth;
}

namespace game {

class DamageFeedback : public engine::Behaviour {
public:
    static constexpr const char* EMISSION = "_EmissionColor";

    static void Reflect(engine::TypeBuilder<DamageFeedback>& t);

    bool IsFlashing() const { return _flashLeft > 0.0f; }

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnDamage(float amount, engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);
    void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);
    void EndFlash();

    std::shared_ptr<engine::AudioClip> _hitClip;
    std::shared_ptr<engine::AudioClip> _deathClip;
    engine::Ref<engine::SceneObject> _flashRenderer;
    engine::Color _flashColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _flashSeconds = 0.12f;

    engine::Ref<character::CharacterHealth> _health;
    struct Flashed {
        engine::Ref<engine::MeshRenderer> renderer;
        std::weak_ptr<engine::Material> material;  // the copy that glows
        engine::Color emissionBefore{0.0f, 0.0f, 0.0f, 1.0f};
        bool hadEmission = false;
    };
    std::vector<Flashed> _flashed;
    float _flashLeft = 0.0f;
};

}  // namespace game
