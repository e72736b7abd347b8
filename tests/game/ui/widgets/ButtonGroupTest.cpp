// Option rows stepped by held input, arrows, Submit and code, with their sounds and reports.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/widgets/ButtonGroup.h"
#include "packages/localization/Localize.h"
#include "packages/richtext/RichText.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

namespace widgettest {
namespace {

using engine::Key;
using game::ButtonGroup;
using game::ButtonGroupManager;

// An options row of five entries with both arrows, shown as a plain text and as a term.
std::string OptionsRow(const std::string& name, const std::string& changeType, bool flip = false, int y = 0,
                       const std::string& options = R"(["A", "B", "C", "D", "E"])") {
    // The ButtonGroup finds its texts and arrows by full path, so a row must sit directly under UI
    // and its name must be unique there. The arrows have navigation "None" to keep the selection
    // on the row itself. Tests with several rows give them different y values so that they do not
    // overlap.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectLayout", "anchoredPosition": [0, )" + std::to_string(y) +
           R"(]}, {"type": "Image"},
        {"type": "ButtonGroup", "_valueChangeType": ")" + changeType + R"(", "_flipDirectionOnLocalize": )" + (flip ? "true" : "false") +
           R"(, "_options": )" + options + R"(, "_titleNotLocalized": "UI/)" + name + R"(/Value", "_titleLocalize": "UI/)" + name +
           R"(/Term", "_prevButton": "UI/)" + name + R"(/Prev", "_nextButton": "UI/)" + name + R"(/Next"}],
      "children": [
        {"name": "Value", "components": [{"type": "RectLayout"}, {"type": "RichText"}]},
        {"name": "Term", "components": [{"type": "RectLayout"}, {"type": "Text"}, {"type": "Localize"}]},
        {"name": "Prev", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button", "navigation": "None"}]},
        {"name": "Next", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button", "navigation": "None"}]}]})";
}

// Starts at 0.95 with a step of 0.1, so the first step up would reach 1.05 and has to be held at
// the maximum of 1.
constexpr const char* SLIDER_ROW = R"({"name": "Row", "components": [{"type": "RectLayout"}, {"type": "Image"},
      {"type": "ButtonGroup", "_slider": "UI/Row/Slider", "_sliderChangeValue": 0.1}],
    "children": [{"name": "Slider", "components": [{"type": "RectLayout"}, {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.95, "navigation": "None"}]}]})";

