#include "game/gameplay/DamageFeedback.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "packages/character/AudioManager.h"
#include "packages/character/CharacterHealth.h"

namespace game {

void DamageFeedback::Reflect(engine::TypeBuilder<DamageFeedback>& t) {
    t.Field("_hitClip", &DamageFeedback::_hitClip)
        .Field("_deathClip", &DamageFeedback::_deathClip)
        .Field("_flashRenderer", &DamageFeedback::_flashRenderer)
        .Field("_flashColor", &DamageFeedback::_flashColor)
        .Field("_flashSeconds", &DamageFeedback::_flashSeconds);
}

void DamageFeedback::OnWake() {
    _health.Reset(Object().GetComponent<character::CharacterHealth>());
    if (character::CharacterHealth* health = _health.Get()) {
        health->onDamage.AddListener(this, &DamageFeedback::OnDamage);
        health->onDeath.AddListener(this, &DamageFeedback::OnDeath);
    }
}

void DamageFeedback::OnDestroyed() {
    if (character::CharacterHealth* health = _health.Get()) {
        health->onDamage.RemoveListener(this, &DamageFeedback::OnDamage);
        health->onDeath.RemoveListener(this, &DamageFeedback::OnDeath);
    }
}

void DamageFeedback::OnDamage(float, engine::Vector3 position, engine::Vector3, engine::SceneObject*) {
    if (_hitClip) character::AudioManager::PlayAtPosition(_hitClip, position);
    engine::MeshRenderer* renderer = _flashRenderer.Get();
    if (!renderer || _flashSeconds <= 0.0f) return;
    std::shared_ptr<engine::Material> material = renderer->Material();
    if (_flashed.lock() != material) {
        _hadEmission = material->HasProperty(EMISSION);
        _emissionBefore = material->GetColor(EMISSION);
        _flashed = material;
    }
    material->SetColor(EMISSION, _flashColor);
    _flashLeft = _flashSeconds;
}

void DamageFeedback::OnDeath(engine::Vector3 position, engine::Vector3, engine::SceneObject*) {
    if (_deathClip) character::AudioManager::PlayAtPosition(_deathClip, position);
}

void DamageFeedback::OnFrame() {
    if (_flashLeft <= 0.0f) return;
    _flashLeft -= engine::Time::DeltaTime();
    if (_flashLeft <= 0.0f) EndFlash();
}

void DamageFeedback::EndFlash() {
    _flashLeft = 0.0f;
    std::shared_ptr<engine::Material> flashed = _flashed.lock();
    engine::MeshRenderer* renderer = _flashRenderer.Get();
    // Only the copy that glows is put back: a material that took its place stays as it is.
    if (!flashed || !renderer || renderer->SharedMaterial() != flashed) return;
    flashed->SetColor(EMISSION, _hadEmission ? _emissionBefore : engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace game
