#pragma once
// Draws the 3D texts (TextMesh3D, handed over by RichTextDraw as world items) into a camera's
// view, after its scene and before post-processing, from the same glyph atlas and layout as the
// UI.
//
// Placement: the glyphs lie in the object's local x/y plane, +x along the line, +y up, centred,
// started or ended on the object's origin as the alignment says (Top hangs the lines below the
// origin, Baseline puts the first baseline on it). Looking along the object's forward (+z) the
// text reads the right way round, so a designer turns the object to aim the sign; from behind
// it shows mirrored. A text laid flat on a wall at the wall's own depth wins over the wall.
//
// The glyphs are depth-tested against the scene (a box in front hides them) but write no depth,
// and are blended back to front per text, each run in its own colour, unlit and unfogged:
// a sign reads the same in the dark. Glyphs are rasterised near their size on screen, in powers
// of two, so a walk towards a sign does not fill the atlas with every size in between.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "packages/richtext/RichTextDraw.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/QuadBatch.h"
#include "platform/sdl/TextLayout.h"

namespace platform {

class WorldTextRenderer {
public:
    WorldTextRenderer(FontLibrary& fonts, GlGlyphAtlas& glyphs) : _fonts(fonts), _glyphs(glyphs), _layout(fonts) {}

    bool Init(std::string& error);

    // The texts of this frame: the world items of a RichTextDraw list (screen ones are skipped).
    // Their parsed runs must stay alive until the frame's Draw calls are done.
    void SetTexts(const std::vector<richtext::RichTextDrawItem>& items);
    // Into the bound framebuffer, whose depth buffer holds the scene seen through `viewProj`;
    // `targetHeight` (pixels) picks the glyph resolution.
    void Draw(const engine::Matrix4& viewProj, int targetHeight);

    // Of the last Draw: the texts and glyph quads it sent (for tests and benchmarks).
    int LastTexts() const { return _lastTexts; }
    int LastGlyphs() const { return _lastGlyphs; }

    // Atlas pixels per unit of run size for a text whose size scale is `sizeScale` world units
    // and whose origin lands at clip-space w `clipW` in a view `pixelsPerUnitAtOne` pixels per
    // world unit at w = 1: a power of two near its size on screen, kept so that `largestRun`
    // stays within the font library's pixel sizes.
    static float RasterScale(float sizeScale, float clipW, float pixelsPerUnitAtOne, float largestRun);

private:
    struct Order {
        size_t text;
        float depth;
    };
    void DrawText(const richtext::RichTextDrawItem& item, const engine::Matrix4& viewProj, float pixelsPerUnitAtOne, float clipW);

    FontLibrary& _fonts;
    GlGlyphAtlas& _glyphs;
    TextLayout _layout;
    TextLayoutResult _laid;
    GlProgram _program;
    QuadBatch _batch;
    std::vector<richtext::RichTextDrawItem> _texts;
    std::vector<Order> _order;
    int _lastTexts = 0, _lastGlyphs = 0;
};

}  // namespace platform
