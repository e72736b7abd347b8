// Prompts, layouts and icons that follow the device in hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Texture.h"
#include "engine/input/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/GameOptions.h"
#include "game/input/ControllerLayoutDisplaySwitcher.h"
#include "packages/localization/Localize.h"
#include "tests/game/input/InputFixture.h"

using namespace game;

namespace {

// A prompt row as the HUD and the menus carry them: a layout per device and a worded hint.
constexpr const char* PROMPTS = R"({"name": "Prompts", "components": [{"type": "RectLayout"}], "children": [
    {"name": "Row", "components": [{"type": "ControllerLayoutDisplaySwitcher", "_ps4ControllerLayout": "Prompts/Row/PS",
        "_xboxControllerLayout": "Prompts/Row/Xbox", "_keyboardControllerLayout": "Prompts/Row/Keyboard"}],
     "children": [{"name": "PS"}, {"name": "Xbox"}, {"name": "Keyboard"}]},
    {"name": "Hint", "components": [{"type": "Text", "text": "Press E"}, {"type": "Localize", "term": "SceneTerm"},
        {"type": "ControllerDependantText", "controllerTerm": "PadTerm", "keyboardTerm": "KeyTerm", "TouchTerm": "TouchTerm"}]}]})";

class DevicePresentationTest : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        Scene("Level1", R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"}, )" +
                            std::string(PROMPTS) + "]}");
        content_.Write("textures/ps.json", R"({"width": 2, "height": 2, "color": "#0000FF"})");
        content_.Write("textures/xbox.json", R"({"width": 2, "height": 2, "color": "#00FF00"})");
    }
    void TearDown() override {
        SetGameOptions({});
        engine::Platform::Reset();
        InputTest::TearDown();
    }

    // The names of the row's layouts that are switched on.
    static std::string Shown(const std::string& row = "Prompts/Row") {
        std::string out;
        for (const char* name : {"PS", "Xbox", "Keyboard", "Touch"}) {
            engine::SceneObject* o = Find(row + "/" + name);
            if (o && o->ActiveSelf()) out += (out.empty() ? "" : "+") + std::string(name);
        }
        return out;
    }
    static std::string HintTerm(const std::string& path = "Prompts/Hint") {
        return Find(path)->GetComponent<localization::Localize>()->term;
    }
    void Use(const std::string& device) {
        if (device == "keyboard") UseKeyboard();
        if (device == "mouse") UseMouse();
        if (device == "ps") UsePad(inputtest::PS_PAD);
        if (device == "xbox") UsePad(inputtest::XBOX_PAD);
        if (device == "other pad") UsePad(inputtest::OTHER_PAD);
        if (device == "touch") TapScreen();
    }
};

TEST_F(DevicePresentationTest, LayoutsAndPromptsFollowTheDeviceInHand) {
    ConnectPads();
    Start("Level1");
    UseKeyboard();
    struct Step {
        const char* use;
        const char* shown;
        const char* hint;
    };
    // The same row through a whole session: a pad that is neither PS- nor Xbox-style gets the
    // Xbox layout; a finger on the bare screen counts as touch input (the mouse family). Going from
    // one pad to another of a different kind is no change of device family, and the input
    // manager raises nothing for it: the row stays as it was until the family changes.
    const Step steps[] = {{"keyboard", "Keyboard", "KeyTerm"}, {"ps", "PS", "PadTerm"},          {"mouse", "Keyboard", "KeyTerm"},
                          {"xbox", "Xbox", "PadTerm"},         {"keyboard", "Keyboard", "KeyTerm"}, {"other pad", "Xbox", "PadTerm"},
                          {"touch", "Keyboard", "KeyTerm"},    {"ps", "PS", "PadTerm"},             {"xbox", "PS", "PadTerm"},
                          {"touch", "Keyboard", "KeyTerm"}};
    for (const Step& s : steps) {
        Use(s.use);
        EXPECT_EQ(Shown(), s.shown) << s.use;
        EXPECT_EQ(HintTerm(), s.hint) << s.use;
    }
}

TEST_F(DevicePresentationTest, ASwitchComesWithThePollThatNoticesTheDevice) {
    ConnectPads();
    Start("Level1");
    UseKeyboard();
    TouchPad(inputtest::PS_PAD);
    EXPECT_EQ(Shown(), "Keyboard") << "no poll yet";
    Seconds(0.5);
    EXPECT_EQ(Shown(), "PS");
    EXPECT_EQ(HintTerm(), "PadTerm");
}

