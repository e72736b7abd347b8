#pragma once
// The flash at a weapon's muzzle: shown for a moment by each shot, then handed back to the object
// pool (or just switched off when it was not pooled).
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class MuzzleFlash : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<MuzzleFlash>& t);

    // Seconds of scaled time the flash stays; 0 or less keeps it until hidden by code.
    float duration = 0.05f;

    // Activates the flash's object and starts its time again.
    void Show();
    void Hide();

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    float _timeLeft = 0.0f;
};

}  // namespace character
