/*
 * Turns damage events into a countdown that drives the alpha of an image. Waking hides the image,
 * the first frame subscribes to the player's health, a hit restarts the countdown, and each frame
 * turns what is left of it into alpha. With no player or no health component, nothing is
 * subscribed and the image stays clear.
 */
#include "game/gameplay/HurtScreenFlash.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/gameplay/PlayerCharacter.h"
#include "packages/character/CharacterHealth.h"

namespace game {

void HurtScreenFlash::Reflect(engine::TypeBuilder<HurtScreenFlash>& t) {
    t.Field("_image", &HurtScreenFlash::_image).Field("_peakAlpha", &HurtScreenFlash::_peakAlpha).Field("_fadeSeconds", &HurtScreenFlash::_fadeSeconds);
}

void HurtScreenFlash::OnWake() {
    if (!_image) _image.Reset(Object().GetComponent<engine::Image>());
    if (engine::Image* image = _image.Get()) image->raycastTarget = false;
    SetAlpha(0.0f);
}

void HurtScreenFlash::OnFirstFrame() {
    PlayerCharacter* player = PlayerCharacter::Instance();
    auto* health = player ? player->Object().GetComponent<character::CharacterHealth>() : nullptr;
    _health.Reset(health);
    if (health) health->onDamage.AddListener(this, &HurtScreenFlash::OnDamage);
}

void HurtScreenFlash::OnDestroyed() {
    if (character::CharacterHealth* health = _health.Get()) health->onDamage.RemoveListener(this, &HurtScreenFlash::OnDamage);
}

void HurtScreenFlash::OnDamage(float, engine::Vector3, engine::Vector3, engine::SceneObject*) {
    // The floor of 0.001 keeps _left above zero when _fadeSeconds is 0, so the next OnFrame still
    // runs and clears the flash.
    _left = std::max(_fadeSeconds, 1e-3f);
    SetAlpha(_peakAlpha);
}

void HurtScreenFlash::OnFrame() {
    if (_left <= 0.0f) return;
    _left = std::max(0.0f, _left - engine::Time::DeltaTime());
    // With the defaults, 0.3 s left of 0.6 gives 0.45 * 0.3 / 0.6 = 0.225.
    SetAlpha(_fadeSeconds > 0.0f ? _peakAlpha * _left / _fadeSeconds : 0.0f);
}

float HurtScreenFlash::Alpha() const {
    const engine::Image* image = _image.Get();
    return image ? image->color.a : 0.0f;
}

void HurtScreenFlash::SetAlpha(float alpha) {
    if (engine::Image* image = _image.Get()) image->color.a = alpha;
}

}  // namespace game
