// The 3D view on screen: a lit box over a floor, and what each render switch does to the picture.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Transform.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using engine::Color;
using engine::Vector3;

// Channels are 0 to 255 values held as int, so the tests can write g * 3 or r + 15 without
// wrapping. Sum, at most 765, serves as a brightness measure for comparing shadowed with lit
// floor.
struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// Every test starts from the same scene of camera, box, floor and sun. It takes a picture with
// Shot(), changes a switch, takes another and compares colours at chosen world points. At() turns
// those points into pixels through the camera, so the checks do not depend on hand-counted pixel
// positions.
class SceneRenderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::RegisterRenderTypes();
        // Ambient light stays low so that floor hidden from the sun is less than half as bright as
        // lit floor, which the shadow checks demand.
        engine::RenderSettings::SetAmbientLight(Color(0.15f, 0.15f, 0.15f));

        auto* camObj = engine::SceneObject::Create("Camera");
        camObj->GetTransform().SetPosition({0, 4, -6});
        camObj->GetTransform().LookAt(Vector3{0, 0.3f, 0});
        camera_ = camObj->AddComponent<engine::Camera>();
        // With no red and no green in the background, red found there can only have come from
        // something else, which the bloom check uses.
        camera_->clearColor = Color(0.0f, 0.0f, 0.3f);
        camera_->renderShadows = true;

        box_ = Mesh("Box", engine::PrimitiveMesh::Box, {0, 0.5f, 0}, Color(0.8f, 0.1f, 0.1f));
        floor_ = Mesh("Floor", engine::PrimitiveMesh::Plane, {0, 0, 0}, Color(0.7f, 0.7f, 0.7f));

        auto* sunObj = engine::SceneObject::Create("Sun");
        sunObj->GetTransform().SetEulerAngles({60, 90, 0});  // down and towards +x: shadows fall right of things
        sun_ = sunObj->AddComponent<engine::Light>();
        sun_->type = engine::LightType::Directional;
        sun_->shadows = true;
    }

    // Each call makes a material of its own, so two meshes share one only when the caller sets it
    // afterwards, as the instancing test does.
    engine::MeshRenderer* Mesh(const std::string& name, engine::PrimitiveMesh primitive, Vector3 position, Color color) {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->primitive = primitive;
        auto material = engine::Material::Create();
        material->SetColor(engine::Material::MAIN_COLOR, color);
        r->SetSharedMaterial(material);
        return r;
    }

    // The picture's colour where `world` lands.
    static Rgb At(const platform::Image& shot, engine::Camera& camera, Vector3 world) {
        // The projection uses the camera as it stands now, so the camera must not move between
        // taking the shot and reading it. The point must also lie inside the view, since the pixel
        // position is not clamped.
        const Vector3 p = camera.WorldToScreenPoint(world);
        // Screen y counts up from the bottom while image rows count down from the top, hence the
        // flip: screen y 0 is row HEIGHT - 1.
        const int x = static_cast<int>(p.x), y = HEIGHT - 1 - static_cast<int>(p.y);
        return {shot.At(x, y, 0), shot.At(x, y, 1), shot.At(x, y, 2)};
    }
    // Mean change per pixel, summed over all four channels. The integer division drops fractions,
    // so a result above 0 needs on average at least one full step of change per pixel; a few
    // differing pixels still give 0.
    static int Difference(const platform::Image& a, const platform::Image& b) {
        long total = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) total += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return static_cast<int>(total / (WIDTH * HEIGHT));
    }

    engine::Camera* camera_ = nullptr;
    engine::MeshRenderer* box_ = nullptr;
    engine::MeshRenderer* floor_ = nullptr;
    engine::Light* sun_ = nullptr;
    // The box is 1 high and stands on the floor, so its top face is at y = 1. The point is a
    // little nearer the camera than the middle.
    const Vector3 boxTop_{0, 1.0f, -0.2f};
    // The sun falls at 60 degrees, so a box 1 high throws a shadow 1 / tan 60 = 0.58 long. From
    // the box's side at x = 0.5 it reaches about x = 1.08, and 0.75 lies well inside.
    const Vector3 shadowed_{0.75f, 0, 0};
    const Vector3 litFloor_{-1.5f, 0, 0};
};

