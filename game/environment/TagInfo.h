#pragma once
// The parts of one floating asset tag, as its template builds them: the text meshes that
// TagsMain fills, the compass needle that points at the model, the note placed at the model and
// the two rings shown around it.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace richtext {
class TextMesh3D;
}

namespace game {

class TagInfo : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TagInfo>& t);

    engine::Ref<richtext::TextMesh3D> AssetName;
    engine::Ref<richtext::TextMesh3D> PrefabName;
    engine::Ref<richtext::TextMesh3D> Location;
    engine::Ref<richtext::TextMesh3D> LOD0;
    engine::Ref<richtext::TextMesh3D> LOD1;
    engine::Ref<richtext::TextMesh3D> LOD2;
    engine::Ref<richtext::TextMesh3D> MainMapSize;
    engine::Ref<richtext::TextMesh3D> SecondMapSize;
    engine::Ref<richtext::TextMesh3D> Number;
    engine::Ref<richtext::TextMesh3D> Comments;
    engine::Ref<engine::SceneObject> CompassRotator;
    engine::Ref<engine::SceneObject> CompassTargetTag;
    engine::Ref<engine::SceneObject> CircleLod0;
    engine::Ref<engine::SceneObject> CircleLod1;
};

}  // namespace game
