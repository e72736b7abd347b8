/*
 * Turns the health's damage and death events into sounds and a timed glow. A hit lights the
 * renderers, starts the countdown and wakes the frame hook; the hook counts down and has the old
 * emission put back. The list of flashed renderers carries what was found from the first hit to
 * the end of the glow.
 */
#include "game/gameplay/DamageFeedback.h"

#include <algorithm>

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
    // Kept so that OnDestroyed unsubscribes from the same health; the listeners are bound to this
    // object and must not outlive it.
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
    engine::SceneObject* body = _flashRenderer.Get();
    // A flash time of zero or less turns off the glow but not the hit sound.
    if (!body || _flashSeconds <= 0.0f) return;
    for (engine::MeshRenderer* renderer : body->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // Material gives the renderer's own copy; setting the colour on the shared asset would
        // light everything that uses it.
        std::shared_ptr<engine::Material> material = renderer->Material();
        auto known = std::find_if(_flashed.begin(), _flashed.end(), [&](const Flashed& f) { return f.renderer.Get() == renderer; });
        if (known == _flashed.end()) known = _flashed.insert(_flashed.end(), Flashed{});
        // Emission is recorded only for a copy not seen before. A second hit during a white glow
        // over black would otherwise record white as the colour to restore. A fresh entry holds an
        // empty weak pointer, so it takes this branch too.
        if (known->material.lock() != material) {
            known->renderer.Reset(renderer);
            known->hadEmission = material->HasProperty(EMISSION);
            known->emissionBefore = material->GetColor(EMISSION);
            known->material = material;
        }
        material->SetColor(EMISSION, _flashColor);
    }
    // A hit during the glow restarts the countdown instead of adding to it: with 0.12 seconds, a
    // hit 0.05 seconds in ends the glow at about 0.17.
    _flashLeft = _flashSeconds;
    ResumeFrameHook();
}

void DamageFeedback::OnDeath(engine::Vector3 position, engine::Vector3, engine::SceneObject*) {
    if (_deathClip) character::AudioManager::PlayAtPosition(_deathClip, position);
}

void DamageFeedback::OnFrame() {
    if (_flashLeft <= 0.0f) {
        PauseFrameHook();  // until the next flash: a crowd of unhurt robots costs no visits
        return;
    }
    _flashLeft -= engine::Time::DeltaTime();
    if (_flashLeft <= 0.0f) EndFlash();
}

void DamageFeedback::EndFlash() {
    _flashLeft = 0.0f;
    // Only the copies that glow are put back: a material that took their place stays as it is.
    for (const Flashed& f : _flashed) {
        std::shared_ptr<engine::Material> flashed = f.material.lock();
        engine::MeshRenderer* renderer = f.renderer.Get();
        if (!flashed || !renderer || renderer->SharedMaterial() != flashed) continue;
        flashed->SetColor(EMISSION, f.hadEmission ? f.emissionBefore : engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

}  // namespace game
