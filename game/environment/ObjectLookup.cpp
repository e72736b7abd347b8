/*
 * Walks each root's tree depth first, testing an object before its children, and returns the first
 * exact match or null.
 */
#include "game/environment/ObjectLookup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {

engine::SceneObject* Search(engine::SceneObject& object, std::string_view name) {
    // An object being destroyed is passed over, yet its children are still searched.
    if (object.Name() == name && !object.IsDestroying()) return &object;
    for (engine::SceneObject* child : object.Children())
        if (engine::SceneObject* found = Search(*child, name)) return found;
    return nullptr;
}

}  // namespace

engine::SceneObject* FindObjectNamed(std::string_view name) {
    for (engine::SceneObject* root : engine::World::Get().Roots())
        if (engine::SceneObject* found = Search(*root, name)) return found;
    return nullptr;
}

}  // namespace game