TEST_F(SceneRenderTest, LitBoxShowsItsColourOverTheFloorAndTheClearColour) {
    const platform::Image shot = Shot();
    // LastFrame describes the newest picture only, so it has to be read before the next Shot().
    EXPECT_EQ(Backend().GetRenderer().Scene().LastFrame().meshes, 2);
    const Rgb box = At(shot, *camera_, boxTop_);
    EXPECT_GT(box.r, 60);
    EXPECT_GT(box.r, box.g * 3) << "the box is red";
    const Rgb floor = At(shot, *camera_, litFloor_);
    EXPECT_GT(floor.g, 60);
    EXPECT_NEAR(floor.r, floor.g, 8) << "the floor is grey";
    // Read by pixel, not by world point: the top left corner looks past both meshes.
    const Rgb sky{shot.At(5, 5, 0), shot.At(5, 5, 1), shot.At(5, 5, 2)};
    EXPECT_LT(sky.r, 10);
    // 0.3 * 255 is 76.5, which rounds to 77.
    EXPECT_NEAR(sky.b, 77, 6) << "the camera's clear colour where nothing is";
}

TEST_F(SceneRenderTest, ShadowsNeedTheDistanceAndTheCameraFlag) {
    engine::RenderPipeline::Active()->SetShadowDistance(50);
    const platform::Image on = Shot();
    // The lit value from this first picture is the yardstick for the two later ones, where the
    // shadowed spot must come up to it.
    const int shadowed = At(on, *camera_, shadowed_).Sum(), lit = At(on, *camera_, litFloor_).Sum();
    EXPECT_LT(shadowed * 2, lit) << "the box's shadow darkens the floor beside it";
    EXPECT_TRUE(Backend().GetRenderer().Scene().LastFrame().shadows);

    engine::RenderPipeline::Active()->SetShadowDistance(0);
    const platform::Image noDistance = Shot();
    EXPECT_NEAR(At(noDistance, *camera_, shadowed_).Sum(), lit, 12);

    // The distance goes back to 50 first, so that the camera flag alone can be what removes the
    // shadow.
    engine::RenderPipeline::Active()->SetShadowDistance(50);
    camera_->renderShadows = false;
    const platform::Image noFlag = Shot();
    EXPECT_NEAR(At(noFlag, *camera_, shadowed_).Sum(), lit, 12);
    EXPECT_FALSE(Backend().GetRenderer().Scene().LastFrame().shadows);
}

// Scenery that stands still is kept in a shadow map of its own between frames; moving things are
// drawn over it each frame. Whatever moves, starts or stops moving, or goes, the shadow is
// where the box is and nowhere else.
TEST_F(SceneRenderTest, ShadowsFollowWhatMovesAndLeaveNoneBehind) {
    engine::RenderPipeline::Active()->SetShadowDistance(50);
    engine::Transform& box = box_->GetTransform();
    // The box slides along z only and the sun shines along x, so the shadow keeps its x offset and
    // has the same z as the box.
    auto shadowAt = [&](const platform::Image& shot, float z) { return At(shot, *camera_, {shadowed_.x, 0, z}).Sum(); };
    Drain(40);  // long enough to count as still scenery
    const platform::Image still = Shot();
    const int lit = At(still, *camera_, litFloor_).Sum();
    ASSERT_LT(shadowAt(still, 0) * 2, lit);

    struct Step {
        const char* what;
        int before;  // frames drawn where it stands before it moves
        float z;     // where it goes
    };
    // Neighbouring stops are at least 1.5 apart and the box is 1 deep, so old and new shadows
    // never overlap. At z = 1.5 the shadow covers z from 1 to 2, leaving the old spot at 0 lit.
    // The 40 frames in the third step let the box count as still again.
    const Step steps[] = {
        {"a still box that moves", 0, 1.5f},
        {"a moving box that jumps", 0, -1.5f},
        {"a box that stopped and stood still again, then moved", 40, 1.5f},
        {"and moves on", 0, -1.5f},
    };
    // Where the box stood before the current step, starting from its place in SetUp. It is updated
    // after both checks, because the second one needs the old place.
    float at = 0;
    for (const Step& step : steps) {
        Drain(step.before);
        box.SetPosition({0, 0.5f, step.z});
        const platform::Image shot = Shot();
        EXPECT_LT(shadowAt(shot, step.z) * 2, lit) << step.what << ": the shadow is under it";
        EXPECT_NEAR(shadowAt(shot, at), lit, 12) << step.what << ": none where it was";
        at = step.z;
    }
    // The loop has just moved the box to z = -1.5 with no pause, so it disappears while it still
    // counts as moving.
    box_->Object().SetActive(false);
    EXPECT_NEAR(shadowAt(Shot(), at), lit, 12) << "a moving box that goes leaves no shadow";
}

