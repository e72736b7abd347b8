// The GPU copies the renderers share: the glyph atlas pages, engine textures, and what the mesh
// cache and culling decide about geometry.
#include <string>
#include <vector>

#include "engine/content/Texture.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GpuMeshCache.h"
#include "platform/sdl/SceneGeometry.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using engine::Matrix4;
using engine::Vector3;

class GpuResourceTest : public WindowTest {};

// Follows one page through its life: GetGlyph changes the library's page, Stale reports the
// difference, Upload sends it, and Page then gives the texture. Page answers 0, OpenGL's name for
// no texture, for an index it cannot serve.
TEST_F(GpuResourceTest, GlyphAtlasSendsWhatChangedAndDrawsNothingFromPagesItLacks) {
    platform::FontLibrary fonts;
    ASSERT_TRUE(fonts.Ok()) << fonts.Error();
    platform::GlGlyphAtlas atlas(fonts);
    EXPECT_FALSE(atlas.Stale()) << "no glyphs, nothing to send";
    EXPECT_EQ(atlas.Page(0), 0u);

    fonts.GetGlyph(fonts.EnglishFont(), 'A', 24);
    EXPECT_TRUE(atlas.Stale());
    atlas.Upload();
    EXPECT_FALSE(atlas.Stale());
    const GLuint first = atlas.Page(0);
    EXPECT_NE(first, 0u);
    // With a single page in use, index 1 is the first one past the end.
    for (int outside : {-1, 1, 1000}) EXPECT_EQ(atlas.Page(outside), 0u) << outside;

    fonts.GetGlyph(fonts.EnglishFont(), 'B', 24);
    EXPECT_TRUE(atlas.Stale()) << "a new glyph on a page already sent";
    atlas.Upload();
    EXPECT_EQ(atlas.Page(0), first) << "the page's texture is filled again, not replaced";

    // Past its page budget the library starts over at the next frame: every page is sent
    // afresh, and pages it no longer has draw nothing.
    for (uint32_t cp = 'a'; fonts.Pages().size() <= platform::FontLibrary::PAGE_BUDGET; ++cp) {
        // Each new code point at the largest size takes up page space, so few glyphs are needed.
        // The loop stops one page over the budget; the library keeps them all until BeginFrame.
        fonts.GetGlyph(fonts.EnglishFont(), cp, platform::FontLibrary::MAX_PIXEL_SIZE);
    }
    // Sends the pages that are about to go, so the atlas holds real textures for them when
    // BeginFrame empties the library. Page(0) must then give 0 even though it was nonzero before.
    atlas.Upload();
    fonts.BeginFrame();
    EXPECT_TRUE(fonts.Pages().empty());
    EXPECT_TRUE(atlas.Stale());
    EXPECT_EQ(atlas.Page(0), 0u);
    fonts.GetGlyph(fonts.EnglishFont(), 'A', 24);
    atlas.Upload();
    EXPECT_FALSE(atlas.Stale());
    EXPECT_NE(atlas.Page(0), 0u);
    // Index 1 had a texture before the restart; with one page filled since, the old texture must
    // not be handed out.
    EXPECT_EQ(atlas.Page(1), 0u);
}

TEST_F(GpuResourceTest, TextureCopiesGoWithTheirTexturesAndFollowTheirPixels) {
    platform::GlTextureCache& cache = Backend().GetRenderer().Textures();
    // Clears copies left by textures that are already gone, so the counts below change through
    // this test's texture alone.
    cache.Purge();
    const size_t before = cache.Count();
    auto texture = engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
    const GLuint id = cache.Get(texture);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(cache.Get(texture), id) << "one copy per texture";
    // Four bytes per pixel: 2 x 2 needs 16 and 4 x 2 needs 32. The texture object stays the same,
    // so its GL id must too, while the uploaded size follows the new pixels.
    texture->SetPixels(4, 2, std::vector<uint8_t>(32, 10));
    EXPECT_EQ(cache.Get(texture), id);
    int w = 0, h = 0;
    cache.UploadedSize(texture.get(), w, h);
    EXPECT_EQ(w, 4) << "new pixels are sent again";
    EXPECT_EQ(cache.Count(), before + 1);
    // Giving up the test's reference is what makes the copy eligible for Purge; the count then
    // returns to its starting value.
    texture.reset();
    cache.Purge();
    EXPECT_EQ(cache.Count(), before);
}

