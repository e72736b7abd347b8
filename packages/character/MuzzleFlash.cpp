/*
 * Shows a flash for its duration, then hides it by returning it to the pool or switching it off.
 */
#include "packages/character/MuzzleFlash.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "packages/character/ObjectPool.h"

namespace character {

void MuzzleFlash::Reflect(engine::TypeBuilder<MuzzleFlash>& t) {
    t.Field("duration", &MuzzleFlash::duration).Method("Show", &MuzzleFlash::Show).Method("Hide", &MuzzleFlash::Hide);
}

void MuzzleFlash::Show() {
    // Without a positive duration the value is a placeholder, as OnFrame does not count it down
    // and the flash stays until Hide.
    _timeLeft = duration > 0.0f ? duration : 1.0f;
    if (!Object().ActiveSelf()) Object().SetActive(true);
}

void MuzzleFlash::Hide() {
    _timeLeft = 0.0f;
    // Only pooled objects may go back to the pool.
    if (ObjectPool::IsPooled(&Object())) {
        ObjectPool::Return(&Object());
    } else {
        Object().SetActive(false);
    }
}

void MuzzleFlash::OnEnabled() { _timeLeft = duration > 0.0f ? duration : 1.0f; }

void MuzzleFlash::OnFrame() {
    if (duration <= 0.0f) return;
    _timeLeft -= engine::Time::DeltaTime();
    if (_timeLeft <= 0.0f) Hide();
}

}  // namespace character