// Starts on, so a step to the right asks for a state the toggle already has.
constexpr const char* TOGGLE_ROW = R"({"name": "Row", "components": [{"type": "RectLayout"}, {"type": "Image"},
      {"type": "ButtonGroup", "_toggle": "UI/Row/Toggle", "_valueChangeType": "Action"}],
    "children": [{"name": "Toggle", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Toggle", "isOn": true, "navigation": "None"}]}]})";

// Collects the values a row reports through onValueChanged, so tests can compare the reports with
// what the row shows and which sounds it played.
class ButtonGroupTest : public WidgetTest {
protected:
    // The listener is added on the first call that finds a row, and the flag covers the whole
    // fixture: later calls add no second listener, which would double the reports, and a different
    // row asked for later is not listened to.
    ButtonGroup* Row(const std::string& name = "UI/Row") {
        ButtonGroup* row = Get<ButtonGroup>(name);
        if (row && !listening_) {
            row->onValueChanged.AddListener(engine::Callback<float>::Keyed(&reports_, [this](float v) { reports_.push_back(v); }));
            listening_ = true;
        }
        return row;
    }
    // Reads the text on screen rather than the index, so a row that steps without refreshing its
    // label is caught.
    std::string Shown(const std::string& row = "UI/Row") { return Get<richtext::RichText>(row + "/Value")->text; }

    std::vector<float> reports_;
    bool listening_ = false;
};

TEST_F(ButtonGroupTest, HeldRightRepeatsByTheRowsChangeType) {
    StartWith(OptionsRow("Continuous", "Continuous", false, -200) + "," + OptionsRow("Action", "Action", false, 0) + "," +
              OptionsRow("Increments", "Increments", false, 200));
    struct Case {
        const char* type;
        int indexAfter;   // of five, from 0, after ten frames held
        size_t steps;     // ticks and reports
    } cases[] = {{"Continuous", 4, 10}, {"Action", 4, 10}, {"Increments", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string path = std::string("UI/") + c.type;
        ButtonGroup* row = Get<ButtonGroup>(path);
        size_t reports = 0;
        // Counts into a variable local to this pass through the loop, which is why the listeners
        // are removed at the end of the pass: the callback would otherwise hold a reference to a
        // dead counter.
        row->onValueChanged.AddListener(engine::Callback<float>::Keyed(&reports, [&reports](float) { ++reports; }));
        Select(path);
        // Sounds returns what was played since the last call, so this discards anything the
        // selection caused before the ticks are counted.
        Sounds();
        engine::InputDevices::QueueKey(Key::RightArrow, true);
        size_t ticks = 0;
        for (int i = 0; i < 10; ++i) {
            Frame();
            for (const std::string& s : Sounds()) {
                if (s == "tick") ++ticks;
            }
            // The index i counts from 0, so this is the fourth frame: one step a frame goes from 0
            // to 4. The remaining six frames cannot move the row, yet still tick and report,
            // giving ten of each.
            if (i == 3 && c.indexAfter == 4) {
                EXPECT_EQ(row->SelectedIndex(), 4) << "the end is reached after four frames";
            }
        }
        engine::InputDevices::QueueKey(Key::RightArrow, false);
        Frame();
        EXPECT_EQ(row->SelectedIndex(), c.indexAfter);
        EXPECT_EQ(Shown(path), std::string(1, static_cast<char>('A' + c.indexAfter)));
        EXPECT_EQ(ticks, c.steps) << "a tick on every step, also at the end";
        EXPECT_EQ(reports, c.steps);
        EXPECT_EQ(Selected(), &row->Object()) << "horizontal input steps the row; it does not move the selection";
        row->onValueChanged.RemoveAllListeners();
    }
}

TEST_F(ButtonGroupTest, AnIncrementsRowReArmsOnlyOnceTheStickIsBackNearRest) {
    StartWith(OptionsRow("Row", "Increments"));
    ConnectPad();
    ButtonGroup* row = Row();
    Select("UI/Row");
    // Stick values before the pad's dead zone: 0.8 reads 0.75, 0.3 reads 0.125, 0.05 reads 0.
    const std::pair<float, int> pushes[] = {{0.8f, 1}, {0.3f, 1}, {0.8f, 1}, {0.05f, 1}, {0.8f, 2}, {-0.8f, 1}, {-0.3f, 1}, {-0.8f, 1}};
    // Only the first 0.8 steps; 0.3 is too far from rest to re-arm, so the next 0.8 does nothing.
    // After 0.05 the row is armed again and 0.8 gives 2. Going straight from 0.8 to -0.8 steps
    // back to 1 without a stop at rest, and -0.3 then fails to re-arm just as 0.3 did.
    for (const auto& [x, index] : pushes) {
        Stick(x);
        // Three frames at each position would also expose a row that repeats while held.
        Frame(3);
        EXPECT_EQ(row->SelectedIndex(), index) << "stick at " << x;
    }
}

TEST_F(ButtonGroupTest, ArabicFlipsHeldDirectionOnlyWhereTheRowAsksAndNeverTheArrows) {
    StartWith(OptionsRow("Flipped", "Increments", true, -100) + "," + OptionsRow("Plain", "Increments", false, 100));
    struct Case {
        const char* row;
        const char* language;
        int afterRight;  // from 2
    } cases[] = {{"Flipped", "Arabic", 1}, {"Flipped", "English", 3}, {"Plain", "Arabic", 3}};
    // Starting from 2 leaves room on both sides: a flipped Right gives 1, an unflipped one 3. The
    // language is set anew for each case, so the Flipped row must also go back to normal in
    // English.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " in " + c.language);
        localization::LocalizationManager::SetCurrentLanguage(c.language);
        const std::string path = std::string("UI/") + c.row;
        ButtonGroup* row = Get<ButtonGroup>(path);
        row->SetValue(2);
        Select(path);
        PressKey(Key::RightArrow);
        EXPECT_EQ(row->SelectedIndex(), c.afterRight);
        // Back to 2, since the key press left the row at 1 or 3 depending on the case and the
        // arrow checks expect 3 and then 2.
        row->SetValue(2);
        Get<engine::Button>(path + "/Next")->Press();
        EXPECT_EQ(row->SelectedIndex(), 3) << "the right arrow is next in every language";
        Get<engine::Button>(path + "/Prev")->Press();
        EXPECT_EQ(row->SelectedIndex(), 2);
    }
}

TEST_F(ButtonGroupTest, ASliderRowStepsItsSliderWhichKeepsItInRange) {
    StartWith(SLIDER_ROW);
    ButtonGroup* row = Row();
    auto* slider = Get<engine::Slider>("UI/Row/Slider");
    row->SeletNextValue();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    row->SeletNextValue();
    EXPECT_EQ(reports_, (std::vector<float>{1.0f, 1.0f})) << "reported also when already at the end";
    row->SelectPrevValue();
    EXPECT_NEAR(slider->Value(), 0.9f, 1e-6);
    EXPECT_NEAR(row->Value(), 0.9f, 1e-6);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"tick", "tick", "tick"}));
    // Four steps down from 0.9 land on 0.5. The comparison is exact on purpose, because repeatedly
    // subtracting 0.1 in floating point gathers rounding error that a tolerance would hide.
    for (int i = 0; i < 4; ++i) row->SelectPrevValue();
    EXPECT_EQ(slider->Value(), 0.5f) << "steps stay on their grid instead of drifting to 0.4999999";
}