TEST_F(DevicePresentationTest, KeyboardToMouseChangesNothingAndTheSwitchToAPadSwapsBoth) {
    ConnectPads();
    Start("Level1");
    UseKeyboard();
    // A designer's own change since the last switch stays until a switch to or from a pad.
    Find("Prompts/Row/PS")->SetActive(true);
    Find("Prompts/Hint")->GetComponent<localization::Localize>()->SetTerm("Custom");
    UseMouse();
    EXPECT_EQ(InputManager::CurrentActiveControlModule(), InputManager::LastActiveControlModule::Mouse);
    EXPECT_EQ(Shown(), "PS+Keyboard");
    EXPECT_EQ(HintTerm(), "Custom");
    UsePad(inputtest::XBOX_PAD);
    EXPECT_EQ(Shown(), "Xbox");
    EXPECT_EQ(HintTerm(), "PadTerm");
}

// Prompts that come up after the device was detected: on a panel shown later, in a scene loaded
// later. The layout switcher applies the device each time it is enabled; so does the prompt text,
// which would otherwise keep the keyboard wording its scene gave it in front of a pad player until
// the next change of device family.
TEST_F(DevicePresentationTest, APromptThatComesUpLaterShowsTheDeviceInHandAtOnce) {
    ConnectPads();
    Start("Level1");
    UsePad(inputtest::PS_PAD);
    engine::SceneObject* made = Make(R"({"name": "Later", "children": [
        {"name": "Row", "components": [{"type": "ControllerLayoutDisplaySwitcher", "_ps4ControllerLayout": "Later/Row/PS",
            "_xboxControllerLayout": "Later/Row/Xbox", "_keyboardControllerLayout": "Later/Row/Keyboard"}],
         "children": [{"name": "PS", "active": false}, {"name": "Xbox", "active": false}, {"name": "Keyboard"}]},
        {"name": "Hint", "components": [{"type": "Text"}, {"type": "Localize", "term": "KeyTerm"},
            {"type": "ControllerDependantText", "controllerTerm": "PadTerm", "keyboardTerm": "KeyTerm"}]}]})");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Shown("Later/Row"), "PS");
    EXPECT_EQ(HintTerm("Later/Hint"), "PadTerm");

    // Hidden and shown again after a change it heard about while hidden.
    made->SetActive(false);
    UseKeyboard();
    made->SetActive(true);
    EXPECT_EQ(Shown("Later/Row"), "Keyboard");
    EXPECT_EQ(HintTerm("Later/Hint"), "KeyTerm");
}

TEST_F(DevicePresentationTest, ADisabledSwitcherStillSwitchesAndADestroyedOneNoLonger) {
    ConnectPads();
    Start("Level1");
    UseKeyboard();
    engine::SceneObject* row = Find("Prompts/Row");
    auto* switcher = row->GetComponent<ControllerLayoutDisplaySwitcher>();
    switcher->SetEnabled(false);
    UsePad(inputtest::XBOX_PAD);
    EXPECT_EQ(Shown(), "Xbox");

    // Layouts that outlive their switcher.
    Make(R"({"name": "Set", "children": [
        {"name": "Loose", "children": [{"name": "PS", "active": false}, {"name": "Xbox", "active": false}, {"name": "Keyboard"}]},
        {"name": "Owner", "components": [{"type": "ControllerLayoutDisplaySwitcher", "_ps4ControllerLayout": "Set/Loose/PS",
            "_xboxControllerLayout": "Set/Loose/Xbox", "_keyboardControllerLayout": "Set/Loose/Keyboard"}]}]})");
    EXPECT_EQ(Shown("Set/Loose"), "Xbox");
    engine::Destroy(Find("Set/Owner"));
    Frame();
    UseKeyboard();
    EXPECT_EQ(Shown("Set/Loose"), "Xbox") << "a destroyed switcher no longer reacts";
    EXPECT_EQ(Shown(), "Keyboard");
}

