#pragma once
// From the scene's offscreen target to the screen: with the camera's post-processing flag, bloom
// (what is brighter than white, blurred at a quarter of the target) and a vignette; with HDR,
// filmic tone mapping; at a render scale below 1, filtered upscaling. The composite is built per
// combination of the three, so no pixel pays for a switch that is off.
#include <GLES3/gl3.h>

#include <string>

#include "platform/sdl/GlHandle.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/RenderTarget.h"

namespace platform {

class PostProcess {
public:
    // Bloom is blurred this many times smaller than the target: the glow is soft anyway, and
    // each bloom pass then costs a sixteenth of a full-size one.
    static constexpr int BLOOM_DIVISOR = 4;
    // The blur's step in bloom texels. Wider steps leave gaps between the taps that show as
    // stripes in the glow.
    static constexpr float BLOOM_SPREAD = 1.0f;

    // False when the bright pass, the blur or the plainest composite does not build.
    bool Init(std::string& error);

    // Draws `scene` into the default framebuffer at `width` x `height`. `noBloom` stands bound
    // in the bloom's place when there is none (a composite without bloom never reads it). When
    // the bloom targets cannot be had, the picture goes out without post-processing.
    void Run(const RenderTarget& scene, int width, int height, bool hdr, bool post, GLuint noBloom);

private:
    struct Composite {
        GlProgram program;
        bool tried = false;
        GLint scene = -1, bloom = -1;
    };
    // Built when first needed; nullptr when the driver refuses it (logged once).
    Composite* CompositeFor(bool hdr, bool post, bool scaled);
    bool Bloom(const RenderTarget& scene, bool hdr);
    void Fullscreen();

    GlProgram _bright, _blur;
    GLint _brightScene = -1, _brightTexel = -1, _brightThreshold = -1, _blurSource = -1, _blurStep = -1;
    Composite _composites[8];
    std::string _compositeError;
    GlVertexArray _emptyVao;  // the full-screen passes make their corners from the vertex id
    RenderTarget _bloomA, _bloomB;
};

}  // namespace platform
