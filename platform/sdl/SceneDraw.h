#pragma once
// One mesh renderer's draw in a frame, gathered once and shared by every camera's pass and the
// shadow map.
#include <GLES3/gl3.h>

#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"

namespace engine {
class MeshRenderer;
}

namespace platform {

struct GpuMesh;

struct SceneDraw {
    engine::MeshRenderer* renderer = nullptr;
    GpuMesh* mesh = nullptr;
    engine::Matrix4 model;
    engine::Vector3 boundsMin, boundsMax;  // world space
    engine::Color color, emission;
    GLuint texture = 0;
    int variant = 0;  // surface shader bits without shadows and light counts, which depend on the camera
    bool lit = true, blended = false, additive = false;
    float distance = 0;  // squared, from the camera being drawn
};

}  // namespace platform
