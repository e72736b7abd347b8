/*
 * Registers the references to a tag's parts with the reflection layer under string names; the only
 * other use of these members is TagsMain, which reads them when it fills a tag.
 */
#include "game/environment/TagInfo.h"

#include "engine/content/Reflection.h"
#include "packages/richtext/TextMesh3D.h"

namespace game {

// The string is the key and the member pointer the target, so renaming a member leaves its key
// unchanged.
void TagInfo::Reflect(engine::TypeBuilder<TagInfo>& t) {
    t.Field("AssetName", &TagInfo::AssetName)
        .Field("PrefabName", &TagInfo::PrefabName)
        .Field("Location", &TagInfo::Location)
        .Field("LOD0", &TagInfo::LOD0)
        .Field("LOD1", &TagInfo::LOD1)
        .Field("LOD2", &TagInfo::LOD2)
        .Field("MainMapSize", &TagInfo::MainMapSize)
        .Field("SecondMapSize", &TagInfo::SecondMapSize)
        .Field("Number", &TagInfo::Number)
        .Field("Comments", &TagInfo::Comments)
        .Field("CompassRotator", &TagInfo::CompassRotator)
        .Field("CompassTargetTag", &TagInfo::CompassTargetTag)
        .Field("CircleLod0", &TagInfo::CircleLod0)
        .Field("CircleLod1", &TagInfo::CircleLod1);
}

}  // namespace game
