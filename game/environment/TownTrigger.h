#pragma once
// What the hinge door and the switches of the town have in common: a trigger volume that knows
// when the player's body (the town manager's PlayerCollider) is inside, and the interaction key
// (the manager's DoorKeyCode, copied each frame the player is inside).
//
// Presence is deliberately simple: the player entering sets it, any body leaving clears it. So
// when another body leaves while the player is still inside, the prop stops answering the key
// until the player enters again.
//
// The volume's mesh shows only while editing: the prop switches its own renderer off before its
// first frame.
#include <string_view>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "game/environment/KeyCode.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class TownManager;

class TownTrigger : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TownTrigger>& t);

    void OnBodyEnter(engine::Collider& other) override;
    void OnBodyExit(engine::Collider& other) override;

    bool PlayerInside() const { return _iscolliding; }

protected:
    void OnFirstFrame() override;
    // While the player is inside: copies the manager's key into UnlockKey and returns it.
    KeyCode RefreshKey();
    // Ends the exit line: "has exit the door trigger", "has exit the activator trigger".
    virtual std::string_view ExitText() const = 0;

    engine::Ref<TownManager> ManagerScript;
    KeyCode UnlockKey;
    engine::Ref<engine::Collider> _activator;
    bool _iscolliding = false;
};

}  // namespace game
