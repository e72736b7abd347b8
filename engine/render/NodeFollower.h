#pragma once
// Keeps a designer's object on a model's node: each late frame it takes the node's world
// position and rotation. For points that game code finds by a fixed path while the model
// decides where they are: the weapon's muzzle on the player's gun, a marker over a head.
//
//   {"type": "NodeFollower", "model": "Player/Body", "node": "Muzzle"}
//
// The object keeps its own place in the hierarchy and its name, so paths to it stay as they
// were. A node that is not there is reported once, and the object stays where it is.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;
class Model;
class SceneObject;

class NodeFollower : public Behaviour {
public:
    static void Reflect(TypeBuilder<NodeFollower>& t);

    // Moves the object onto the node now; false when there is no such node (yet).
    bool Follow();

protected:
    void OnLateFrame() override;

private:
    Ref<Model> _model;
    std::string _node;
    Ref<SceneObject> _target;
    bool _warned = false;
};

}  // namespace engine