// The layouts' own flags decide, not whether they show: a switch while their parent is hidden
// must not leave the old layout on beside the new one for when the parent comes back.
TEST_F(DevicePresentationTest, AtMostOneLayoutIsOnAfterASwitchUnderAHiddenParent) {
    ConnectPads();
    Start("Level1");
    UseKeyboard();
    Make(R"({"name": "Set", "children": [
        {"name": "Panel", "children": [{"name": "PS", "active": false}, {"name": "Xbox", "active": false}, {"name": "Keyboard"}]},
        {"name": "Switcher", "components": [{"type": "ControllerLayoutDisplaySwitcher", "_ps4ControllerLayout": "Set/Panel/PS",
            "_xboxControllerLayout": "Set/Panel/Xbox", "_keyboardControllerLayout": "Set/Panel/Keyboard"}]}]})");
    Find("Set/Panel")->SetActive(false);
    UsePad(inputtest::PS_PAD);
    Find("Set/Panel")->SetActive(true);
    EXPECT_EQ(Shown("Set/Panel"), "PS");
    EXPECT_FALSE(On("Set/Panel/Keyboard"));
}

TEST_F(DevicePresentationTest, TouchPlayersGetTheTouchLayoutAndWordingWhereThereIsOne) {
    ConnectPads();
    SetGameOptions(GameOptions{"", false, true});
    Start("Level1");
    engine::SceneObject* made = Make(R"({"name": "Touchy", "children": [
        {"name": "Row", "components": [{"type": "ControllerLayoutDisplaySwitcher", "_ps4ControllerLayout": "Touchy/Row/PS",
            "_xboxControllerLayout": "Touchy/Row/Xbox", "_keyboardControllerLayout": "Touchy/Row/Keyboard",
            "_touchControllerLayout": "Touchy/Row/Touch"}],
         "children": [{"name": "PS"}, {"name": "Xbox"}, {"name": "Keyboard"}, {"name": "Touch"}]}]})");
    ASSERT_NE(made, nullptr);
    TapScreen();
    EXPECT_EQ(Shown("Touchy/Row"), "Touch");
    EXPECT_EQ(Shown(), "Keyboard") << "a row without a touch layout gives touch players the keyboard's";
    EXPECT_EQ(HintTerm(), "TouchTerm");
    UsePad(inputtest::XBOX_PAD);
    EXPECT_EQ(Shown("Touchy/Row"), "Xbox");
    EXPECT_EQ(HintTerm(), "PadTerm");
    TapScreen();
    EXPECT_EQ(Shown("Touchy/Row"), "Touch");

    // A desktop player never gets the touch wording, even with a touch screen.
    SetGameOptions({});
    UsePad(inputtest::XBOX_PAD);
    TapScreen();
    EXPECT_EQ(Shown("Touchy/Row"), "Keyboard");
    EXPECT_EQ(HintTerm(), "KeyTerm");
}

TEST_F(DevicePresentationTest, AnIconSwitcherSetsItsIconAndIsGoneFromTheSecondFrame) {
    ConnectPads();
    Start("Level1");
    struct Case {
        const char* use;
        const char* sprite;  // the content path the image wears, "" for none
        float alpha;
    };
    const Case cases[] = {{"ps", "textures/ps.json", 1.0f},
                          {"xbox", "textures/xbox.json", 1.0f},
                          {"keyboard", "", 0.0f}};  // no keyboard sprite: invisible, never a wrong icon
    for (const Case& c : cases) {
        Use(c.use);
        engine::SceneObject* icon = Make(R"({"name": "Icon", "components": [{"type": "Image", "color": "#FFFFFFFF"},
            {"type": "ControllerIconSwitcher", "_ps4ControllerSprite": "textures/ps.json", "_xboxControllerSprite": "textures/xbox.json"}]})");
        ASSERT_NE(icon, nullptr);
        const auto* image = icon->GetComponent<engine::Image>();
        EXPECT_EQ(image->sprite ? image->sprite->Path() : "", c.sprite) << c.use;
        EXPECT_FLOAT_EQ(image->color.a, c.alpha) << c.use;
        EXPECT_FLOAT_EQ(image->color.r, 1.0f) << c.use;
        EXPECT_TRUE(Find("Icon")) << "still there in its first frame";
        Frame();
        EXPECT_FALSE(Find("Icon")) << c.use;
    }
    UsePad(inputtest::XBOX_PAD);  // nothing left listening: no destroyed switcher is reached
}

}  // namespace
