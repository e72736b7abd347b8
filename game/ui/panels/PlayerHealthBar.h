#pragma once
// The player's health on the HUD: a bar filled to health / maximum, its colour turning from
// `_healthyColor` to `_lowColor` at or below `_lowFraction`, a flash of `_hitColor` for
// `_hitFlashSeconds` on each hit, and the health as a whole number.
//
// It finds the player's character before its first frame and follows its health's notifications
// (damage, heal, respawn, death); it reads nothing per frame but the flash. A scene without a
// player hides the bar. The flash runs on unscaled time, so a hit just before a pause does not
// stay lit behind the pause panel.
#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class RectLayout;
}  // namespace engine
namespace character {
class CharacterHealth;
}
namespace richtext {
class RichText;
}

namespace game {

class PlayerHealthBar : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PlayerHealthBar>& t);

    // The health followed, null before the first frame or without a player.
    character::CharacterHealth* Health() const { return _health.Get(); }
    float ShownFraction() const { return _shownFraction; }
    // Reads the health and redraws the bar.
    void Refresh();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Follow(character::CharacterHealth* health);
    void Unfollow();
    void OnDamage(float amount, engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);
    void OnHeal(float amount);
    void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);
    engine::Color FillColor() const;

    engine::Ref<engine::RectLayout> _fill;
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<richtext::RichText> _valueText;
    engine::Color _healthyColor{0.36f, 0.86f, 0.52f, 1.0f};
    engine::Color _lowColor{0.95f, 0.30f, 0.25f, 1.0f};
    engine::Color _hitColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _lowFraction = 0.3f;
    float _hitFlashSeconds = 0.25f;

    engine::Ref<character::CharacterHealth> _health;
    float _shownFraction = 1.0f;
    float _flashLeft = 0.0f;
    int _shownValue = -1;
};

}  // namespace game
