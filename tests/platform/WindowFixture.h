#pragma once
// One small window for a whole test suite, a fresh world per test, and frames read back as images;
// the whole game in that window, played with virtual pads.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataDir.h"
#include "engine/core/DisplayMode.h"
#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlBackend.h"
#include "support/EngineFixture.h"

namespace platformtest {

inline constexpr int WIDTH = 320;
inline constexpr int HEIGHT = 240;

class WindowTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite() {
        backend_ = std::make_unique<platform::SdlBackend>();
        platform::WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.audio = false;
        options.vsync = false;
        std::string error;
        if (!backend_->Open(options, error)) {
            openError_ = error;
            backend_.reset();
        }
    }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        if (!backend_) GTEST_FAIL() << "no window: " << openError_;
        EngineTest::SetUp();
        engine::RegisterUiTypes();
        Drain();
    }
    void TearDown() override {
        EngineTest::TearDown();
        if (backend_) backend_->GetRenderer().Textures().SetMipLimit(0);
    }

    platform::SdlBackend& Backend() { return *backend_; }

    // Runs one frame and returns what it showed.
    platform::Image Shot() {
        backend_->CaptureNextFrame();
        engine::Engine::Frame(*backend_);
        return backend_->CapturedFrame();
    }
    // Lets queued window events through.
    void Drain(int frames = 2) {
        for (int i = 0; i < frames; ++i) engine::Engine::Frame(*backend_);
    }

    engine::SceneObject* Canvas() {
        if (!canvas_) {
            canvas_ = engine::SceneObject::Create("Canvas");
            canvas_->AddComponent<engine::Canvas>();
        }
        return canvas_;
    }
    // A widget at pixel position `x, y` (top-left) of size `w, h`.
    engine::SceneObject* Widget(const std::string& name, float x, float y, float w, float h, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent ? parent : Canvas());
        o->AddComponent<engine::RectLayout>()->SetFixed({0, 0}, {x, y}, {w, h});
        return o;
    }
    engine::Image* Panel(const std::string& name, float x, float y, float w, float h, engine::Color color, engine::SceneObject* parent = nullptr) {
        auto* image = Widget(name, x, y, w, h, parent)->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    static inline std::unique_ptr<platform::SdlBackend> backend_;
    static inline std::string openError_;
    engine::SceneObject* canvas_ = nullptr;
};

// A virtual pad that SDL takes for a game controller, detached again when it goes. The default ids
// are an Xbox One pad's; a known pad's mapping may put the d-pad on a hat, so give it one.
class VirtualPad {
public:
    VirtualPad(const char* name, Uint16 vendor = 0x045E, Uint16 product = 0x02EA, int hats = 0) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.nhats = static_cast<Uint16>(hats);
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        pad_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        EXPECT_NE(pad_, nullptr) << SDL_GetError();
    }
    ~VirtualPad() {
        if (!pad_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
        SDL_JoystickClose(pad_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    SDL_Joystick* Joystick() const { return pad_; }

    // Through the pad's mapping: a known pad's buttons and axes are not in the controller's order.
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad_));
        const SDL_GameControllerButtonBind bind = gc ? SDL_GameControllerGetBindForAxis(gc, axis) : SDL_GameControllerButtonBind{};
        SDL_JoystickSetVirtualAxis(pad_, bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS ? bind.value.axis : axis, value);
    }
    void SetButton(SDL_GameControllerButton button, Uint8 value) {
        SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad_));
        const SDL_GameControllerButtonBind bind = gc ? SDL_GameControllerGetBindForButton(gc, button) : SDL_GameControllerButtonBind{};
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_HAT) {
            SDL_JoystickSetVirtualHat(pad_, bind.value.hat.hat, static_cast<Uint8>(value ? bind.value.hat.hat_mask : SDL_HAT_CENTERED));
            return;
        }
        SDL_JoystickSetVirtualButton(pad_, bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON ? bind.value.button : button, value);
    }

private:
    SDL_Joystick* pad_ = nullptr;
};

// The game as shipped in the window: its own content on a fresh data directory, in the language
// given as --lang gives it (no language question on a first start). Every test leaves the window
// as it found it: windowed at the suite's size, the render switches and the pads reset.
class GameWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        game::RegisterTypes();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');  // a parameterised test's "Name/1"
        data_ = std::filesystem::temp_directory_path() / ("ib-game-window-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(data_);
    }
    void TearDown() override {
        if (started_) engine::Engine::Shutdown();
        started_ = false;
        game::SetGameOptions({});
        pads_.clear();
        engine::DisplayMode::SetScreenMode(engine::ScreenMode::Windowed);
        engine::DisplayMode::RequestResolution(WIDTH, HEIGHT);
        Drain(3);
        engine::DisplayMode::Reset();
        engine::RenderPipeline::Reset();
        engine::RenderSettings::Reset();
        engine::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
        WindowTest::TearDown();
    }

    // Starts (or starts again) on `scene`. `hudSize`: at the size the HUD is laid out for.
    void StartGame(const std::string& scene, const std::string& language, bool hudSize = false) {
        if (started_) engine::Engine::Shutdown();
        engine::EngineOptions options;
        options.contentDir = std::string(IB_TEST_DIR) + "/../content";
        options.dataDir = data_;
        options.firstScene = scene;
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        game::GameOptions run;
        run.language = language;
        game::SetGameOptions(run);
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
        started_ = true;
        if (hudSize) engine::DisplayMode::RequestResolution(1280, 720);
        Drain(3);
    }
    // Frames until `done`, at most `frames` of them.
    bool Until(const std::function<bool()>& done, int frames = 120) {
        for (int i = 0; i < frames && !done(); ++i) Drain(1);
        return done();
    }
    VirtualPad& AttachPad(const char* name, Uint16 vendor = 0x045E, Uint16 product = 0x02EA, int hats = 0) {
        pads_.push_back(std::make_unique<VirtualPad>(name, vendor, product, hats));
        return *pads_.back();
    }
    // A frame, saved to $IB_TEST_SHOTS/<name>.png when that is set, to look at.
    platform::Image Keep(const std::string& name) {
        platform::Image shot = Shot();
        if (const char* dir = std::getenv("IB_TEST_SHOTS")) {
            std::string error;
            platform::SavePng(shot, std::filesystem::path(dir) / (name + ".png"), error);
        }
        return shot;
    }

    std::filesystem::path data_;
    bool started_ = false;
    std::vector<std::unique_ptr<VirtualPad>> pads_;
};

// How many pixels of `image` inside [x0, x1) x [y0, y1) are brighter than `threshold` in any channel.
inline int Ink(const platform::Image& image, int x0, int y0, int x1, int y1, int threshold = 96) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (image.At(x, y, 0) > threshold || image.At(x, y, 1) > threshold || image.At(x, y, 2) > threshold) ++n;
        }
    }
    return n;
}

// The horizontal extent of the ink in a band of rows; false when there is none.
inline bool InkColumns(const platform::Image& image, int y0, int y1, int& first, int& last) {
    first = image.width;
    last = -1;
    for (int x = 0; x < image.width; ++x) {
        if (Ink(image, x, y0, x + 1, y1) > 0) {
            first = std::min(first, x);
            last = x;
        }
    }
    return last >= 0;
}

}  // namespace platformtest
