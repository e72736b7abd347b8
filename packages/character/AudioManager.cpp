/*
 * Plays one-shot sounds through a pool of audio sources that grows on demand. PlayAtPosition takes
 * an idle source or a new one from FreeSource, sets it up and starts it. The pool holds only
 * references, so sources destroyed elsewhere drop out.
 */
#include "packages/character/AudioManager.h"

#include "engine/scene/SceneObject.h"

namespace character {

AudioManager& AudioManager::Instance() {
    // The initialiser runs once, so the manager is registered with the world a single time.
    static AudioManager* manager = [] {
        auto* m = new AudioManager();
        engine::World::Get().AddSystem(m);
        return m;
    }();
    return *manager;
}

engine::AudioSource* AudioManager::FreeSource() {
    // Dead references go first, because the loop below uses each pointer unchecked.
    std::erase_if(_sources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    for (const auto& ref : _sources) {
        engine::AudioSource* s = ref.Get();
        // Nothing marks a source as taken until Play(), so two calls without a Play() between them
        // can return the same one.
        if (!s->IsPlaying() && s->Object().ActiveInHierarchy()) return s;
    }
    // The host lives across scene loads, so a sound started just before a load plays out.
    if (!_host) {
        engine::SceneObject* host = engine::SceneObject::Create("Audio Manager");
        engine::KeepAcrossLoads(host);
        _host.Reset(host);
    }
    engine::SceneObject* o = engine::SceneObject::Create("Pooled Audio Source", _host.Get());
    auto* source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    _sources.emplace_back(source);
    return source;
}

engine::AudioSource* AudioManager::PlayAtPosition(const std::shared_ptr<engine::AudioClip>& clip, const engine::Vector3& position,
                                                  const std::string& mixerGroupName, float volume) {
    if (!clip) return nullptr;
    AudioManager& self = Instance();
    engine::AudioSource* source = self.FreeSource();
    source->GetTransform().SetPosition(position);
    // Each setting is written again, since a reused source still carries those of its last sound:
    // one last played at volume 0.3 would otherwise stay quiet.
    source->clip = clip;
    source->volume = volume;
    source->loop = false;
    source->spatialBlend = self._spatialBlend;
    source->outputGroup = mixerGroupName.empty() ? self._defaultGroup : mixerGroupName;
    source->Play();
    return source;
}

size_t AudioManager::SourceCount() const {
    size_t n = 0;
    // Counts live references only: five entries with two destroyed give 3.
    for (const auto& s : _sources) n += s ? 1 : 0;
    return n;
}

// Forgets the pool and host but keeps the default group; the next sound builds a new host.
void AudioManager::OnWorldReset() {
    _sources.clear();
    _host.Reset();
}

}  // namespace character