// Repeats of one piece go out as one instanced draw, each placed, turned, sized and lit as it
// would be alone; a piece with a material of its own stays apart, and repeats cast shadows.
TEST_F(SceneRenderTest, RepeatedPiecesDrawAsOneAndEachStandsWhereItIs) {
    engine::RenderPipeline::Active()->SetShadowDistance(50);
    // The reference colour must be taken while the original box is still the only one.
    const Rgb alone = At(Shot(), *camera_, boxTop_);
    auto shared = box_->sharedMaterials.front();
    // The first piece takes exactly this box's place, so the original has to go or the two would
    // overlap and the mesh count would be one too high.
    box_->Object().SetActive(false);
    struct Piece {
        Vector3 at;
        float turn, size;  // about y, and evenly
    };
    const Piece pieces[] = {{{0, 0.5f, 0}, 0, 1}, {{-2.2f, 0.25f, 0}, 0, 0.5f}, {{2.2f, 0.5f, 0}, 90, 1}, {{0, 0.5f, 2.5f}, 45, 1}};
    for (const Piece& p : pieces) {
        engine::MeshRenderer* r = Mesh("Piece", engine::PrimitiveMesh::Box, p.at, Color::White());
        // Replaces the white material Mesh() just made. Left in place, it would give each piece a
        // draw of its own.
        r->SetSharedMaterial(shared);
        r->GetTransform().SetEulerAngles({0, p.turn, 0});
        r->GetTransform().SetLocalScale({p.size, p.size, p.size});
    }
    Mesh("Odd", engine::PrimitiveMesh::Box, {-2.2f, 0.5f, 2.5f}, Color(0.1f, 0.8f, 0.1f));
    const platform::Image shot = Shot();
    const platform::SceneFrameInfo& frame = Backend().GetRenderer().Scene().LastFrame();
    // Four pieces, the green box and the floor; the switched-off original does not count.
    EXPECT_EQ(frame.meshes, 6);
    EXPECT_EQ(frame.drawCalls, 3) << "the four red boxes as one draw, the green box and the floor on their own";
    const Rgb first = At(shot, *camera_, boxTop_);
    EXPECT_NEAR(first.r, alone.r, 6) << "an instance is lit as the box alone";
    EXPECT_NEAR(first.g, alone.g, 6);
    // The half-size box is centred at y = 0.25, so its top is at 0.5. The offset towards the
    // camera is halved too.
    const Rgb small = At(shot, *camera_, {-2.2f, 0.5f, -0.1f});
    EXPECT_NEAR(small.r, alone.r, 10) << "the half-size box's top, where a full-size one would be above it";
    const Rgb turned = At(shot, *camera_, {2.2f, 1.0f, -0.2f});
    EXPECT_NEAR(turned.r, alone.r, 10) << "a turned box's top faces up still";
    const Rgb odd = At(shot, *camera_, {-2.2f, 1.0f, 2.3f});
    EXPECT_GT(odd.g, odd.r * 3) << "the box with its own material keeps its colour";
    // The small box's shadow ends near x = -1.66: its side is at -1.95 and its height of 0.5 adds
    // 0.29. The lit point at -1.5 therefore stays clear of it.
    EXPECT_LT(At(shot, *camera_, shadowed_).Sum() * 2, At(shot, *camera_, litFloor_).Sum()) << "the instanced boxes cast shadows";
    const Rgb gap = At(shot, *camera_, {-1.1f, 0, -1.0f});
    EXPECT_NEAR(gap.r, gap.g, 8) << "between the boxes the grey floor, not a stray box";
}

