// The options screen as the game ships it (content/templates/ui/OptionsPanel.json): every widget
// applies its setting at once, the record is stored when the screen closes and read back when it
// wakes, and a stored line that does not read is mended.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/DisplayMode.h"
#include "game/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/input/InputManager.h"
#include "game/settings/GraphicsManager.h"
#include "game/settings/OptionsMenuPanel.h"
#include "game/ui/widgets/ButtonGroup.h"
#include "packages/fpscounter/FpsCounter.h"
#include "packages/localization/Localize.h"
#include "packages/richtext/RichText.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

namespace widgettest {
namespace {

namespace fs = std::filesystem;
using game::GameSettings;
using game::OptionsMenuPanel;

// Prefix for the row helpers below. A row such as "Audio/Music" is completed with "/Slider" or
// "/Toggle", while a ButtonGroup sits on the row object itself and needs no suffix.
const std::string PAGES = "MenuUI/OptionsPanel/Screen/Window/Pages/";
constexpr const char* DEFAULT_SETTINGS = "0_0_0_1_1_1_1_False_False_True_True_True_True_True";

// The main menu's panels with the shipped options screen, a camera that follows the switches and
// the scene's own fog.
const std::string MENU_SCENE = R"({"objects": [{"template": "templates/Bootstrap.json"},
    {"name": "Camera", "components": [{"type": "Camera", "renderShadows": true, "renderPostProcessing": true}, {"type": "CameraQualitySetter"}]},
    {"name": "Lighting", "components": [{"type": "SceneLighting", "fog": true}]},
    {"name": "MenuUI", "components": [{"type": "Canvas"}, {"type": "PanelsManager"}], "children": [
      {"name": "MainMenu", "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "MainMenu"}]},
      {"template": "templates/ui/OptionsPanel.json", "name": "OptionsPanel"}]}]})";

// A level without the options screen: its camera reads the stored record.
const std::string LEVEL_SCENE = R"({"objects": [{"template": "templates/Bootstrap.json"},
    {"name": "Camera", "components": [{"type": "Camera", "renderShadows": true, "renderPostProcessing": true}, {"type": "CameraQualitySetter"}]},
    {"name": "Lighting", "components": [{"type": "SceneLighting", "fog": true}]}]})";

