/*
 * Keeps a renderer in the list of enabled ones while it is enabled, chooses the mesh it draws and
 * manages the material in slot 0. Material() puts a private copy in that slot and remembers it in
 * _instance; comparing the two tells later calls whether the copy is still in use.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnabledList.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("primitive", &MeshRenderer::primitive)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("sharedMaterials", &MeshRenderer::sharedMaterials)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

MeshRenderer::~MeshRenderer() {
    // The list was given a bare `this`, so the entry must go before the object does.
    if (IsAttached()) EnabledList<MeshRenderer>::Remove(this);
}

void MeshRenderer::OnEnabled() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisabled() { EnabledList<MeshRenderer>::Remove(this); }

const engine::Mesh* MeshRenderer::DrawMesh() const {
    if (mesh) return mesh.get();
    return engine::Mesh::Primitive(primitive).get();  // cached for the program's life
}

std::shared_ptr<engine::Material> MeshRenderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<engine::Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
}

std::shared_ptr<engine::Material> MeshRenderer::Material() {
    if (HasInstanceMaterial()) return _instance;
    std::shared_ptr<engine::Material> shared = SharedMaterial();
    _instance = shared ? shared->Clone() : engine::Material::Create();
    if (!shared && IsAttached()) _instance->SetName(Name() + " (Instance)");
    // Without this, HasInstanceMaterial would stay false and each call would make another copy.
    SetSharedMaterial(_instance);
    return _instance;
}

bool MeshRenderer::HasInstanceMaterial() const { return _instance && !sharedMaterials.empty() && sharedMaterials.front() == _instance; }

}  // namespace engine
