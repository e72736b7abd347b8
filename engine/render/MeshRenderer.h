#pragma once
// Draws a mesh (a built-in primitive or a mesh asset) with one material per sub-mesh slot.
//
// sharedMaterials are the assets as loaded: changing one changes every renderer using it.
// Material() is for per-object changes (a flash, a tint): the first call replaces slot 0 with
// a copy owned by this renderer and returns it; later calls return the same copy until
// slot 0 is assigned something else.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class MeshRenderer : public Behaviour {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t);
    ~MeshRenderer() override;

    // Used when `mesh` is empty.
    PrimitiveMesh primitive = PrimitiveMesh::None;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // What to draw: the mesh asset, else the primitive, else nothing.
    const engine::Mesh* DrawMesh() const;

    // Slot 0, or nullptr.
    std::shared_ptr<engine::Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    // This renderer's own copy of slot 0 (made on first use; a plain standard material when
    // the slot is empty).
    std::shared_ptr<engine::Material> Material();
    // True once Material() made a copy that is still in slot 0.
    bool HasInstanceMaterial() const;

protected:
    // Subclasses that override these must call them: they keep the enabled list.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::shared_ptr<engine::Material> _instance;
};

}  // namespace engine
