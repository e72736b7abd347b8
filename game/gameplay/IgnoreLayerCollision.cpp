/*
 * Switches off collisions between two configured layers on waking and switches them on again on
 * destruction. _applied ties the two together, so an object that never woke leaves the matrix
 * alone.
 */
#include "game/gameplay/IgnoreLayerCollision.h"

#include "engine/content/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

void IgnoreLayerCollision::Reflect(engine::TypeBuilder<IgnoreLayerCollision>& t) {
    t.Field("_layerA", &IgnoreLayerCollision::_layerA)
        .Field("_layerB", &IgnoreLayerCollision::_layerB)
        .Check([](const IgnoreLayerCollision& c) -> std::optional<engine::ContentProblem> {
            // Checked in order, and the first layer out of range is the one reported: with -1 in
            // both, only _layerA is named.
            for (auto [field, layer] : {std::pair{"_layerA", c._layerA}, std::pair{"_layerB", c._layerB}})
                if (layer < 0 || layer >= engine::LAYER_COUNT) return engine::ContentProblem{field, "layer must be from 0 to 31"};
            return std::nullopt;
        });
}

void IgnoreLayerCollision::OnWake() {
    engine::Physics::SetLayerCollision(_layerA, _layerB, false);
    _applied = true;
}

// The matrix outlives scenes: what this scene changed goes back with it.
void IgnoreLayerCollision::OnDestroyed() {
    if (_applied) engine::Physics::SetLayerCollision(_layerA, _layerB, true);
}

}  // namespace game
