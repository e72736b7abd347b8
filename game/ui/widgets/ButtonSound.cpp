/*
 * Sends clicks, pointer entry and selection on to the sound manager through two free functions
 * that other widgets can call as well. Without a manager they all stay silent.
 */
#include "game/ui/widgets/ButtonSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflection.h"
#include "engine/ui/Button.h"
#include "game/settings/SoundManager.h"

namespace game {

void PlayInterfaceClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudioClip(clip, false, sound->UiAudioMixerGroup(), 1.0f);
}

void PlayHoverSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayHoverSfx();
}

void ButtonSound::Reflect(engine::TypeBuilder<ButtonSound>& t) {
    t.Field("_buttonSound", &ButtonSound::_buttonSound).Method("OnButtonClicked", &ButtonSound::OnButtonClicked);
}

void ButtonSound::OnFirstFrame() {
    _button.Reset(Object().GetComponent<engine::Button>());
    // Attached on the first frame, so this listener misses a click raised earlier. An object
    // without a button keeps its hover sounds.
    if (engine::Button* button = _button.Get()) button->onClick.AddListener(this, &ButtonSound::OnButtonClicked);
}

void ButtonSound::OnButtonClicked() { PlayInterfaceClip(_buttonSound); }

void ButtonSound::OnPointerEnter(const engine::PointerEvent&) { PlayHoverSound(); }

void ButtonSound::OnSelected() { PlayHoverSound(); }

}  // namespace game
