/*
 * Plays one clip at a time on the object the player is attached to. The Play overloads end in the
 * one that takes a clip, which sets the current clip and start time and poses at once; after that
 * OnFrame moves the time on and calls Sample. Sample wraps the time and hands it to a sampler that
 * is kept per clip, so a clip is bound to the object once until Rebind drops the samplers.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void ClipPlayer::Reflect(TypeBuilder<ClipPlayer>& t) {
    t.Field("clip", &ClipPlayer::clip)
        .Field("clips", &ClipPlayer::clips)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Field("speed", &ClipPlayer::speed)
        .Field("wrapMode", &ClipPlayer::wrapMode)
        .Method("Play", &ClipPlayer::PlayDefault)
        .Method("PlayClip", &ClipPlayer::PlayClip)
        .Method("Stop", &ClipPlayer::Stop);
}

// The default clip wins over the list, and among equal names the first in the list wins. Empty
// slots are skipped.
std::shared_ptr<AnimationClip> ClipPlayer::FindClip(std::string_view name) const {
    if (clip && clip->Name() == name) return clip;
    for (const auto& c : clips)
        if (c && c->Name() == name) return c;
    return nullptr;
}

bool ClipPlayer::Play() {
    if (clip) return Play(clip);
    for (const auto& c : clips)
        if (c) return Play(c);
    return false;
}

bool ClipPlayer::Play(std::string_view name) {
    std::shared_ptr<AnimationClip> found = FindClip(name);
    if (!found) {
        Log::Warning("no animation clip named \"" + std::string(name) + "\"", IsAttached() ? Object().Path() : std::string());
        return false;
    }
    return Play(found);
}

// Playing the current clip again restarts it. Sampling here shows the first pose without waiting
// for the next OnFrame.
bool ClipPlayer::Play(const std::shared_ptr<AnimationClip>& clipToPlay) {
    if (!clipToPlay) return false;
    _current = clipToPlay;
    _playing = true;
    time = speed < 0.0f ? clipToPlay->Length() : 0.0f;
    Sample();
    return true;
}

void ClipPlayer::Stop() {
    _playing = false;
    time = 0.0f;
}

bool ClipPlayer::IsPlaying(std::string_view name) const { return _playing && _current && _current->Name() == name; }

// The player's own mode comes first, then the clip's; if both are Default, the result is Once.
AnimationWrap ClipPlayer::EffectiveWrap() const {
    AnimationWrap wrap = wrapMode == AnimationWrap::Default && _current ? _current->WrapMode() : wrapMode;
    return wrap == AnimationWrap::Default ? AnimationWrap::Once : wrap;
}

// The reference lasts until another clip is added or Rebind is called, as both change the vector.
// Building a sampler needs Object(), so Sample checks IsAttached first.
ClipSampler& ClipPlayer::SamplerFor(const std::shared_ptr<AnimationClip>& c) {
    for (Binding& b : _bindings)
        if (b.clip == c) return b.sampler;
    _bindings.push_back(Binding{c, ClipSampler(*c, Object())});
    return _bindings.back().sampler;
}

void ClipPlayer::Sample() {
    if (!_current || !IsAttached()) return;
    SamplerFor(_current).Apply(AnimationClip::WrapTime(time, _current->Length(), EffectiveWrap()));
}

void ClipPlayer::OnEnabled() {
    // Before the first frame this does nothing and leaves the start to OnFirstFrame. A clip that
    // is already playing is not restarted.
    if (_started && playAutomatically && !_playing) Play();
}

void ClipPlayer::OnFirstFrame() {
    _started = true;
    if (playAutomatically && !_playing) Play();
}

void ClipPlayer::OnFrame() {
    if (!_playing || !_current) return;
    time += engine::Time::DeltaTime() * speed;
    // The time is clamped before the final Sample: with length 2, a step from 1.99 to 2.01 is set
    // back to 2, and that pose is still applied in the frame that ends playback.
    if (EffectiveWrap() == AnimationWrap::Once) {
        const float length = _current->Length();
        if (speed >= 0.0f && time >= length) {
            time = length;
            _playing = false;
        } else if (speed < 0.0f && time <= 0.0f) {
            time = 0.0f;
            _playing = false;
        }
    }
    Sample();
}

}  // namespace engine
