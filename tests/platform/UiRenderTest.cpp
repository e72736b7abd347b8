// The UI as it reaches the screen: panels, group alpha, textures, clipping, the texture limit.
#include "engine/content/Texture.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using engine::Color;

// Draws small UI scenes and compares pixels read back from the frame with the colours expected
// there. Two tests build widgets through the fixture and take Shot(), which runs a whole engine
// frame. The clipping test hands draw items straight to the UI renderer between Begin and End,
// then reads the framebuffer itself. The downsampling test needs no window and works on plain
// bytes. Colours are compared channel by channel within a tolerance, and alpha is not compared.
void ExpectPixel(const platform::Image& image, int x, int y, int r, int g, int b, int tolerance = 6) {
    EXPECT_NEAR(image.At(x, y, 0), r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(image.At(x, y, 1), g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(image.At(x, y, 2), b, tolerance) << "blue at " << x << "," << y;
}

std::shared_ptr<engine::Texture> Checker(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Neighbours differ in both directions, so any 2x2 block holds two black and two white
            // pixels and averages to about 127.
            const uint8_t v = ((x + y) % 2) ? 255 : 0;
            uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return engine::Texture::FromPixels(size, size, std::move(px));
}

using UiRenderTest = WindowTest;

TEST_F(UiRenderTest, PanelsShowTheirColoursWhereTheyAre) {
    Panel("Red", 20, 20, 100, 60, Color::Red());
    engine::SceneObject* faded = Widget("Faded", 160, 20, 100, 60);
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    // The position counts from the parent, so this panel covers x 160 to 259 and y 20 to 79 on
    // screen.
    Panel("Green", 0, 0, 100, 60, Color::Green(), faded);
    Panel("Over", 60, 40, 20, 20, Color::Blue());  // later in the hierarchy: on top

    const platform::Image shot = Shot();
    ASSERT_EQ(shot.width, WIDTH);
    ExpectPixel(shot, 30, 30, 255, 0, 0);
    ExpectPixel(shot, 70, 50, 0, 0, 255);
    // Group alpha 0.5 over the black background: 255 * 0.5 is about 128.
    ExpectPixel(shot, 200, 50, 0, 128, 0, 10);
    ExpectPixel(shot, 10, 10, 0, 0, 0);      // outside every panel
    ExpectPixel(shot, 30, 120, 0, 0, 0);
    ExpectPixel(shot, 119, 79, 255, 0, 0);   // the panel's last pixel row and column
    // Edges are half-open: 20 + 100 = 120 and 20 + 60 = 80 are the first column and row outside.
    ExpectPixel(shot, 120, 80, 0, 0, 0);
}

TEST_F(UiRenderTest, ClipRectsCutItemsAndTexturesStretchOverTheRect) {
    platform::UiRenderer& ui = Backend().GetRenderer().Ui();
    engine::UiDrawItem clipped;
    clipped.rect = {0, 0, 200, 100};
    clipped.color = Color::White();
    clipped.clipped = true;
    clipped.clip = {50, 20, 40, 30};
    engine::UiDrawItem textured;
    textured.rect = {200, 120, 100, 100};
    textured.color = Color(1, 0, 0, 1);  // tints the texture
    std::vector<uint8_t> halves = {0, 0, 255, 255, 0, 255, 0, 255};  // blue left, green right
    textured.texture = engine::Texture::FromPixels(2, 1, halves);

    ui.Begin(WIDTH, HEIGHT);
    // No engine frame runs in this test, so the background must be cleared by hand.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw({clipped, textured});
    ui.End();
    const platform::Image shot = platform::ReadFramebuffer(WIDTH, HEIGHT);
    ExpectPixel(shot, 60, 30, 255, 255, 255);
    // The clip covers x 50 to 89 and y 20 to 49. This probe and the next two lie inside the item's
    // rect but outside the clip.
    ExpectPixel(shot, 45, 30, 0, 0, 0);
    ExpectPixel(shot, 60, 55, 0, 0, 0);
    ExpectPixel(shot, 95, 30, 0, 0, 0);
    // Red tint over blue and green leaves black: the tint multiplies.
    ExpectPixel(shot, 205, 170, 0, 0, 0);
    textured.color = Color::White();
    ui.Begin(WIDTH, HEIGHT);
    ui.Draw({textured});
    ui.End();
    const platform::Image plain = platform::ReadFramebuffer(WIDTH, HEIGHT);
    // Each texel spans 50 pixels. The probes sit close to the outer edges, away from the middle
    // where filtering may mix blue and green.
    ExpectPixel(plain, 205, 170, 0, 0, 255, 20);
    ExpectPixel(plain, 295, 170, 0, 255, 0, 20);
}

TEST_F(UiRenderTest, TextureLimitUploadsHalfSizeAndBlursFineDetail) {
    auto checker = Checker(64);
    // The panel is as large as the texture, one texel per pixel, so the first shot shows the
    // checker unblended.
    auto* image = Panel("Checker", 0, 0, 64, 64, Color::White());
    image->sprite = checker;
    const platform::Image sharp = Shot();
    int w = 0, h = 0;
    Backend().GetRenderer().Textures().UploadedSize(checker.get(), w, h);
    EXPECT_EQ(w, 64);

    // One halving takes 64 to 32. The same texture was already uploaded at full size, so the new
    // limit must reach it too; the fixture's TearDown sets the limit back to 0.
    Backend().GetRenderer().Textures().SetMipLimit(1);
    const platform::Image limited = Shot();
    Backend().GetRenderer().Textures().UploadedSize(checker.get(), w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    // A one-pixel checker averages to grey at half size; at full size it stays black and white.
    int sharpExtremes = 0, limitedExtremes = 0;
    for (int y = 8; y < 56; ++y) {
        for (int x = 8; x < 56; ++x) {
            sharpExtremes += (sharp.At(x, y, 0) < 40 || sharp.At(x, y, 0) > 215) ? 1 : 0;
            limitedExtremes += (limited.At(x, y, 0) < 40 || limited.At(x, y, 0) > 215) ? 1 : 0;
        }
    }
    // The loop visits 48 * 48 = 2304 pixels: more than 2073 must be near black or white when
    // sharp, and fewer than 230 when limited.
    EXPECT_GT(sharpExtremes, 48 * 48 * 9 / 10);
    EXPECT_LT(limitedExtremes, 48 * 48 / 10);
}

TEST(TextureDownsample, HalvesWithABoxAndStopsAtOnePixel) {
    std::vector<uint8_t> px = {0, 0, 0, 255, 200, 100, 40, 255, 0, 0, 0, 255, 200, 100, 40, 255,
                               0, 0, 0, 255, 200, 100, 40, 255, 0, 0, 0, 255, 200, 100, 40, 255};  // 4x2
    int w = 4, h = 2;
    // Each 2x2 block becomes one pixel: red (0 + 200 + 0 + 200) / 4 = 100, green 50, alpha still
    // 255.
    platform::GlTextureCache::Downsample(px, w, h, 1);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(px[0], 100);
    EXPECT_EQ(px[1], 50);
    EXPECT_EQ(px[3], 255);
    // Five halvings are asked for, but 2x1 becomes 1x1 after one; the buffer shrinks along to a
    // single RGBA pixel.
    platform::GlTextureCache::Downsample(px, w, h, 5);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(px.size(), 4u);
}

}  // namespace
}  // namespace platformtest
