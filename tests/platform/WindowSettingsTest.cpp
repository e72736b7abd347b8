// The player's display and render settings reaching the real window: a size, full screen,
// vertical sync and a render switch asked for in one frame show in the next; and the sliced skin
// images the options screen is drawn with.
#include <SDL2/SDL.h>

#include "engine/content/Texture.h"
#include "engine/core/DisplayMode.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiScreen.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

class WindowSettingsTest : public WindowTest {
protected:
    void TearDown() override {
        // Back to the window every other test expects.
        engine::DisplayMode::SetScreenMode(engine::ScreenMode::Windowed);
        engine::DisplayMode::RequestResolution(WIDTH, HEIGHT);
        engine::DisplayMode::SetVSync(engine::VSyncMode::Off);
        Drain(3);
        engine::RenderPipeline::Reset();
        WindowTest::TearDown();
    }
};

TEST_F(WindowSettingsTest, ANewSizeShowsInTheNextFrame) {
    EXPECT_EQ(Shot().width, WIDTH);
    engine::DisplayMode::RequestResolution(400, 300);
    const platform::Image next = Shot();
    EXPECT_EQ(next.width, 400);
    EXPECT_EQ(next.height, 300);
    EXPECT_EQ(engine::Screen::Width(), 400);
    EXPECT_EQ(engine::UiScreen::Height(), 300) << "the UI lays out on the new size too";
}

// Full screen is carried out by the display server's window manager (the test server has none, so
// the picture itself is not checked): the window is asked for it and takes the display's size, and
// windowed mode comes back at the size the player chose, not the one from before.
TEST_F(WindowSettingsTest, FullScreenIsAskedForAndWindowedComesBackAtTheRequestedSize) {
    engine::DisplayMode::RequestResolution(360, 270);
    Shot();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    engine::DisplayMode::SetScreenMode(engine::ScreenMode::FullScreen);
    Drain(3);
    EXPECT_NE(SDL_GetWindowFlags(Backend().Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(Backend().Width(), desktop.w);
    EXPECT_EQ(Backend().Height(), desktop.h);
    engine::DisplayMode::SetScreenMode(engine::ScreenMode::Windowed);
    Drain(3);
    const platform::Image windowed = Shot();
    EXPECT_EQ(SDL_GetWindowFlags(Backend().Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(windowed.width, 360);
    EXPECT_EQ(windowed.height, 270);
}

TEST_F(WindowSettingsTest, VerticalSyncFollowsTheRequest) {
    if (SDL_GL_SetSwapInterval(1) != 0) GTEST_SKIP() << "this display offers no vertical sync: " << SDL_GetError();
    SDL_GL_SetSwapInterval(0);
    engine::DisplayMode::SetVSync(engine::VSyncMode::Off);
    Shot();
    engine::DisplayMode::SetVSync(engine::VSyncMode::On);
    Shot();
    EXPECT_NE(SDL_GL_GetSwapInterval(), 0);
    engine::DisplayMode::SetVSync(engine::VSyncMode::Off);
    Shot();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

TEST_F(WindowSettingsTest, ARenderSwitchShowsInTheNextFrame) {
    engine::RegisterRenderTypes();
    auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 1, -4});
    engine::SceneObject::Create("Box")->AddComponent<engine::MeshRenderer>()->primitive = engine::PrimitiveMesh::Box;
    Shot();
    EXPECT_EQ(Backend().GetRenderer().Scene().LastFrame().targetWidth, WIDTH);
    engine::RenderPipeline::Active()->SetRenderScale(0.5f);  // full resolution switched off
    Shot();
    EXPECT_EQ(Backend().GetRenderer().Scene().LastFrame().targetWidth, WIDTH / 2);
    camera->renderPostProcessing = true;
    Shot();
    EXPECT_TRUE(Backend().GetRenderer().Scene().LastFrame().post);
}

// A 64-pixel sprite: a red ring 16 pixels wide around green.
std::shared_ptr<engine::Texture> Framed() {
    constexpr int SIZE = 64, RING = 16;
    std::vector<uint8_t> px(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const bool ring = x < RING || y < RING || x >= SIZE - RING || y >= SIZE - RING;
            uint8_t* p = &px[static_cast<size_t>((y * SIZE + x) * 4)];
            p[0] = ring ? 255 : 0;
            p[1] = ring ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    }
    return engine::Texture::FromPixels(SIZE, SIZE, std::move(px));
}

TEST_F(WindowSettingsTest, ASlicedImageKeepsItsBorderWhateverItsSize) {
    engine::Image* sliced = Panel("Sliced", 20, 20, 240, 120, engine::Color::White());
    sliced->sprite = Framed();
    sliced->border = 16;
    engine::Image* stretched = Panel("Stretched", 20, 160, 240, 60, engine::Color::White());
    stretched->sprite = Framed();
    const platform::Image shot = Shot();
    auto red = [&](int x, int y) { return shot.At(x, y, 0) > 200 && shot.At(x, y, 1) < 60; };
    auto green = [&](int x, int y) { return shot.At(x, y, 1) > 200 && shot.At(x, y, 0) < 60; };
    EXPECT_TRUE(red(25, 80));
    EXPECT_TRUE(green(46, 80)) << "the left edge stays 16 pixels wide";
    EXPECT_TRUE(green(234, 80));
    EXPECT_TRUE(red(255, 80));
    EXPECT_TRUE(red(140, 25));
    EXPECT_TRUE(green(140, 46)) << "and so does the top";
    EXPECT_TRUE(red(60, 190)) << "without a border the ring stretches with the image";
}

}  // namespace
}  // namespace platformtest
