/*
 * Follows one health component through its events and redraws a fill, a colour and a number from
 * it. Each of the four events ends in Refresh, which works out the fraction and the rounded
 * number; damage alone also starts the flash timer. OnFrame does no more than run that timer down
 * and recolour the fill. Follow and Unfollow must name the same listeners, or a destroyed bar
 * would stay subscribed.
 */
#include "game/ui/panels/PlayerHealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/gameplay/PlayerCharacter.h"
#include "packages/character/CharacterHealth.h"
#include "packages/richtext/RichText.h"

namespace game {

void PlayerHealthBar::Reflect(engine::TypeBuilder<PlayerHealthBar>& t) {
    t.Field("_fill", &PlayerHealthBar::_fill)
        .Field("_fillImage", &PlayerHealthBar::_fillImage)
        .Field("_valueText", &PlayerHealthBar::_valueText)
        .Field("_healthyColor", &PlayerHealthBar::_healthyColor)
        .Field("_lowColor", &PlayerHealthBar::_lowColor)
        .Field("_hitColor", &PlayerHealthBar::_hitColor)
        .Field("_lowFraction", &PlayerHealthBar::_lowFraction)
        .Field("_hitFlashSeconds", &PlayerHealthBar::_hitFlashSeconds)
        .Method("Refresh", &PlayerHealthBar::Refresh);
}

void PlayerHealthBar::OnFirstFrame() {
    PlayerCharacter* player = PlayerCharacter::Instance();
    character::CharacterHealth* health = player ? player->Object().GetComponent<character::CharacterHealth>() : nullptr;
    if (!health) {
        Object().SetActive(false);
        return;
    }
    Follow(health);
}

void PlayerHealthBar::OnDestroyed() { Unfollow(); }

void PlayerHealthBar::Follow(character::CharacterHealth* health) {
    // Dropping the old subscriptions first keeps a second call from leaving the bar listening to
    // two components, or to one twice.
    Unfollow();
    _health.Reset(health);
    health->onDamage.AddListener(this, &PlayerHealthBar::OnDamage);
    health->onHeal.AddListener(this, &PlayerHealthBar::OnHeal);
    health->onRespawn.AddListener(this, &PlayerHealthBar::Refresh);
    health->onDeath.AddListener(this, &PlayerHealthBar::OnDeath);
    Refresh();
}

void PlayerHealthBar::Unfollow() {
    character::CharacterHealth* health = _health.Get();
    if (!health) return;
    health->onDamage.RemoveListener(this, &PlayerHealthBar::OnDamage);
    health->onHeal.RemoveListener(this, &PlayerHealthBar::OnHeal);
    health->onRespawn.RemoveListener(this, &PlayerHealthBar::Refresh);
    health->onDeath.RemoveListener(this, &PlayerHealthBar::OnDeath);
    _health.Reset();
}

void PlayerHealthBar::OnDamage(float, engine::Vector3, engine::Vector3, engine::SceneObject*) {
    // Set before Refresh, because FillColor reads it there. A hit during a flash starts the flash
    // over at full length.
    _flashLeft = _hitFlashSeconds;
    Refresh();
}

void PlayerHealthBar::OnHeal(float) { Refresh(); }

void PlayerHealthBar::OnDeath(engine::Vector3, engine::Vector3, engine::SceneObject*) { Refresh(); }

void PlayerHealthBar::Refresh() {
    const character::CharacterHealth* health = _health.Get();
    if (!health) return;
    const float max = health->MaxValue();
    // A maximum of zero or less gives an empty bar instead of a division by zero. Health of 30 out
    // of 120 gives 0.25, which is under the default _lowFraction of 0.3 and so takes the low
    // colour.
    _shownFraction = max > 0.0f ? std::clamp(health->Value() / max, 0.0f, 1.0f) : 0.0f;
    if (engine::RectLayout* fill = _fill.Get()) fill->anchorMax.x = _shownFraction;
    if (engine::Image* image = _fillImage.Get()) image->color = FillColor();
    // A sliver of health still reads as 1, never as a dead 0.
    const float value = std::max(0.0f, health->Value());
    // Rounds to the nearest whole number: 41.6 shows 42, 0.2 would round to 0 and is lifted to 1.
    const int shown = value > 0.0f ? std::max(1, static_cast<int>(std::lround(value))) : 0;
    // _shownValue starts at -1, which the line above cannot produce, so the first Refresh writes
    // the text.
    if (shown != _shownValue) {
        _shownValue = shown;
        if (richtext::RichText* text = _valueText.Get()) text->SetText(std::to_string(shown));
    }
}

engine::Color PlayerHealthBar::FillColor() const {
    const engine::Color base = _shownFraction <= _lowFraction ? _lowColor : _healthyColor;
    if (_flashLeft <= 0.0f || _hitFlashSeconds <= 0.0f) return base;
    // The hit colour fades out evenly: with a flash of 0.25 seconds and 0.1 left, the mix is 0.4
    // hit colour and 0.6 base.
    return engine::Color::Lerp(base, _hitColor, _flashLeft / _hitFlashSeconds);
}

void PlayerHealthBar::OnFrame() {
    if (_flashLeft <= 0.0f) return;
    // Stopping at exactly zero makes the last step paint the plain base colour; from the next
    // frame the return above skips the work.
    _flashLeft = std::max(0.0f, _flashLeft - engine::Time::UnscaledDeltaTime());
    if (engine::Image* image = _fillImage.Get()) image->color = FillColor();
}

}  // namespace game
