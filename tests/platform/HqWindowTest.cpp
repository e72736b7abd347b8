// The shipped headquarters in a real window, played with a (virtual) pad in both languages: the
// story skipped, a walk on the left stick to the commander, and her dialog drawn over the hall,
// its words against the left edge in English and against the right edge in Arabic. With
// IB_TEST_SHOTS set to a directory, the dialog's frame is saved there to look at.
#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/DataDir.h"
#include "engine/core/DisplayMode.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

class HqWindowTest : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        game::RegisterTypes();
        data_ = std::filesystem::temp_directory_path() / ("ib-hq-window-" + std::to_string(::getpid()) + GetParam());
        std::filesystem::create_directories(data_);
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x045E;  // an Xbox One pad's ids: SDL takes it for a game controller
        desc.product_id = 0x02EA;
        desc.name = "Headquarters Test Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        Drain();

        engine::EngineOptions options;
        options.contentDir = std::string(IB_TEST_DIR) + "/../content";
        options.dataDir = data_;
        options.firstScene = "HQ";
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        game::GameOptions run;
        run.language = GetParam();
        game::SetGameOptions(run);
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
        engine::DisplayMode::RequestResolution(1280, 720);  // the size the HUD is laid out for
        Drain(3);
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        game::SetGameOptions({});
        if (pad_) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
            SDL_JoystickClose(pad_);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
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

    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad_, button, 1);
        Drain(2);
        SDL_JoystickSetVirtualButton(pad_, button, 0);
        Drain(2);
    }
    // Frames until `done`, at most `frames` of them.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Drain(1);
        return done();
    }
    static bool Active(const std::string& path) {
        const engine::SceneObject* o = engine::World::Get().FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    static engine::UiRect RectOf(const std::string& path) { return engine::RectLayout::RectOf(*engine::World::Get().FindByPath(path)); }

    std::filesystem::path data_;
    SDL_Joystick* pad_ = nullptr;
};

// The columns of the rect that hold light text pixels, and of them the ones on the rect's lowest
// text row (the end of a wrapped paragraph).
struct TextSpan {
    int left = 1 << 30, right = -1;       // every text row
    int lastLeft = 1 << 30, lastRight = -1;  // the lowest text row
};

TextSpan FindText(const platform::Image& shot, const engine::UiRect& r) {
    auto light = [&](int x, int y) { return shot.At(x, y, 0) > 190 && shot.At(x, y, 1) > 190 && shot.At(x, y, 2) > 190; };
    TextSpan span;
    int lastRow = -1;
    for (int y = static_cast<int>(r.Top()); y < static_cast<int>(r.Bottom()); ++y)
        for (int x = static_cast<int>(r.Left()); x < static_cast<int>(r.Right()); ++x)
            if (light(x, y)) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
                lastRow = y;
            }
    // The lowest row of glyphs: everything within a line's height above the last light pixel.
    const int lineHeight = static_cast<int>(r.height / 3.5f);
    for (int y = std::max(static_cast<int>(r.Top()), lastRow - lineHeight / 2); y <= lastRow; ++y)
        for (int x = static_cast<int>(r.Left()); x < static_cast<int>(r.Right()); ++x)
            if (light(x, y)) {
                span.lastLeft = std::min(span.lastLeft, x);
                span.lastRight = std::max(span.lastRight, x);
            }
    return span;
}

TEST_P(HqWindowTest, TheCommandersDialogShowsOverTheHallWithItsWordsOnTheLanguagesSide) {
    const bool arabic = std::string(GetParam()) == "Arabic";
    ASSERT_TRUE(Until([] { return Active("GameUI/StoryPanel"); }, 30));
    Press(SDL_CONTROLLER_BUTTON_A);  // the skip button, selected for a pad
    ASSERT_TRUE(Until([] { return Active("GameUI/IngameUi"); }, 30));

    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // forward
    const bool reached = Until([] { return Active("GameUI/QuestCharacterDialog"); }, 600);
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, 0);
    ASSERT_TRUE(reached) << "the walk never reached the commander";
    Drain(3);

    const platform::Image shot = Shot();
    if (const char* dir = std::getenv("IB_TEST_SHOTS")) {
        std::string error;
        platform::SavePng(shot, std::filesystem::path(dir) / (std::string("hq-dialog-") + GetParam() + ".png"), error);
    }
    // The gold title on the header.
    const engine::UiRect header = RectOf("GameUI/QuestCharacterDialog/Box/Header");
    int gold = 0;
    for (int y = static_cast<int>(header.Top()); y < static_cast<int>(header.Bottom()); ++y)
        for (int x = static_cast<int>(header.Left()); x < static_cast<int>(header.Right()); ++x)
            if (shot.At(x, y, 0) > 200 && shot.At(x, y, 1) > 150 && shot.At(x, y, 2) < 140) ++gold;
    EXPECT_GT(gold, 50) << "no title on the dialog's header";

    // The words: a wrapped paragraph whose short last line sits on the language's side.
    const engine::UiRect words = RectOf("GameUI/QuestCharacterDialog/Box/Words");
    const TextSpan span = FindText(shot, words);
    ASSERT_GE(span.right, 0) << "no words on the dialog";
    const float slack = words.width * 0.05f;
    if (arabic) {
        EXPECT_GT(span.right, words.Right() - slack) << "Arabic words start at the right edge";
        EXPECT_GT(span.lastLeft, words.Left() + words.width * 0.25f) << "the last Arabic line ends short of the left";
    } else {
        EXPECT_LT(span.left, words.Left() + slack) << "English words start at the left edge";
        EXPECT_LT(span.lastRight, words.Right() - words.width * 0.25f) << "the last English line ends short of the right";
    }
    EXPECT_GT(span.lastRight - span.lastLeft, 10) << "the last line holds words";
}

INSTANTIATE_TEST_SUITE_P(Languages, HqWindowTest, ::testing::Values("English", "Arabic"));

}  // namespace
}  // namespace platformtest
