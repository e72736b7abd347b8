#pragma once
// Sounds played at a place in the world without a source object of their own: footsteps,
// shots, cures. The manager keeps a handful of audio source objects and reuses each once its
// sound has finished, so a busy fight does not create objects every frame.
//
// Every source the manager plays through goes to a mixer group: the one named in the call, or
// else the default group that the game sets once (its effects group), so one volume setting
// governs all of them.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/World.h"

namespace character {

class AudioManager final : public engine::WorldSystem {
public:
    static AudioManager& Instance();

    // Plays the clip once at `position`; an empty group name means the default group. Returns the
    // source playing it (valid until the sound ends), or null for no clip.
    static engine::AudioSource* PlayAtPosition(const std::shared_ptr<engine::AudioClip>& clip, const engine::Vector3& position,
                                               const std::string& mixerGroupName = {}, float volume = 1.0f);

    static void SetDefaultGroup(std::string groupName) { Instance()._defaultGroup = std::move(groupName); }

    // Sources made so far (playing or waiting for reuse).
    size_t SourceCount() const;

    void OnWorldReset() override;

private:
    AudioManager() = default;
    engine::AudioSource* FreeSource();

    std::vector<engine::Ref<engine::AudioSource>> _sources;
    engine::Ref<engine::SceneObject> _host;
    std::string _defaultGroup;
    float _spatialBlend = 1.0f;
};

}  // namespace character
