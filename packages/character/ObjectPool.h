#pragma once
// Copies of templates kept for reuse, so effects fired many times a second (muzzle flashes,
// beams, impact sparks) are made once and then only switched on and off.
//
// Get hands out an inactive copy if the template has one, else a new copy; the copy comes back
// active, as a root object, at the given pose and with the template's own scale. Return switches
// it off and keeps it for the next Get of the same template. Objects that did not come from the
// pool are destroyed by Return, so callers can return whatever they spawned without checking.
// Pooled copies belong to the scene they were made in and go with it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/EngineObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace character {

class ObjectPool final : public engine::WorldSystem {
public:
    static ObjectPool& Instance();

    // Null (with a logged reason) when there is no template or it cannot be built.
    static engine::SceneObject* Get(const std::shared_ptr<engine::Template>& original, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, engine::SceneObject* parent = nullptr);
    static void Return(engine::SceneObject* object);
    // Whether the object is a pooled copy (out or in the pool).
    static bool IsPooled(const engine::SceneObject* object);
    // How many copies of the template wait in the pool.
    static size_t AvailableCount(const std::shared_ptr<engine::Template>& original);

    void OnWorldReset() override;

private:
    ObjectPool() = default;

    struct Pool {
        std::shared_ptr<engine::Template> original;
        engine::Vector3 scale{1, 1, 1};
        bool scaleKnown = false;
        std::vector<engine::Ref<engine::SceneObject>> free;
    };
    struct Member {
        engine::Ref<engine::SceneObject> object;
        const engine::Template* original = nullptr;
    };

    std::unordered_map<const engine::Template*, Pool> _pools;
    std::unordered_map<uint64_t, Member> _members;  // by instance id
};

}  // namespace character
