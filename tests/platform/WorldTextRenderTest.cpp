// 3D texts in the world: placed in their object's x/y plane about its origin, coloured per run,
// hidden by what stands in front of them.
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Transform.h"
#include "packages/richtext/RichTextTypes.h"
#include "packages/richtext/TextMesh3D.h"
#include "platform/sdl/WorldTextRenderer.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using engine::Color;
using engine::Vector3;

// Where pixels of one colour are on screen (image rows, top down).
struct Ink {
    // The box starts inside out, so the first matching pixel sets all four edges. With a count of
    // zero the edges mean nothing, so tests check the count before the bounds.
    int count = 0;
    int minX = WIDTH, maxX = -1, minY = HEIGHT, maxY = -1;
};

enum class Hue { Red, Green };

// The wanted channel must be above 128 and more than twice each of the others: (0, 200, 90) is
// green, (0, 120, 40) is too dark. Faint blended edge pixels therefore drop out, and so do greys
// and the blue clear colour.
bool IsHue(const platform::Image& shot, int x, int y, Hue hue) {
    const int r = shot.At(x, y, 0), g = shot.At(x, y, 1), b = shot.At(x, y, 2);
    if (hue == Hue::Red) return r > 128 && r > 2 * g && r > 2 * b;
    return g > 128 && g > 2 * r && g > 2 * b;
}

Ink Find(const platform::Image& shot, Hue hue) {
    Ink ink;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!IsHue(shot, x, y, hue)) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

class WorldTextRenderTest : public WindowTest {
protected:
    // The camera sits at z = -6 looking at the world origin, where the text object stays unless a
    // test moves it, so the text is 6 units away.
    void SetUp() override {
        WindowTest::SetUp();
        engine::RegisterRenderTypes();
        richtext::RegisterRichTextTypes();

        auto* camObj = engine::SceneObject::Create("Camera");
        camObj->GetTransform().SetPosition({0, 0, -6});
        camObj->GetTransform().LookAt(Vector3{0, 0, 0});
        camera_ = camObj->AddComponent<engine::Camera>();
        // Red and green are zero here, so the sky is never counted as ink, and any red in a pixel
        // shows that something was drawn there.
        camera_->clearColor = Color(0.0f, 0.0f, 0.3f);

        auto* sunObj = engine::SceneObject::Create("Sun");
        sunObj->GetTransform().SetEulerAngles({30, 20, 0});
        sunObj->AddComponent<engine::Light>()->type = engine::LightType::Directional;

        auto* textObj = engine::SceneObject::Create("Sign");
        text_ = textObj->AddComponent<richtext::TextMesh3D>();
        text_->text = "HHHH";
        text_->fontSize = 36;
        text_->unitsPerPoint = 0.02f;
        text_->color = Color(0, 1, 0);
    }

    // The grey has equal channels, so neither hue test can mistake it for text. The renderer is
    // returned so that a test can move the box between shots.
    engine::MeshRenderer* Box(Vector3 position, Vector3 scale) {
        auto* o = engine::SceneObject::Create("Box");
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetLocalScale(scale);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->primitive = engine::PrimitiveMesh::Box;
        auto material = engine::Material::Create();
        material->SetColor(engine::Material::MAIN_COLOR, Color(0.2f, 0.2f, 0.2f));
        r->SetSharedMaterial(material);
        return r;
    }

    // The text object's origin on screen (image rows, top down).
    void Origin(int& x, int& y) const {
        // Screen points count y from the bottom and image rows count from the top, hence the
        // subtraction from HEIGHT.
        const Vector3 p = camera_->WorldToScreenPoint(text_->GetTransform().Position());
        x = static_cast<int>(std::lround(p.x));
        y = HEIGHT - static_cast<int>(std::lround(p.y));
    }
    platform::WorldTextRenderer& World() { return Backend().GetRenderer().WorldText(); }

    engine::Camera* camera_ = nullptr;
    richtext::TextMesh3D* text_ = nullptr;
};

