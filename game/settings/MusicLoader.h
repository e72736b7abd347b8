#pragma once
// Placed in a scene that has music of its own: the sound manager finds it when the scene has
// loaded and switches to its music. Scenes without one stop the music, except the transition
// scene, which keeps the music of the scene before.
#include <memory>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
}  // namespace engine

namespace game {

class MusicLoader : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<MusicLoader>& t);
    const std::shared_ptr<engine::AudioClip>& LevelMusic() const { return _levelMusic; }

private:
    std::shared_ptr<engine::AudioClip> _levelMusic;
};

}  // namespace game
