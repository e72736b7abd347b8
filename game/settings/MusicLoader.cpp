/*
 * Lets content set the _levelMusic clip that the sound manager plays for a scene.
 */
#include "game/settings/MusicLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflection.h"

namespace game {

void MusicLoader::Reflect(engine::TypeBuilder<MusicLoader>& t) { t.Field("_levelMusic", &MusicLoader::_levelMusic); }

}  // namespace game