TEST_F(WorldTextRenderTest, TextShowsItsColourOnlyAboutItsOrigin) {
    // The shot comes first: the counters below describe the last drawing.
    const platform::Image shot = Shot();
    EXPECT_EQ(World().LastTexts(), 1);
    EXPECT_EQ(World().LastGlyphs(), 4);
    // Four letters 0.72 units high at 6 units: about 80 x 18 pixels, centred on the screen.
    const Ink ink = Find(shot, Hue::Green);
    ASSERT_GT(ink.count, 300) << "the text shows in its colour";
    // The limits are projected from world points in the text's own plane, so they follow the
    // camera's field of view. The letters reach about 0.36 units above and below the origin,
    // inside the 0.45 allowed.
    const engine::Vector3 left = camera_->WorldToScreenPoint({-1.4f, 0, 0}), right = camera_->WorldToScreenPoint({1.4f, 0, 0});
    const engine::Vector3 top = camera_->WorldToScreenPoint({0, 0.45f, 0}), bottom = camera_->WorldToScreenPoint({0, -0.45f, 0});
    EXPECT_GE(ink.minX, left.x);
    EXPECT_LE(ink.maxX, right.x);
    EXPECT_GE(ink.minY, HEIGHT - top.y);
    EXPECT_LE(ink.maxY, HEIGHT - bottom.y);
    EXPECT_GT(ink.maxX - ink.minX, 50) << "a line of four letters, not a dot";
    // With about 80 x 18 pixels this compares 79 with 34; a line running up the y axis would fail.
    EXPECT_GT(ink.maxX - ink.minX, 2 * (ink.maxY - ink.minY)) << "laid along the object's x axis";
}

TEST_F(WorldTextRenderTest, AlignmentPlacesTheLinesAboutTheOrigin) {
    // Off the centre of the screen, so text placed about the screen's middle instead of the
    // object's origin fails.
    text_->GetTransform().SetPosition({0.3f, -0.2f, 0});
    int ox = 0, oy = 0;
    Origin(ox, oy);
    struct Case {
        richtext::TextAlignment alignment;
        const char* name;
    };
    for (const Case& c : {Case{richtext::TextAlignment::Center, "Center"}, Case{richtext::TextAlignment::TopLeft, "TopLeft"},
                          Case{richtext::TextAlignment::BottomRight, "BottomRight"}, Case{richtext::TextAlignment::Baseline, "Baseline"}}) {
        SCOPED_TRACE(c.name);
        text_->alignment = c.alignment;
        const Ink ink = Find(Shot(), Hue::Green);
        // Guards the edge checks below, which would read the starting values of an empty Ink. A
        // failure here ends the whole test, so the remaining alignments are not tried.
        ASSERT_GT(ink.count, 300);
        switch (c.alignment.h) {
            case richtext::HorizontalAlignment::Left:  // the first letter starts at the origin, the line runs to screen right
                EXPECT_GE(ink.minX, ox - 1);
                // One pixel of slack outward covers the rounding of the origin; up to six inward
                // leave room for the blank margin beside a letter.
                EXPECT_LE(ink.minX, ox + 6);
                break;
            case richtext::HorizontalAlignment::Right:
                EXPECT_LE(ink.maxX, ox + 1);
                EXPECT_GE(ink.maxX, ox - 6);
                break;
            default: EXPECT_NEAR((ink.minX + ink.maxX) / 2, ox, 3);
        }
        switch (c.alignment.v) {
            case richtext::VerticalAlignment::Top: EXPECT_GE(ink.minY, oy) << "+y is up: the lines hang below"; break;
            case richtext::VerticalAlignment::Bottom: EXPECT_LT(ink.maxY, oy); break;
            // H has nothing below the baseline, so its lowest row of ink marks the baseline
            // itself.
            case richtext::VerticalAlignment::Baseline: EXPECT_NEAR(ink.maxY, oy, 2) << "capitals stand on the origin"; break;
            default: EXPECT_NEAR((ink.minY + ink.maxY) / 2, oy, 3);
        }
    }
}

TEST_F(WorldTextRenderTest, RunsKeepTheirColoursAndRightToLeftTextsMirror) {
    // Both runs have three equal letters, so in a centred line the colours meet at the origin. The
    // tags override the green set on the component.
    text_->text = "<color=#FF0000>HHH</color><color=#00FF00>HHH</color>";
    int ox = 0, oy = 0;
    Origin(ox, oy);
    const platform::Image ltr = Shot();
    const Ink red = Find(ltr, Hue::Red), green = Find(ltr, Hue::Green);
    ASSERT_GT(red.count, 150);
    ASSERT_GT(green.count, 150);
    EXPECT_LT(red.maxX, ox);
    EXPECT_GT(green.minX, ox);

    // Only the flag changes on the same object; the next shot must lay the text out anew, with red
    // and green changing sides.
    text_->isRightToLeftText = true;
    const platform::Image rtl = Shot();
    const Ink redRtl = Find(rtl, Hue::Red), greenRtl = Find(rtl, Hue::Green);
    ASSERT_GT(redRtl.count, 150);
    EXPECT_GT(redRtl.minX, ox) << "the first run reads from the right";
    EXPECT_LT(greenRtl.maxX, ox);
}