TEST_F(SceneRenderTest, FogTintsWithDistance) {
    const platform::Image clear = Shot();
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogColor(Color(0, 1, 0));
    engine::RenderSettings::SetFogMode(engine::FogMode::Exponential);
    engine::RenderSettings::SetFogDensity(0.15f);
    const platform::Image fogged = Shot();
    // The box top is about 6.5 from the camera. By the usual exponential formula, exp(-0.15 * 6.5)
    // leaves about 38% of its own colour, enough fog for a clear green shift.
    const Rgb before = At(clear, *camera_, boxTop_), after = At(fogged, *camera_, boxTop_);
    EXPECT_GT(after.g, before.g + 60) << "the fog colour shows through";
    EXPECT_LT(after.r, before.r);
    // Farther floor is fogged more than the near one.
    const Rgb nearFloor = At(fogged, *camera_, {0, 0, -2.5f}), farFloor = At(fogged, *camera_, {0, 0, 4.5f});
    // The floor is grey, so green minus red cancels its brightness and leaves the tint. The two
    // points are about 5.3 and 11.2 from the camera.
    EXPECT_GT(farFloor.g - farFloor.r, nearFloor.g - nearFloor.r);
}

TEST_F(SceneRenderTest, HdrToneMapsWhatLdrClips) {
    // Three times the light pushes the 0.7 grey floor beyond what an LDR picture can hold.
    sun_->intensity = 3.0f;
    const platform::Image ldr = Shot();
    engine::RenderPipeline::Active()->SetHdr(true);
    const platform::Image hdr = Shot();
    // An assertion, because comparing the two pictures means nothing if the HDR path did not run.
    ASSERT_TRUE(Backend().GetRenderer().Scene().LastFrame().hdr);
    const Rgb l = At(ldr, *camera_, litFloor_), h = At(hdr, *camera_, litFloor_);
    EXPECT_GE(l.g, 250) << "without HDR a bright floor clips to white";
    EXPECT_LT(h.g, 245) << "with HDR it is tone-mapped below white";
    // The lower bound tells tone mapping from a picture that merely went dark.
    EXPECT_GT(h.g, 150);
}

TEST_F(SceneRenderTest, PostProcessingAddsBloomAndVignette) {
    auto* laser = engine::SceneObject::Create("Laser")->AddComponent<engine::LineRenderer>();
    laser->positions = {{-3, 1.5f, 0}, {3, 1.5f, 0}};
    laser->startColor = laser->endColor = Color(1, 0.2f, 0.1f);
    laser->startWidth = laser->endWidth = 0.05f;
    // HDR is on for both pictures, so post-processing is the only difference between them.
    engine::RenderPipeline::Active()->SetHdr(true);
    const platform::Image plain = Shot();
    camera_->renderPostProcessing = true;
    const platform::Image post = Shot();
    EXPECT_TRUE(Backend().GetRenderer().Scene().LastFrame().post);
    // The vignette darkens the corners (the clear colour there).
    EXPECT_LT(post.At(2, 2, 2) + 10, plain.At(2, 2, 2));
    // Bloom: the glow spreads off the laser onto the sky just above it.
    const Vector3 above{0, 1.85f, 0};
    // The point is 0.35 above a line only 0.025 thick on each side of its centre, so the laser
    // itself cannot cover it and the added red must be glow.
    EXPECT_GT(At(post, *camera_, above).r, At(plain, *camera_, above).r + 15);
    EXPECT_GT(At(plain, *camera_, {0, 1.5f, 0}).r, 200) << "the laser itself shows";
}

TEST_F(SceneRenderTest, RenderScaleDrawsSmallerAndUpscales) {
    const platform::Image full = Shot();
    engine::RenderPipeline::Active()->SetRenderScale(0.25f);
    const platform::Image quarter = Shot();
    EXPECT_EQ(Backend().GetRenderer().Scene().LastFrame().targetWidth, WIDTH / 4);
    // The picture keeps the window's size whatever the render scale, so At() needs no scaling.
    EXPECT_EQ(quarter.width, WIDTH);
    EXPECT_GT(Difference(full, quarter), 0) << "edges come out blocky and blurred";
    const Rgb box = At(quarter, *camera_, boxTop_);
    EXPECT_GT(box.r, box.g * 3) << "the same scene, only coarser";
}

}  // namespace
}  // namespace platformtest