TEST_F(ButtonGroupTest, AToggleRowIsSetByDirectionAndFlippedBySubmitOncePerCooldownEvenPaused) {
    StartWith(TOGGLE_ROW);
    ConnectPad();
    ButtonGroup* row = Row();
    auto* toggle = Get<engine::Toggle>("UI/Row/Toggle");
    Select("UI/Row");
    // Direction sets a state instead of flipping it: next means on, previous means off. The toggle
    // was on already, so this changes nothing but still reports 1.
    row->SeletNextValue();
    EXPECT_TRUE(toggle->IsOn());
    row->SelectPrevValue();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(reports_, (std::vector<float>{1.0f, 0.0f})) << "right reports on even when it was on already";
    reports_.clear();
    Sounds();

    // Scaled time now almost stands still, so a cooldown measured on it would not expire within
    // this test.
    engine::Time::SetTimeScale(1e-7f);
    engine::InputDevices::QueueJoystickButton(PAD, engine::GamepadButton::South, true);
    Frame();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(game::ButtonCooldownHandler::ButtonCooldown());
    engine::InputDevices::QueueJoystickButton(PAD, engine::GamepadButton::South, false);
    Frame(2);
    PadPress(engine::GamepadButton::South);  // about 0.07 s of real time after the first
    EXPECT_TRUE(toggle->IsOn()) << "a second Submit inside 0.1 s of real time is ignored";
    // Four more frames at about 1/60 s bring the time since the accepted Submit past 0.1 s, so the
    // next press counts and switches the toggle off. The ignored press leaves no report, hence
    // just 1 and 0 below.
    Frame(4);
    EXPECT_FALSE(game::ButtonCooldownHandler::ButtonCooldown()) << "the guard runs on real time, not the paused clock";
    PadPress(engine::GamepadButton::South);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(reports_, (std::vector<float>{1.0f, 0.0f}));
    for (const std::string& s : Sounds()) EXPECT_NE(s, "tick") << "Submit plays no tick";
}

