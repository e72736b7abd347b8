#pragma once
// Plays animation clips on its object, one at a time.
//
// Playback time advances by the scaled frame time times `speed` on every frame (after the
// first-frame hooks, with the other behaviours' frame hooks). A negative speed plays
// backwards: Play() starts at the clip's end and a Once clip stops at 0. Once clips stop at
// their end and keep the last pose; Loop and PingPong run until stopped. `wrapMode` Default
// takes each clip's own mode.
//
// With playAutomatically the default clip (`clip`, else the first of `clips`) starts on the
// first frame and whenever the player is enabled again while stopped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class ClipPlayer : public Behaviour {
public:
    static void Reflect(TypeBuilder<ClipPlayer>& t);

    std::shared_ptr<AnimationClip> clip;                // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;  // others, played by name
    bool playAutomatically = true;
    float speed = 1.0f;
    AnimationWrap wrapMode = AnimationWrap::Default;
    // Play time in seconds: may run past the length for Loop and PingPong.
    float time = 0.0f;

    // Starts the default clip from its start (its end for negative speed). False without one.
    bool Play();
    // Starts the clip of that name (the default clip or one of `clips`); false, with a
    // warning, when there is none.
    bool Play(std::string_view name);
    bool Play(const std::shared_ptr<AnimationClip>& clipToPlay);
    // For designer-bound calls ("Play", "PlayClip" with the clip's name).
    void PlayDefault() { Play(); }
    void PlayClip(const std::string& name) { Play(std::string_view(name)); }
    // Stops and rewinds; the pose stays where it is.
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view name) const;

    const std::shared_ptr<AnimationClip>& CurrentClip() const { return _current; }
    std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;
    // Poses the objects for the current clip at `time`, playing or not.
    void Sample();
    // Resolves clip paths again, after objects under this one were added, renamed or moved.
    void Rebind() { _bindings.clear(); }

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    AnimationWrap EffectiveWrap() const;
    ClipSampler& SamplerFor(const std::shared_ptr<AnimationClip>& c);

    struct Binding {
        std::shared_ptr<AnimationClip> clip;
        ClipSampler sampler;
    };
    std::shared_ptr<AnimationClip> _current;
    std::vector<Binding> _bindings;
    bool _playing = false;
    bool _started = false;
};

}  // namespace engine
