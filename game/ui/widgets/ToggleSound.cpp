/*
 * Routes a toggle's value changes and pointer entries to the interface clip and hover sound
 * players.
 */
#include "game/ui/widgets/ToggleSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflection.h"
#include "engine/ui/Toggle.h"
#include "game/ui/widgets/ButtonSound.h"

namespace game {

void ToggleSound::Reflect(engine::TypeBuilder<ToggleSound>& t) { t.Field("_buttonSound", &ToggleSound::_buttonSound); }

void ToggleSound::OnFirstFrame() {
    _toggle.Reset(Object().GetComponent<engine::Toggle>());
    // Listening starts on the first frame, so a value set before then makes no click.
    if (engine::Toggle* toggle = _toggle.Get()) toggle->onValueChanged.AddListener(this, &ToggleSound::OnToggleClicked);
}

void ToggleSound::OnToggleClicked(bool) { PlayInterfaceClip(_buttonSound); }

void ToggleSound::OnPointerEnter(const engine::PointerEvent&) { PlayHoverSound(); }

}  // namespace game