TEST(MeshCache, ClosedMeshesAreTheWatertightOnes) {
    using engine::PrimitiveMesh;
    for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder, PrimitiveMesh::Torus}) {
        EXPECT_TRUE(platform::GpuMeshCache::IsClosed(*engine::Mesh::Primitive(kind))) << static_cast<int>(kind);
    }
    EXPECT_FALSE(platform::GpuMeshCache::IsClosed(*engine::Mesh::Primitive(PrimitiveMesh::Plane)));

    // A box with one face gone is open.
    const engine::Mesh& box = *engine::Mesh::Primitive(PrimitiveMesh::Box);
    std::vector<uint32_t> indices = box.Indices();
    // Six indices are two triangles, one square face. The edges around the hole then belong to a
    // single triangle each, which is what makes the mesh open.
    indices.resize(indices.size() - 6);
    engine::Mesh open;
    std::string error;
    ASSERT_TRUE(open.SetData(box.Positions(), {}, {}, indices, error)) << error;
    EXPECT_FALSE(platform::GpuMeshCache::IsClosed(open));
}

TEST(SceneCulling, FrustumKeepsWhatTheCameraCanSee) {
    // Looking down +z from the origin, 60 degrees up and down, from 0.1 to 100.
    const Matrix4 viewProj = Matrix4::Perspective(60.0f, 1.0f, 0.1f, 100.0f) * Matrix4::LookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const platform::Frustum frustum(viewProj);
    struct Case {
        Vector3 centre;
        bool seen;
    };
    // Half of 60 degrees gives tan 30 = 0.577, so at z = 10 the view reaches 5.77 to each side.
    // The unit box centred at x = 6.2 starts at 5.7 and so is partly inside, though its centre is
    // not.
    const Case cases[] = {
        {{0, 0, 10}, true},     {{0, 0, -10}, false},  // behind
        {{40, 0, 10}, false},   {{0, -40, 10}, false},  // beside, below
        {{0, 0, 150}, false},   {{6.2f, 0, 10}, true},  // past the far plane; at the edge, partly in
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.Overlaps(c.centre - Vector3{0.5f, 0.5f, 0.5f}, c.centre + Vector3{0.5f, 0.5f, 0.5f}), c.seen)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
    Vector3 lo, hi;
    // The box is turned first and moved second. Turned 45 degrees about y, its half width is 0.5 x
    // (cos 45 + sin 45) = 0.7071, around a centre at x = 1; the height stays 0.5.
    platform::WorldBounds(Matrix4::Translate({1, 0, 0}) * Matrix4::Rotate(engine::Quaternion::Euler(0, 45, 0)), {-0.5f, -0.5f, -0.5f},
                          {0.5f, 0.5f, 0.5f}, lo, hi);
    EXPECT_NEAR(hi.x - 1.0f, 0.7071f, 1e-3f) << "a turned box's bounds take its corners";
    EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
    // The nearest point of the box is (1, 0, 0), exactly one radius away, so bare contact counts.
    // In the next case it is (1, 1, 0), 1.414 away: too far, although on each axis taken alone the
    // two would meet.
    EXPECT_TRUE(platform::SphereTouchesBox({2, 0, 0}, 1.0f, {-1, -1, -1}, {1, 1, 1}));
    EXPECT_FALSE(platform::SphereTouchesBox({2, 2, 0}, 1.0f, {-1, -1, -1}, {1, 1, 1})) << "near the corner, not touching";
}

}  // namespace
}  // namespace platformtest
