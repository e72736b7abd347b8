/*
 * Runs a looping clock over a curve and writes the curve's value as the label's alpha, on top of
 * the colour captured at wake.
 */
#include "game/ui/widgets/FlashingText.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "packages/richtext/RichText.h"

namespace game {

void FlashingText::Reflect(engine::TypeBuilder<FlashingText>& t) {
    t.Field("text", &FlashingText::text).Field("curve", &FlashingText::curve).Field("speed", &FlashingText::speed);
}

void FlashingText::OnWake() {
    if (!text) text.Reset(Object().GetComponent<richtext::RichText>());
    if (const richtext::RichText* label = text.Get()) _tempColor = label->color;
    if (curve.KeyCount() == 0) engine::Log::Warning("flashing text has no curve keys; its text stays as it is", Object().Path());
}

void FlashingText::OnFrame() {
    richtext::RichText* label = text.Get();
    if (!label || curve.KeyCount() == 0) return;
    _t += speed * engine::Time::DeltaTime();
    // The overshoot is dropped: with a last key at 1.0, a clock of 1.02 restarts at 0, not 0.02.
    if (_t > curve.LastKeyTime()) _t = 0.0f;
    _tempColor.a = curve.Evaluate(_t);
    // Writes all channels, so a colour set elsewhere after wake lasts only until the next frame.
    label->color = _tempColor;
}

}  // namespace game