// Runs the real screen: the shipped templates, textures, fonts, sounds and terms are copied into
// the test's own content folder. The pipeline, render settings, display mode and screen are static
// state shared by the whole process, so they are reset on both sides of a test.
class OptionsTest : public WidgetTest {
protected:
    // The base set-up comes first, then the files, then the localization that is started on them.
    // The static engine state is reset before a scene is registered, so the menu and the level
    // start from the same ground in each test.
    void SetUp() override {
        WidgetTest::SetUp();
        const fs::path source = IB_SOURCE_CONTENT_DIR;
        for (const char* dir : {"templates/ui", "textures/ui", "fonts"}) {
            fs::create_directories(content_.Root() / dir);
            // The recursive option takes subfolders along, and overwrite_existing replaces a file
            // that is already in the target folder, where a plain copy would raise an error.
            fs::copy(source / dir, content_.Root() / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        // The comma operator makes one statement of the two calls, so both belong to the loop
        // although it has no braces. The parent folder has to be made first because copy_file does
        // not create it.
        for (const char* file : {"templates/FpsCounter.json", "sounds/sfx_click.wav", "sounds/sfx_submit.wav", "sounds/sfx_back.wav", "localization/terms.csv"})
            fs::create_directories((content_.Root() / file).parent_path()), fs::copy_file(source / file, content_.Root() / file, fs::copy_options::overwrite_existing);
        localization::LocalizationManager::Reset();
        ASSERT_TRUE(localization::LocalizationManager::Initialize());
        localization::LocalizationManager::SetCurrentLanguage("English");
        engine::RenderPipeline::Reset();
        engine::RenderSettings::Reset();
        engine::DisplayMode::Reset();
        engine::Screen::Reset();
        engine::RenderPipeline::Active()->SetHdr(true);  // as the shipped pipeline has it
        Scene("MainMenu", MENU_SCENE);
        Scene("HQ", LEVEL_SCENE);
    }
    // Clearing the game options undoes the debug build that one test switches on. Left in place,
    // it would let the frame rate button survive in the tests that run afterwards.
    void TearDown() override {
        WidgetTest::TearDown();
        engine::RenderPipeline::Reset();
        engine::RenderSettings::Reset();
        engine::DisplayMode::Reset();
        engine::Screen::Reset();
        game::SetGameOptions({});
    }

    // Starts in the main menu with `stored` as the "Settings" line (none: no line).
    void StartMenu(const char* stored = nullptr) {
        // The line has to be in the preferences before the scene starts, because the screen reads
        // its record as it wakes and not when it is opened.
        if (stored) engine::Preferences::SetString(GameSettings::SETTINGS_SAVE_TAG, stored);
        Start("MainMenu");
    }
    // Dereferences the instance without a check, so it may be called only while a scene with the
    // options screen is loaded, which means after StartMenu and not after Start("HQ").
    OptionsMenuPanel& Options() { return *OptionsMenuPanel::Instance(); }
    void Open() {
        Panels().ShowPanel(game::Panels::Options);
        Frame(3);
    }
    void Close() {
        Options().Close();
        Frame();
    }
    // The fallback text tells a line that was not written from one that was written empty.
    std::string Stored() { return engine::Preferences::GetString(GameSettings::SETTINGS_SAVE_TAG, "<none>"); }
    // Reads the preferences file itself, so a value that has been set in memory but not yet
    // written out does not show up here.
    std::string OnDisk() { return Read(engine::Preferences::FilePath()); }

    engine::Slider& Slider(const std::string& row) { return *Get<engine::Slider>(PAGES + row + "/Slider"); }
    engine::Toggle& Toggle(const std::string& row) { return *Get<engine::Toggle>(PAGES + row + "/Toggle"); }
    game::ButtonGroup& Row(const std::string& row) { return *Get<game::ButtonGroup>(PAGES + row); }
    // The result is in decibels. An unknown parameter yields 0, which is also the value of full
    // volume, so the expectation inside is what reveals a misspelt name.
    static float Mixer(const char* parameter) {
        float dB = 0;
        EXPECT_TRUE(game::SoundManager::Instance()->MasterMixer()->GetFloat(parameter, dB)) << parameter;
        return dB;
    }
    static game::InputManager& Input() { return *game::InputManager::Instance(); }
    engine::Camera& Camera() { return *Get<engine::Camera>("Camera"); }
};

TEST_F(OptionsTest, TheShippedScreenHasEveryWidgetAndNamesWhatEachChanges) {
    StartMenu();
    game::GameSettingsUi& ui = Options().SettingsUi();
    // The references are checked together, before the code below dereferences the resolution row
    // and the two invert switches.
    EXPECT_TRUE(ui.language && ui.subtitlesToggle && ui.resolutionDropdown && ui.screenModeDropdown && ui.vSyncDropdown && ui.musicVolumeSlider &&
                ui.sfxVolumeSlider && ui.ambientVolumeSlider && ui.cameraSensitivitySlider && ui.invertXToggle && ui.invertYToggle &&
                ui.enableHdrToggle && ui.enablePostProcessingToggle && ui.enableShadowsToggle && ui.enableFogToggle && ui.enableHighResToggle);
    // The resolution row's texts are the sizes the window is asked for, entry by entry.
    const auto& sizes = game::GraphicsManager::Instance()->Resolutions();
    const auto& entries = ui.resolutionDropdown.Get()->Options();
    // This one has to be an ASSERT: the loop indexes the row's entries by the number of sizes and
    // would run past the end of a shorter list.
    ASSERT_EQ(entries.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(entries[i], std::to_string(sizes[i].width) + " × " + std::to_string(sizes[i].height));
    // The invert switches are labelled by the axis they really invert.
    auto label = [](const engine::Toggle* toggle) { return toggle->Object().Parent()->GetComponentInChildren<localization::Localize>(true)->term; };
    // The stored names and the axes cross over. invertX is the switch for looking up and down and
    // reaches the input manager as InvertY, while invertY is the horizontal one and reaches it as
    // InvertX.
    EXPECT_EQ(label(ui.invertXToggle.Get()), "InvertLookVertical");
    EXPECT_EQ(label(ui.invertYToggle.Get()), "InvertLookHorizontal");
}

TEST_F(OptionsTest, EveryWidgetAppliesItsSettingAtOnceAndTheRecordIsStoredOnClose) {
    StartMenu();
    Open();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> applied;
    } cases[] = {
        {"resolution", [&] { Row("Display/Resolution").SeletNextValue(), Row("Display/Resolution").SeletNextValue(); },
         [] { return engine::DisplayMode::RequestedWidth() == 1600 && engine::DisplayMode::RequestedHeight() == 900; }},
        {"screen mode", [&] { Row("Display/ScreenMode").SetValue(1), Row("Display/ScreenMode").SeletNextValue(); },
         [] { return engine::DisplayMode::GetScreenMode() == engine::ScreenMode::ExclusiveFullScreen && engine::Screen::FullScreen(); }},
        {"vertical sync", [&] { Row("Display/VerticalSync").SeletNextValue(); }, [] { return engine::DisplayMode::VSync() == engine::VSyncMode::Off; }},
        {"music", [&] { Slider("Audio/Music").SetValue(0.5f); }, [] { return std::abs(Mixer("MusicVolume") + 6.0206f) < 1e-3f; }},
        {"effects", [&] { Slider("Audio/Effects").SetValue(0.1f); },
         [] { return std::abs(Mixer("SfxVolume") + 20.0f) < 1e-3f && std::abs(Mixer("UiMasterVolume") + 20.0f) < 1e-3f; }},
        {"ambient", [&] { Slider("Audio/Ambient").SetValue(0.0f); }, [] { return std::abs(Mixer("AmbientVolume") + 106.0206f) < 1e-3f; }},
        {"camera sensitivity", [&] { Slider("Controls/CameraSensitivity").SetValue(1.4f); }, [] { return std::abs(Input().CameraSensitivity() - 1.4f) < 1e-6f; }},
        {"invert vertical look (stored as invertX)", [&] { Toggle("Controls/InvertVertical").SetIsOn(true); }, [] { return Input().InvertY() && !Input().InvertX(); }},
        {"invert horizontal look (stored as invertY)", [&] { Toggle("Controls/InvertHorizontal").SetIsOn(true); }, [] { return Input().InvertX(); }},
        {"HDR", [&] { Toggle("Graphics/Hdr").SetIsOn(false); }, [] { return !engine::RenderPipeline::Active()->Hdr(); }},
        {"post-processing", [&] { Toggle("Graphics/PostProcessing").SetIsOn(false); }, [&] { return !Camera().renderPostProcessing; }},
        {"shadows", [&] { Toggle("Graphics/Shadows").SetIsOn(false); },
         [&] { return engine::RenderPipeline::Active()->ShadowDistance() == 0.0f && !Camera().renderShadows; }},
        {"fog", [&] { Toggle("Graphics/Fog").SetIsOn(false); }, [] { return !engine::RenderSettings::Fog(); }},
        {"full resolution", [&] { Toggle("Graphics/FullResolution").SetIsOn(false); }, [] { return engine::RenderPipeline::Active()->RenderScale() == 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this check a case could pass because the state was already so, by default or
        // through an earlier case, and would prove nothing about its widget.
        EXPECT_FALSE(c.applied()) << "not so before the change";
        c.change();
        EXPECT_TRUE(c.applied()) << "applied the moment the widget changed";
    }
    EXPECT_EQ(Stored(), "<none>") << "nothing is stored while the screen is up";
    Close();
    // Traced from the cases: two steps take the resolution from 0 to 2, the screen mode is set to
    // 1 and stepped to 2, and one step takes vertical sync to 1. Then come the four slider values,
    // both inversions on and the five graphics switches off.
    const std::string line = "2_2_1_0.5_0.1_0_1.4_True_True_False_False_False_False_False";
    EXPECT_EQ(Stored(), line);
    EXPECT_NE(OnDisk().find(line), std::string::npos) << "written to disk at once";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MainMenu"}));
}

// Nearly every piece differs from its default, so a field that was skipped or swapped would show.
// The checks before Open prove that waking alone applies the record. Music at 0.3, for instance,
// has to stand at about -10.46 dB by then.
TEST_F(OptionsTest, AStoredRecordIsShownAndAppliedWhenTheScreenWakesAndRewrittenAsItWas) {
    const char* line = "3_1_1_0.3_0.8_0.6_0.7_False_True_False_True_False_True_False";
    StartMenu(line);
    EXPECT_EQ(Options().GameSettings().resolution, 3) << "valid before the screen is ever shown";
    EXPECT_NEAR(Mixer("MusicVolume"), game::SoundManager::GetRemappedVolume(0.3f), 1e-4);
    EXPECT_NEAR(Input().CameraSensitivity(), 0.7f, 1e-6);
    EXPECT_TRUE(Input().InvertX()) << "invertY drives the horizontal flag";
    EXPECT_FALSE(engine::RenderPipeline::Active()->Hdr());
    EXPECT_EQ(engine::RenderPipeline::Active()->ShadowDistance(), 0.0f);
    EXPECT_FALSE(Camera().renderShadows) << "the camera took the record before its first frame";
    EXPECT_TRUE(Camera().renderPostProcessing);
    EXPECT_EQ(engine::RenderPipeline::Active()->RenderScale(), 0.5f);
    // The display pieces are indices into the rows. Entry 3 is the size 1920 wide, screen mode 1
    // is FullScreen and vertical sync 1 is Off.
    EXPECT_EQ(engine::DisplayMode::RequestedWidth(), 1920) << "the display rows ask for their stored entries";
    EXPECT_EQ(engine::DisplayMode::GetScreenMode(), engine::ScreenMode::FullScreen);
    EXPECT_EQ(engine::DisplayMode::VSync(), engine::VSyncMode::Off);
    Open();
    EXPECT_EQ(Row("Display/Resolution").SelectedIndex(), 3);
    Close();
    EXPECT_EQ(Stored(), line) << "opening and closing without a change rewrites the same line";
}

// A slider notifies on a change of value. Both parameters are first put at -3 dB, which neither
// stored value would produce. After the load, -3 therefore means that no notification came, and
// -6.02 means that the 0.5 was applied.
TEST_F(OptionsTest, SlidersAlreadyAtTheStoredValueRaiseNothingSoTheMixerKeepsItsLevels) {
    Start("HQ");  // the managers first, in a scene without the screen
    game::SoundManager::Instance()->MasterMixer()->SetFloat("MusicVolume", -3.0f);
    game::SoundManager::Instance()->MasterMixer()->SetFloat("SfxVolume", -3.0f);
    // Written after the first scene has started and before the menu loads, so the screen's own
    // waking is what brings these values in.
    engine::Preferences::SetString(GameSettings::SETTINGS_SAVE_TAG, "0_0_0_1_0.5_1_1_False_False_True_True_True_True_True");
    engine::Scenes::Load("MainMenu");
    Frame(2);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), -3.0f) << "stored 1 is the slider's own value: no notification";
    EXPECT_NEAR(Mixer("SfxVolume"), -6.0206f, 1e-3);
}

// The preference is written first, so that a switch which did store its language would show as a
// changed value after Close. The row's entry 0 is English and entry 1 is Arabic.
TEST_F(OptionsTest, TheLanguageRowSwitchesAtOnceButLeavesTheStoredLanguage) {
    engine::Preferences::SetString("Language", "English");
    StartMenu();
    Open();
    Row("Game/Language").SeletNextValue();
    EXPECT_EQ(localization::LocalizationManager::CurrentLanguage(), "Arabic");
    EXPECT_NE(Get<richtext::RichText>("MenuUI/OptionsPanel/Screen/Window/Header/Title")->text, "Options") << "every text follows";
    Close();
    EXPECT_EQ(engine::Preferences::GetString("Language"), "English");
    Open();
    EXPECT_EQ(Row("Game/Language").SelectedIndex(), 1) << "the row shows the language in use";
}

TEST_F(OptionsTest, SubtitlesFollowTheSoundManagerAndAreNotStored) {
    StartMenu();
    Open();
    Toggle("Game/Subtitles").SetIsOn(true);
    EXPECT_TRUE(game::SoundManager::Instance()->SubtitlesEnabled());
    Close();
    // The line has no piece for subtitles, so it is still the default one although the switch was
    // turned on.
    EXPECT_EQ(Stored(), GameSettings().Serialize());
    // Changes the widget and leaves the sound manager as it is, so the two now disagree. Opening
    // has to settle it in the manager's favour, or the player's choice would look lost.
    Toggle("Game/Subtitles").SetIsOnWithoutNotify(false);  // as a new scene's screen would start
    Open();
    EXPECT_TRUE(Toggle("Game/Subtitles").IsOn());
}

// The stored line has shadows and high resolution off, so waking has already applied a shadow
// distance of 0 and a scale of 0.5. Turning them on has to bring back 100 and 1 and not whatever
// value the pipeline holds at that moment.
TEST_F(OptionsTest, SwitchesBackOnRestoreTheirFullValues) {
    StartMenu("0_0_0_1_1_1_1_False_False_True_True_False_True_False");
    Open();
    Toggle("Graphics/Shadows").SetIsOn(true);
    EXPECT_EQ(engine::RenderPipeline::Active()->ShadowDistance(), 100.0f);
    EXPECT_TRUE(Camera().renderShadows);
    Toggle("Graphics/FullResolution").SetIsOn(true);
    EXPECT_EQ(engine::RenderPipeline::Active()->RenderScale(), 1.0f);
}

// Each line is taken through two rounds of opening and closing. The first round writes the mended
// line and the second has to leave it unchanged without warning again.
TEST_F(OptionsTest, StoredLinesThatDoNotReadAreTakenAsDefaultsOnceAndMendedOnClose) {
    struct Case {
        const char* stored;
        const char* written;  // after two opens and closes
        size_t warnings;
    } cases[] = {
        {"garbage", DEFAULT_SETTINGS, 1},
        {"0_0_0_1_1_1", DEFAULT_SETTINGS, 1},
        // a comma line reads, and is written back with a point
        {"0_0_0_0,5_1_1_1_False_False_True_True_True_True_True", "0_0_0_0.5_1_1_1_False_False_True_True_True_True_True", 0},
        // indices beyond the rows' lists land on their last entries
        {"9_7_5_1_1_1_1_False_False_True_True_True_True_True", "4_2_1_1_1_1_1_False_False_True_True_True_True_True", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The log keeps adding up over the cases, so a case is judged by how far the count has
        // grown since this point.
        const size_t before = log_.Count("stored settings");
        engine::Preferences::SetInt("LevelProgress", 2);
        StartMenu(c.stored);
        Open();
        Close();
        Open();
        Close();
        // For the line with indices 9, 7 and 5 this is 4, 2 and 1: the resolution row has five
        // entries, the screen mode three and vertical sync two.
        EXPECT_EQ(Stored(), c.written);
        EXPECT_EQ(engine::Preferences::GetInt("LevelProgress"), 2) << "no other key is touched";
        EXPECT_EQ(log_.Count("stored settings") - before, c.warnings) << "one warning for a bad line, however often it is read";
        // The next start, from the line now stored.
        engine::World::Reset();
        engine::Scenes::Reset();
        built_ = false;
    }
    EXPECT_EQ(log_.Count("stored settings \"0_0_0_1_1_1\" do not read (6 of the 14 values)"), 1u);
}

// The test does not call the panel's Close here. The key press alone has to take the path that
// stores the record and brings the main menu back. As no widget was touched, the stored line is
// the default one.
TEST_F(OptionsTest, CancelClosesTheScreenAndStoresTheRecord) {
    StartMenu();
    Open();
    PressKey(engine::Key::Escape);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_EQ(Stored(), GameSettings().Serialize());
}

// The level's camera is authored with both switches on, so finding them off shows that the values
// came from the stored line, whose post-processing and shadow pieces are False.
TEST_F(OptionsTest, CamerasInScenesWithoutTheScreenReadTheStoredRecord) {
    engine::Preferences::SetString(GameSettings::SETTINGS_SAVE_TAG, "0_0_0_1_1_1_1_False_False_True_False_False_True_True");
    Start("HQ");
    EXPECT_FALSE(Camera().renderShadows);
    EXPECT_FALSE(Camera().renderPostProcessing);
}

// Both scenes carry lighting with fog on. The player's choice therefore has to win over a value
// that is set again with each load, and still has to let the fog return once the switch is turned
// on.
TEST_F(OptionsTest, ThePlayersFogSwitchOutlivesTheScenesOwnFog) {
    StartMenu();
    Open();
    Toggle("Graphics/Fog").SetIsOn(false);
    Close();
    engine::Scenes::Load("HQ");
    Frame(2);
    EXPECT_FALSE(engine::RenderSettings::Fog()) << "the next scene sets its fog, and the switch keeps it off";
    engine::Scenes::Load("MainMenu");
    Frame(2);
    Open();
    Toggle("Graphics/Fog").SetIsOn(true);
    EXPECT_TRUE(engine::RenderSettings::Fog());
}

TEST_F(OptionsTest, TheFrameRateButtonIsForDebugBuildsOnly) {
    StartMenu();
    Open();
    Frame();
    EXPECT_EQ(Find(PAGES + "Display/FrameRate"), nullptr) << "it removes itself when it wakes";
}

TEST_F(OptionsTest, InADebugBuildTheFrameRateButtonFlipsTheOverlay) {
    // Set before the menu starts, because the button decides as it wakes whether to stay and make
    // the overlay. Setting it later would find the button already gone.
    game::SetGameOptions({"", true, false});
    StartMenu();
    Open();
    auto* overlay = engine::FindObjectOfType<fpscounter::FpsCounter>();
    ASSERT_NE(overlay, nullptr) << "made when the button woke";
    EXPECT_FALSE(overlay->FpsVisible());
    // A single press turns on both parts of the overlay, the frame rate and the memory figures.
    Get<engine::Button>(PAGES + "Display/FrameRate")->Press();
    EXPECT_TRUE(overlay->FpsVisible());
    EXPECT_TRUE(overlay->MemoryVisible());
}

}  // namespace
}  // namespace widgettest
