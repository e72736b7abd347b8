#pragma once
// Keeps two physics layers apart while its scene is loaded: their bodies pass through each other
// and neither sets off the other's trigger volumes. A level puts its robots on a layer of their
// own and its end volume on another, so only the player ends the level there; the volumes
// themselves never ask who came in.
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class IgnoreLayerCollision : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<IgnoreLayerCollision>& t);

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    int _layerA = 0;
    int _layerB = 0;
    bool _applied = false;
};

}  // namespace game