TEST_F(ButtonGroupTest, WritingTheValueShowsItWithoutSoundOrReport) {
    StartWith(OptionsRow("Row", "Continuous") + "," + R"({"name": "T", "components": [{"type": "RectLayout"}, {"type": "Toggle", "isOn": false}]},
        {"name": "TRow", "components": [{"type": "RectLayout"}, {"type": "ButtonGroup", "_toggle": "UI/T"}]})");
    ButtonGroup* row = Row();
    Sounds();
    // Fractions are cut off, not rounded, so 2.7 selects index 2; values outside the five options
    // are clamped, 9 to index 4 and -3 to index 0.
    const std::pair<float, int> writes[] = {{2.7f, 2}, {9.0f, 4}, {-3.0f, 0}, {1.0f, 1}};
    for (const auto& [value, index] : writes) {
        row->SetValue(value);
        EXPECT_EQ(row->SelectedIndex(), index) << value;
        EXPECT_EQ(Shown(), std::string(1, static_cast<char>('A' + index)));
        EXPECT_EQ(Get<localization::Localize>("UI/Row/Term")->term, Shown()) << "the term follows too";
    }
    ButtonGroup* toggleRow = Get<ButtonGroup>("UI/TRow");
    auto* toggle = Get<engine::Toggle>("UI/T");
    toggleRow->SetValue(1.0f);
    EXPECT_TRUE(toggle->IsOn());
    toggleRow->SetValue(0.5f);
    EXPECT_FALSE(toggle->IsOn()) << "only exactly 1 is on";
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ButtonGroupTest, ARowWithoutOptionsIgnoresChangesAndSaysSoOnce) {
    // With an empty list there is no valid index to step to or clamp to. Both steps and the write
    // must leave the index at 0, and all of them together may log a single message.
    StartWith(OptionsRow("Row", "Continuous", false, 0, "[]"));
    ButtonGroup* row = Row();
    Sounds();
    row->SeletNextValue();
    row->SelectPrevValue();
    row->SetValue(3);
    EXPECT_EQ(row->SelectedIndex(), 0);
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(log_.Count("option row has no options"), 1u);
}

TEST_F(ButtonGroupTest, OnlyVerticalNavigationLeavesARow) {
    StartWith(OptionsRow("Row", "Increments") + "," + OptionsRow("Below", "Increments", false, 150));
    ButtonGroup* row = Row();
    Select("UI/Row");
    // The manager keeps the selected row and its change type as shared static state, which has to
    // follow the selection from row to row.
    EXPECT_EQ(ButtonGroupManager::selectedButtonGroup.Get(), row);
    // The row is already at its first option, so Left has nowhere to step; even then the key must
    // not carry the selection away.
    PressKey(Key::LeftArrow);
    EXPECT_EQ(Selected(), &row->Object());
    PressKey(Key::DownArrow);
    EXPECT_EQ(Selected(), Find("UI/Below"));
    EXPECT_EQ(ButtonGroupManager::selectedButtonGroup.Get(), Get<ButtonGroup>("UI/Below"));
    EXPECT_EQ(ButtonGroupManager::valueChangeType, game::ValueChangeType::Increments);
}

TEST_F(ButtonGroupTest, ADestroyedRowStopsCountingAtOnce) {
    StartWith(OptionsRow("Row", "Continuous"));
    Select("UI/Row");
    engine::Destroy(Find("UI/Row"));
    // The row was selected when destroyed, so the manager's reference must read as null
    // afterwards, and the held key must find no row to step.
    Frame();  // objects go at the end of the frame
    engine::InputDevices::QueueKey(Key::RightArrow, true);
    Frame(3);
    EXPECT_EQ(ButtonGroupManager::selectedButtonGroup.Get(), nullptr);
    EXPECT_TRUE(Sounds().empty());
}

}  // namespace
}  // namespace widgettest
