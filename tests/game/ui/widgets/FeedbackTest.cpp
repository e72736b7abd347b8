// Widget sounds, progress sliders and flashing texts.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/widgets/FlashingText.h"
#include "game/ui/widgets/SliderRunTo1.h"
#include "packages/richtext/RichText.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

namespace widgettest {
namespace {

using Sounds_ = std::vector<std::string>;

// Two buttons stacked at the top left, then a toggle; each 200 x 50.
constexpr const char* WIDGETS = R"(
    {"name": "A", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [200, 50]},
      {"type": "Image"}, {"type": "Button"}, {"type": "ButtonSound", "_buttonSound": "sounds/click.wav"}]},
    {"name": "B", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 100], "sizeDelta": [200, 50]},
      {"type": "Image"}, {"type": "Button"}, {"type": "ButtonSound", "_buttonSound": "sounds/click.wav"}]},
    {"name": "T", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 200], "sizeDelta": [200, 50]},
      {"type": "Image"}, {"type": "Toggle"}, {"type": "ToggleSound", "_buttonSound": "sounds/click.wav"}]},
    {"name": "Bar", "components": [{"type": "RectLayout"}, {"type": "Slider", "interactable": false}, {"type": "SliderRunTo1"}]},
    {"name": "Blink", "components": [{"type": "RectLayout"}, {"type": "RichText", "text": "Press", "color": "#FF8020CC"},
      {"type": "FlashingText", "text": "UI/Blink", "speed": 2, "curve": [[0, 0.2, 0.8, 0.8], [1, 1, 0.8, 0.8]]}]})";

using FeedbackTest = WidgetTest;

TEST_F(FeedbackTest, ButtonsClickAndHoverAlikeForPointerAndNavigation) {
    StartWith(WIDGETS);
    Frame();
    // Drops whatever was played during start-up, so the lists below hold just the sounds of the
    // action before them.
    Sounds();
    Select("UI/A");
    EXPECT_EQ(Sounds(), (Sounds_{"hover"})) << "gaining the selection sounds like hovering";
    PressKey(engine::Key::DownArrow);
    EXPECT_EQ(Selected(), Find("UI/B"));
    EXPECT_EQ(Sounds(), (Sounds_{"hover"})) << "so does keyboard navigation";
    // The point (100, 25) lies inside A, which covers 0 to 200 across and 0 to 50 down. The
    // selection had moved on to B, so this hover comes from the pointer.
    engine::UiSystem::Get().PointerMove(100, 25);
    EXPECT_EQ(Sounds(), (Sounds_{"hover"}));
    Get<engine::Button>("UI/A")->Press();
    EXPECT_EQ(Sounds(), (Sounds_{"click"}));
}

TEST_F(FeedbackTest, TogglesClickOncePerChangeFromCodeTooAndStayQuietOnSelection) {
    StartWith(WIDGETS);
    Frame();
    Sounds();
    auto* toggle = Get<engine::Toggle>("UI/T");
    // The toggle starts off, so the three calls make two changes, on and off; the repeated true in
    // the middle must stay silent.
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(Sounds(), (Sounds_{"click", "click"}));
    Select("UI/T");
    EXPECT_TRUE(Sounds().empty());
    // T spans 200 to 250 down, so this point is inside it: the pointer gives a hover sound where
    // selection gave none.
    engine::UiSystem::Get().PointerMove(100, 225);
    EXPECT_EQ(Sounds(), (Sounds_{"hover"}));
}

TEST_F(FeedbackTest, AProgressSliderIsSetFromEventsAndFilledAtTheEnd) {
    StartWith(WIDGETS);
    auto* progress = Get<game::SliderRunTo1>("UI/Bar");
    progress->UpdateProgress(0.4f);
    EXPECT_FLOAT_EQ(Get<engine::Slider>("UI/Bar")->Value(), 0.4f);
    // The bar stands at 0.4 here, so finishing must fill it without any further progress event.
    progress->FinishLoading();
    EXPECT_FLOAT_EQ(Get<engine::Slider>("UI/Bar")->Value(), 1.0f);
}

TEST_F(FeedbackTest, AFlashingTextLoopsItsCurveOnScaledTimeAndOnlyMovesAlpha) {
    StartWith(WIDGETS);
    auto* flash = Get<game::FlashingText>("UI/Blink");
    auto* text = Get<richtext::RichText>("UI/Blink");
    double wrappedAt = -1;
    float previous = flash->Position();
    // A drop in position marks the wrap, and a negative wrappedAt means none has been seen. At
    // speed 2 the one-second curve takes 0.5 s, about 30 frames, so the limit of 45 leaves room
    // and still ends the loop if the text never wraps.
    for (int frame = 1; frame <= 45 && wrappedAt < 0; ++frame) {
        Frame();
        if (flash->Position() < previous) wrappedAt = frame / 60.0;
        previous = flash->Position();
    }
    EXPECT_NEAR(wrappedAt, 0.5, 1.0 / 60 + 1e-9) << "speed 2 over a one-second curve: about every half second";
    EXPECT_FLOAT_EQ(flash->Position(), 0.0f) << "it restarts at the beginning; the remainder is dropped";
    // Moves about a third into the curve, 10 frames of 2/60 each, so the opacity is sampled
    // partway through a loop.
    Frame(10);
    const float alpha = text->color.a;
    // The colour channels must still match the authored #FF8020; its alpha, CC, is not expected
    // back because the curve drives the opacity.
    EXPECT_NEAR(text->color.r, 1.0f, 1e-6);
    EXPECT_NEAR(text->color.g, 0x80 / 255.0f, 1e-6);
    EXPECT_NEAR(text->color.b, 0x20 / 255.0f, 1e-6);
    // At this scale 30 frames advance the curve by about 1e-7, far below the tolerance, so a
    // visible change would mean that the text runs on real time.
    engine::Time::SetTimeScale(1e-7f);
    Frame(30);
    EXPECT_NEAR(text->color.a, alpha, 1e-4) << "paused, it holds its opacity";
}

}  // namespace
}  // namespace widgettest
