// The shipped headquarters in a real window, played with a (virtual) pad in both languages: the
// story skipped, a walk on the left stick to the commander, and her dialog drawn over the hall,
// its words against the left edge in English and against the right edge in Arabic. With
// IB_TEST_SHOTS set to a directory, the dialog's frame is saved there to look at.
#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

class HqWindowTest : public GameWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        pad_ = AttachPad("Headquarters Test Pad").Joystick();
        Drain();
        StartGame("HQ", GetParam(), true);
    }

    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad_, button, 1);
        Drain(2);
        SDL_JoystickSetVirtualButton(pad_, button, 0);
        Drain(2);
    }
    static bool Active(const std::string& path) {
        const engine::SceneObject* o = engine::World::Get().FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    static engine::UiRect RectOf(const std::string& path) { return engine::RectLayout::RectOf(*engine::World::Get().FindByPath(path)); }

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

    const platform::Image shot = Keep(std::string("hq-dialog-") + GetParam());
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
