// glTF binary models (.glb). A model that reads is safe to place: every index it keeps points into
// its own lists, the hierarchy has no cycles and no skin has more joints than the GPU path takes.
#include <span>
#include <string>

#include "engine/content/ModelAsset.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

using engine::ModelAsset;

void Setup() { fuzz::QuietLog(); }

bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

void OneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto model = ModelAsset::FromBytes(std::span(data, size), "fuzz.glb", error);
    if (!model) {
        IB_FUZZ_CHECK(!error.empty());
        fuzz::EndInput();
        return;
    }
    const auto& nodes = model->Nodes();
    IB_FUZZ_CHECK(nodes.size() <= ModelAsset::MAX_NODES);
    for (const engine::ModelNode& node : nodes) {
        IB_FUZZ_CHECK(node.parent == -1 || InRange(node.parent, nodes.size()));
        IB_FUZZ_CHECK(node.mesh == -1 || InRange(node.mesh, model->Meshes().size()));
        IB_FUZZ_CHECK(node.skin == -1 || InRange(node.skin, model->Skins().size()));
        for (int child : node.children) IB_FUZZ_CHECK(InRange(child, nodes.size()) && nodes[static_cast<size_t>(child)].parent != -1);
    }
    for (int root : model->Roots()) IB_FUZZ_CHECK(InRange(root, nodes.size()) && nodes[static_cast<size_t>(root)].parent == -1);
    // Walking up from any node ends at a root within as many steps as there are nodes.
    for (size_t i = 0; i < nodes.size(); ++i) {
        int at = static_cast<int>(i);
        size_t steps = 0;
        while (nodes[static_cast<size_t>(at)].parent != -1 && steps <= nodes.size()) {
            at = nodes[static_cast<size_t>(at)].parent;
            ++steps;
        }
        IB_FUZZ_CHECK(steps <= nodes.size());
    }
    for (const engine::ModelSkin& skin : model->Skins()) {
        IB_FUZZ_CHECK(skin.joints.size() <= engine::ModelSkin::MAX_JOINTS);
        for (int joint : skin.joints) IB_FUZZ_CHECK(InRange(joint, nodes.size()));
    }
    for (const engine::ModelMesh& mesh : model->Meshes()) IB_FUZZ_CHECK(mesh.mesh != nullptr);
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("gltf", Setup, OneInput)
