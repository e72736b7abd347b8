#pragma once
// One small window for a whole test suite, a fresh world per test, and frames read back as images.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "platform/sdl/Renderer.h"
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