TEST_F(WorldTextRenderTest, ABoxInFrontHidesTheTextAndOneBehindDoesNot) {
    // The box spans z = -2.1 to -1.9, between the camera and the text, and is wider and higher
    // than the text.
    auto* box = Box({0, 0, -2}, {4, 2, 0.2f});
    EXPECT_EQ(Find(Shot(), Hue::Green).count, 0) << "depth-tested against the scene";
    // No green pixels could also mean that the text was never drawn; the count rules that out.
    EXPECT_EQ(World().LastTexts(), 1) << "drawn, and hidden by the box";

    box->GetTransform().SetPosition({0, 0, 1});
    const platform::Image behind = Shot();
    EXPECT_GT(Find(behind, Hue::Green).count, 300) << "over the box";
    // A point on the box's front face (1 - 0.1 = 0.9), above the letters, which end below 0.45,
    // and under the box's top edge at 1.
    const Vector3 boxFace = camera_->WorldToScreenPoint({0, 0.8f, 0.9f});
    EXPECT_GT(behind.At(static_cast<int>(boxFace.x), HEIGHT - static_cast<int>(boxFace.y), 0), 10) << "the grey box around the text, not the sky";

    // Flush against the box's front face, as a sign on a wall.
    box->GetTransform().SetPosition({0, 0, 0.1f});
    // The front face is now at 0.1 - 0.1 = 0, the text's own plane, so the text has to win where
    // the depths are equal.
    EXPECT_GT(Find(Shot(), Hue::Green).count, 300);
}

TEST_F(WorldTextRenderTest, UnusableSizesDrawNothing) {
    // NaN is neither above nor below zero, so a plain check for sizes of zero or less would let it
    // through; infinity passes a check for positive sizes.
    for (const float units : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(units);
        text_->unitsPerPoint = units;
        EXPECT_EQ(Find(Shot(), Hue::Green).count, 0);
        // Unlike text hidden by a box, these texts are left out before they are counted.
        EXPECT_EQ(World().LastTexts(), 0);
    }
}

// No window is needed: the scale comes from plain numbers, units per point times pixels per unit
// divided by w, then rounded to a power of two and limited.
TEST(WorldTextRasterScale, PowersOfTwoNearTheScreenSizeWithinTheFontLimits) {
    using platform::WorldTextRenderer;
    // 0.01 units per point seen at w = 2 through 400 pixels per unit: 2 pixels per point.
    EXPECT_FLOAT_EQ(WorldTextRenderer::RasterScale(0.01f, 2.0f, 400.0f, 36.0f), 2.0f);
    EXPECT_FLOAT_EQ(WorldTextRenderer::RasterScale(0.01f, 2.0f, 640.0f, 36.0f), 4.0f) << "3.2 rounds to the nearer power";
    // The raw scale is 0.01 * 400 / 0.01 = 400. At 36 points a scale of 8 gives 288 pixels, while
    // 16 would give 576.
    EXPECT_FLOAT_EQ(WorldTextRenderer::RasterScale(0.01f, 0.01f, 400.0f, 36.0f), 8.0f) << "very close: kept within 300 pixels";
    // The raw scale is 0.008, raised to 0.5, which still gives 18 pixel glyphs.
    EXPECT_FLOAT_EQ(WorldTextRenderer::RasterScale(0.01f, 500.0f, 400.0f, 36.0f), 0.5f) << "far away: still legible glyphs";
    EXPECT_FLOAT_EQ(WorldTextRenderer::RasterScale(0.01f, -3.0f, 400.0f, 36.0f), 1.0f) << "behind the camera";
    EXPECT_GT(WorldTextRenderer::RasterScale(0.01f, 2.0f, 400.0f, 1000.0f) * 1000.0f, 0.0f);
    // The size limit wins over the 0.5 used for far text: at 1000 points even 0.5 would give 500
    // pixels, so the scale must drop to 0.3 or less.
    EXPECT_LE(WorldTextRenderer::RasterScale(0.01f, 2.0f, 400.0f, 1000.0f) * 1000.0f, 300.0f);
}

}  // namespace
}  // namespace platformtest
