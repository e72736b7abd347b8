#pragma once
// The armour showcase's model switcher. The armour shown is named by the game manager's
// class-wide currentName (it outlives the scene, so coming back shows the last one picked);
// before the first frame the switcher shows it if the scene does not already.
//
// SelectAlien(name), bound to the showcase's buttons: another armour replaces the one shown
// (destroying "<current name>(Clone)", the engine's name for the copy); picking the armour already
// shown reloads nothing, and asks the orbit camera for a reset when the second toggle below
// "Canvas" (auto reset) is on.
//
// Armour resources are templates in RESOURCE_FOLDER named after the armour ("Armor3" is
// templates/armor/Armor3.json, whose root is called "Armor3"). A name that is not a plain name,
// or has no resource, is refused with a warning and the armour shown stays.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class SpawnArmor : public engine::Behaviour {
public:
    static constexpr const char* RESOURCE_FOLDER = "templates/armor/";
    static constexpr const char* CANVAS_NAME = "Canvas";
    static constexpr const char* CLONE_SUFFIX = "(Clone)";

    static void Reflect(engine::TypeBuilder<SpawnArmor>& t);

    void SelectAlien(const std::string& name);
    engine::SceneObject* Current() const;

protected:
    void OnFirstFrame() override;

private:
    engine::SceneObject* Spawn(const std::string& name);

    engine::Ref<engine::SceneObject> current;
};

}  // namespace game
