#pragma once
// The cube maps of the scene's reflection probes: one small cube per probe, captured from the
// probe's position when it first shows (OnEnable), every frame (EveryFrame) or when game code
// asks (RenderProbe), and sampled by the shiny surfaces inside the probe's box instead of the
// plain sky.
//
// Faces follow GL's cube map layout, so a surface looks its reflected direction up as it is in
// the world: each face's view-projection sends world directions to that face's texel axes
// directly (FaceViewProj). Half the faces come out mirror-wise to a camera's view; their
// triangles then wind the other way, which the capture allows for (FaceMirrored).
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"
#include "platform/sdl/GlHandle.h"

namespace engine {
class ReflectionProbe;
}

namespace platform {

class ProbeCubes {
public:
    // Faces are at most this many texels a side: a reflection is seen through a bumpy, lit
    // surface, and each texel is drawn six times over on a capture.
    static constexpr int MAX_SIZE = 128;

    struct Cube {
        engine::Ref<engine::ReflectionProbe> probe;
        uint64_t served = 0;  // the probe's request count at the last capture
        bool captured = false;
        int size = 0;
        GlTexture texture;
        GlFramebuffer fbo;
        GlRenderbuffer depth;
    };

    // The cube of `probe`, made on first use; nullptr when the GPU refuses a cube target.
    Cube* For(engine::ReflectionProbe& probe);
    // True when the probe wants a capture this frame.
    static bool Wants(const engine::ReflectionProbe& probe, const Cube& cube);
    // Binds face `face` (0..5: +X, -X, +Y, -Y, +Z, -Z) of the cube for drawing.
    static void BindFace(const Cube& cube, int face);
    static engine::Matrix4 FaceViewProj(int face, const engine::Vector3& position, float nearPlane, float farPlane);
    static bool FaceMirrored(int face);
    // The probe whose box holds `point` (the first enabled one), else nullptr.
    const Cube* Containing(const engine::Vector3& point) const;
    // Drops cubes whose probe is gone.
    void Purge();

private:
    std::vector<Cube> _cubes;
};

}  // namespace platform
