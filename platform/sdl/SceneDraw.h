#pragma once
// One submesh of a mesh renderer, drawn in a frame: gathered once and shared by every camera's
// pass and the shadow map.
#include <GLES3/gl3.h>

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"

namespace engine {
class MeshRenderer;
}

namespace platform {

struct GpuMesh;
struct SurfaceMaterial;

struct SceneDraw {
    engine::MeshRenderer* renderer = nullptr;
    GpuMesh* mesh = nullptr;
    const SurfaceMaterial* material = nullptr;
    uint32_t firstIndex = 0, indexCount = 0;
    engine::Matrix4 model;
    engine::Vector3 boundsMin, boundsMax;  // world space
    GLuint texture = 0, normalTexture = 0, metalRoughTexture = 0, emissionTexture = 0;
    // Skinned draws: where their joint rows start in the frame's palette, and how many joints.
    int jointOffset = -1, jointCount = 0;
    GLuint probe = 0;  // the cube of the reflection probe around it, when it shows the sky
    float probeIntensity = 1.0f;
    int variant = 0;  // surface shader bits without shadows and light counts, which depend on the camera
    bool lit = true, blended = false, additive = false, doubleSided = false;
    float distance = 0;  // squared, from the camera being drawn
};

}  // namespace platform
