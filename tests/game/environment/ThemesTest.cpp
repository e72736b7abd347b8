/*
 * Checks how theme, dirt and alarm settings reach materials, lights, sound and reflections. After
 * a plain test of colour parsing, a fixture writes small asset files; its tests build the
 * interior, call the ThemeManager and read the materials back through the asset loader. The last
 * tests load the interior as two named scenes and drive it by keys. Files must exist before a
 * scene that uses them is built, and the build list must be loaded before a scene can be found by
 * name.
 */
#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/core/Screen.h"
#include "engine/render/EnvironmentLighting.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/scene/Scenes.h"
#include "game/environment/ColorConverter.h"
#include "game/environment/EnvironmentFixture.h"
#include "game/environment/ThemeManager.h"
#include "game/environment/UIKeys.h"

namespace {

using engine::Color;
using engine::Material;
using game::ColorConverter;
using game::ThemeManager;

constexpr float EPS = 1e-5f;

// A channel is 16 times its first digit plus its second, divided by 255: CE is 16 * 12 + 14 = 206.
// A character that is no upper-case digit counts as -1 and stays in the sum, so a channel can be
// negative.
TEST(ColorConverterTest, ReadsSixUpperCaseDigitsAndCountsAnythingElseAsMinusOne) {
    struct Case {
        const char* text;
        float r, g, b;
    };
    // In C0G0FF the G makes green 16 * -1 + 0 = -16 and leaves red and blue alone. In CE the four
    // missing digits count as -1 each, so green and blue are both -17.
    const Case cases[] = {
        {"CED3DB", 206 / 255.0f, 211 / 255.0f, 219 / 255.0f},
        {"000000", 0, 0, 0},
        {"FFFFFF", 1, 1, 1},
        {"ced3db", (16 * -1 - 1) / 255.0f, (16 * -1 + 3) / 255.0f, (16 * -1 - 1) / 255.0f},  // lower case: -1 per letter
        {"C0G0FF", 192 / 255.0f, (16 * -1 + 0) / 255.0f, 1},
        {"CED3DB99", 206 / 255.0f, 211 / 255.0f, 219 / 255.0f},  // only the first six count
        {"CE", 206 / 255.0f, -17 / 255.0f, -17 / 255.0f},       // too short: the missing digits are not digits
    };
    for (const Case& c : cases) {
        const Color color = ColorConverter::HexToColor(c.text);
        EXPECT_NEAR(color.r, c.r, EPS) << c.text;
        EXPECT_NEAR(color.g, c.g, EPS) << c.text;
        EXPECT_NEAR(color.b, c.b, EPS) << c.text;
        // Alpha stays 1 whatever the text: the 99 in CED3DB99 does not become transparency.
        EXPECT_EQ(color.a, 1.0f) << c.text;
    }
    EXPECT_EQ(ColorConverter::HexToInt('9'), 9);
    EXPECT_EQ(ColorConverter::HexToInt('A'), 10);
    EXPECT_EQ(ColorConverter::HexToInt('F'), 15);
    EXPECT_EQ(ColorConverter::HexToInt('f'), -1);
    EXPECT_EQ(ColorConverter::HexToInt('#'), -1);
}

// The interior: three base materials, the stripes, one dirt-only material, the warning lights
// (two lamps with blinking animations, one of them hidden), a torch, a probe and the alarm.
constexpr const char* INTERIOR = R"({"objects": [
  {"name": "Interior", "components": [{"type": "UIKeys"}], "children": [
    {"name": "Themes", "components": [
      {"type": "AudioSource", "clip": "sounds/alarm.wav", "playOnAwake": false, "loop": true},
      {"type": "ThemeManager", "BaseMaterials": ["materials/Base0.json", "materials/Base1.json", "materials/Base2.json"],
       "StripeMaterial": "materials/Stripes.json", "ApplyDirtMaterials": ["materials/Floor.json"],
       "WarningLights": "Interior/Warning", "WarningLigthsMat": "materials/Warning.json", "Torch": "Interior/Torch"}]},
    {"name": "Warning", "children": [
      {"name": "Lamp1", "components": [{"type": "Light", "enabled": false}, {"type": "ClipPlayer", "clip": "anim/blink.json", "playAutomatically": false}]},
      {"name": "Lamp2", "active": false, "components": [{"type": "Light", "enabled": false}, {"type": "ClipPlayer", "clip": "anim/blink.json", "playAutomatically": false}]}]},
    {"name": "Torch", "components": [{"type": "Light", "lightType": "Spot", "enabled": false}]},
    {"name": "Probe", "components": [{"type": "ReflectionProbe", "refreshMode": "ViaScripting"}]}]}]})";

class ThemesTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // The files set the grey main colour and no other property, so the theme values that a
        // test finds elsewhere come from the manager.
        for (const char* m : {"Base0", "Base1", "Base2", "Stripes", "Floor", "Warning"})
            content_.Write(std::string("materials/") + m + ".json", R"({"shader": "standard", "colors": {"_Color": "#808080"}})");
        content_.Write("anim/blink.json", R"({"name": "blink", "length": 1, "wrapMode": "Loop", "curves": [{"path": "", "property": "Light.intensity", "keys": [[0, 0], [0.5, 3], [1, 0]]}]})");
        WriteSilence("sounds/alarm.wav");
    }
    void WriteSilence(const std::string& path) {
        // 16-bit mono PCM, 100 samples of silence.
        std::string wav = "RIFF";
        // WAV numbers are stored low byte first, so 236 becomes EC 00 00 00. Shifting gives the
        // same bytes whatever the byte order of the machine.
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
        auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
        // The RIFF size counts what follows it: 36 bytes of remaining header and 200 bytes of
        // samples.
        u32(36 + 200);
        wav += "WAVEfmt ";
        // In order: a format block of 16 bytes, plain PCM, one channel, 22050 samples a second,
        // 22050 * 2 = 44100 bytes a second, 2 bytes a sample, 16 bits. The fields have to agree
        // with each other.
        u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
        wav += "data";
        u32(200);
        wav.append(200, '\0');
        content_.Write(path, wav);
    }
    // Loads by path at each call instead of keeping a pointer. The tests rest on the loader
    // returning the material that the manager changed, since a fresh copy from the file would show
    // the first values.
    static std::shared_ptr<Material> Mat(const std::string& name) {
        std::string error;
        auto m = engine::Assets::Load<Material>("materials/" + name + ".json", error);
        EXPECT_TRUE(m) << error;
        return m;
    }
    ThemeManager& Themes() { return Get<ThemeManager>("Interior/Themes"); }
    // The wanted colour goes through the converter tested above, so hex has to be six upper-case
    // digits; a lower-case letter would give a wrong channel.
    static void ExpectColor(const Color& c, const char* hex) {
        const Color want = ColorConverter::HexToColor(hex);
        EXPECT_NEAR(c.r, want.r, EPS) << hex;
        EXPECT_NEAR(c.g, want.g, EPS) << hex;
        EXPECT_NEAR(c.b, want.b, EPS) << hex;
        EXPECT_NEAR(c.a, 1.0f, EPS) << hex;
    }
};

struct ThemeRow {
    int theme, material;
    const char* baseColor;
    const char* overlay;
    float smoothness;
    const char* detailColor;
    float metallic;
};

const ThemeRow THEME_ROWS[] = {
    {0, 0, "CED3DB", "DBDBDB", 0.95f, "ABAFB7", 0}, {0, 2, "767980", "676A70", 0.85f, "AEA635", 0},
    {1, 0, "F2F1ED", "EDF0F2", 0.85f, "525252", 1}, {1, 1, "808080", "838380", 0.55f, "FEFEFE", 1},
    {2, 1, "A7A37E", "B2AE8A", 0.9f, "818795", 0},  {3, 0, "E7D995", "E8D997", 0.95f, "FF6B34", 0},
    {3, 1, "238A9E", "1C6D7C", 0.9f, "FFCC45", 0},  {3, 2, "D2F8FF", "D1F7FC", 0.85f, "AEA635", 0},
};

TEST_F(ThemesTest, ThemeSetsTheBaseMaterialsShaderProperties) {
    Build(INTERIOR);
    // The themes are applied one after another to the same materials, so a theme has to write a
    // property even when its value is 0: Base1 is metallic under theme 1 and must be back at 0
    // under theme 2.
    for (const ThemeRow& row : THEME_ROWS) {
        SCOPED_TRACE("theme " + std::to_string(row.theme) + " material " + std::to_string(row.material));
        Themes().setTheme(row.theme);
        auto m = Mat("Base" + std::to_string(row.material));
        ExpectColor(m->GetColor("_BaseColor"), row.baseColor);
        ExpectColor(m->GetColor("_BaseColorOverlay"), row.overlay);
        ExpectColor(m->GetColor("_DetailColor"), row.detailColor);
        EXPECT_NEAR(m->GetFloat("_BaseSmoothness"), row.smoothness, EPS);
        EXPECT_NEAR(m->GetFloat("_BaseMetallic"), row.metallic, EPS);
        // The main colour is the renderer's own: themes leave it alone.
        ExpectColor(m->GetColor(Material::MAIN_COLOR), "808080");
    }
}

TEST_F(ThemesTest, PlainAndMetalThemesDifferInTheSharedFields) {
    Build(INTERIOR);
    struct Shared {
        int theme;
        const char* dirtColor;
        float normal, dirt, edgeWear, edgeSmooth, detailDirt, occlusion;
    };
    // Material 0 of each kind of theme.
    const Shared cases[] = {{0, "654F1F", 0.4f, 0.05f, 0.3f, 0.68f, 0.18f, 0.5f}, {2, "654F1F", 0.4f, 0.05f, 0.3f, 0.68f, 0.18f, 0.5f},
                            {1, "342A13", 0.2f, 0.01f, 0.1f, 0.36f, 0.3f, 0.5f}};
    // Theme 1 comes last, so its values have to replace those of a plain theme: most go down,
    // detail dirt rises from 0.18 to 0.3, and occlusion stays.
    for (const Shared& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.theme));
        Themes().setTheme(c.theme);
        auto m = Mat("Base0");
        ExpectColor(m->GetColor("_BaseDirtColor"), c.dirtColor);
        EXPECT_NEAR(m->GetFloat("_BaseNormalStrength"), c.normal, EPS);
        EXPECT_NEAR(m->GetFloat("_BaseDirtStrength"), c.dirt, EPS);
        EXPECT_NEAR(m->GetFloat("_DetailEdgeWear"), c.edgeWear, EPS);
        EXPECT_NEAR(m->GetFloat("_DetailEdgeSmoothness"), c.edgeSmooth, EPS);
        EXPECT_NEAR(m->GetFloat("_DetailDirtStrength"), c.detailDirt, EPS);
        EXPECT_NEAR(m->GetFloat("_DetailOcclusionStrength"), c.occlusion, EPS);
    }
}

TEST_F(ThemesTest, ThemeSetsTheStripesAndTheExtraDirt) {
    Build(INTERIOR);
    struct Case {
        int theme;
        const char* tint;
        float extraDirt;
    };
    const Case cases[] = {{0, "767980", 0.25f}, {1, "CCB012", 0.21f}, {2, "60828D", 0.25f}, {3, "D2F8FF", 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.theme));
        Themes().setTheme(c.theme);
        auto stripes = Mat("Stripes");
        ExpectColor(stripes->GetColor("_TintColor"), c.tint);
        EXPECT_NEAR(stripes->GetFloat("_WearAmount"), 0.08f, EPS);
        EXPECT_NEAR(stripes->GetFloat("_DirtAmount"), 0.118f, EPS);
        EXPECT_NEAR(stripes->GetFloat("_ScratchesAmount"), 0.1f, EPS);
        EXPECT_NEAR(Mat("Floor")->GetFloat("_BaseDirtStrength"), c.extraDirt, EPS);
    }
}

TEST_F(ThemesTest, ThemeRefreshesReflectionsAndEnvironmentLighting) {
    Build(INTERIOR);
    auto& probe = Get<engine::ReflectionProbe>("Interior/Probe");
    const uint64_t probeBefore = probe.RenderRequests();
    const uint64_t environmentBefore = engine::EnvironmentLighting::UpdateRequests();
    Themes().setTheme(2);
    // One request for the whole theme change, not one for each of the three base materials. The
    // lighting counter is static, so both counters are compared with their values before the call.
    EXPECT_EQ(probe.RenderRequests(), probeBefore + 1);
    EXPECT_EQ(engine::EnvironmentLighting::UpdateRequests(), environmentBefore + 1);
}

TEST_F(ThemesTest, ThemeOutsideZeroToThreeChangesNothingWithOneWarningEach) {
    Build(INTERIOR);
    // A valid theme first, so that there are known values to keep. The version and the request
    // count are there because a colour check alone would miss a theme that wrote the same values
    // again.
    Themes().setTheme(3);
    const uint64_t version = Mat("Base0")->Version();
    const uint64_t environment = engine::EnvironmentLighting::UpdateRequests();
    for (int bad : {-1, 4, 1000}) Themes().setTheme(bad);
    EXPECT_EQ(Mat("Base0")->Version(), version);
    EXPECT_EQ(engine::EnvironmentLighting::UpdateRequests(), environment);
    ExpectColor(Mat("Base0")->GetColor("_BaseColor"), "E7D995");
    EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 3u);
    EXPECT_EQ(LogCount("there is no theme 4"), 1u);
}

TEST_F(ThemesTest, DirtGradesSetWearDirtAndScratches) {
    Build(INTERIOR);
    struct Case {
        int grade;
        float wear, dirt, scratches;
    };
    const Case cases[] = {{1, 0.08f, 0.05f, 0.1f}, {2, 0.25f, 0.25f, 0.5f}, {3, 0.5f, 0.6f, 0.75f},
                          {0, 0, 0, 0},             {4, 0, 0, 0},             {-2, 0, 0, 0}};
    // Grades outside 1 to 3 are not refused like unknown themes but set the amounts to 0. Grade 0
    // follows grade 3, so its zeros have to overwrite 0.5, 0.6 and 0.75.
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade));
        Themes().setDirtAmount(c.grade);
        // A grade gives the base materials and Floor the same dirt, whereas theme 0 gives Base0
        // 0.05 and Floor 0.25.
        for (const char* m : {"Base0", "Base1", "Base2", "Floor"}) EXPECT_NEAR(Mat(m)->GetFloat("_BaseDirtStrength"), c.dirt, EPS) << m;
        auto stripes = Mat("Stripes");
        EXPECT_NEAR(stripes->GetFloat("_WearAmount"), c.wear, EPS);
        EXPECT_NEAR(stripes->GetFloat("_DirtAmount"), c.dirt, EPS);
        EXPECT_NEAR(stripes->GetFloat("_ScratchesAmount"), c.scratches, EPS);
    }
}

TEST_F(ThemesTest, WarningLightsSwitchLampsBlinkingGlowAndAlarm) {
    Build(INTERIOR);
    Frame();
    Themes().setWarningLights(true);
    const Color glow = Mat("Warning")->GetColor("_EmissionColor");
    // Far above the usual range of 0 to 1: green is 0.22 of red, 70 * 0.22 = 15.4. Alpha is 70 as
    // well, which fits a colour multiplied in all four channels.
    EXPECT_NEAR(glow.r, 70.0f, 1e-3f);
    EXPECT_NEAR(glow.g, 15.4f, 1e-3f);
    EXPECT_NEAR(glow.b, 0.0f, 1e-3f);
    EXPECT_NEAR(glow.a, 70.0f, 1e-3f);
    // Lamp2 is inactive in the scene and both lights start disabled, so the manager has to reach
    // hidden children as well as visible ones.
    for (const char* lamp : {"Interior/Warning/Lamp1", "Interior/Warning/Lamp2"}) {
        EXPECT_TRUE(Get<engine::Light>(lamp).Enabled()) << lamp;
        EXPECT_TRUE(Get<engine::ClipPlayer>(lamp).IsPlaying()) << lamp;
    }
    EXPECT_TRUE(Get<engine::AudioSource>("Interior/Themes").IsPlaying());

    Themes().setWarningLights(false);
    // Off is black with alpha 1; scaling the glow to zero would bring alpha to 0 too.
    EXPECT_EQ(Mat("Warning")->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    EXPECT_FALSE(Get<engine::Light>("Interior/Warning/Lamp1").Enabled());
    EXPECT_FALSE(Get<engine::ClipPlayer>("Interior/Warning/Lamp1").IsPlaying());
    EXPECT_FALSE(Get<engine::AudioSource>("Interior/Themes").IsPlaying());

    Themes().setTorch(true);
    EXPECT_TRUE(Get<engine::Light>("Interior/Torch").Enabled());
    Themes().setTorch(false);
    EXPECT_FALSE(Get<engine::Light>("Interior/Torch").Enabled());
}

// ---- The demonstration keys, in the two scenes ----

class DemonstrationKeysTest : public ThemesTest {
protected:
    // Both scenes have the same content, so the lit and the dark one differ in nothing but their
    // name, file and place in the list.
    void SetUp() override {
        ThemesTest::SetUp();
        content_.Write("scenes/On.json", INTERIOR);
        content_.Write("scenes/Off.json", INTERIOR);
        content_.Write("build.json", R"({"scenes": [{"name": "scene_lightsOn", "file": "scenes/On.json"},
                                                   {"name": "scene_lightsOff", "file": "scenes/Off.json"}]})");
        std::string error;
        ASSERT_TRUE(engine::Scenes::LoadBuildList(error)) << error;
    }
    void Start(const char* scene) {
        std::string error;
        ASSERT_TRUE(engine::Scenes::LoadNow(engine::Scenes::BuildIndexOf(scene), error)) << error;
        Frame();
    }
    static float Wear() { return Mat("Stripes")->GetFloat("_WearAmount"); }
    bool AlarmOn() { return Get<engine::Light>("Interior/Warning/Lamp1").Enabled(); }
    bool TorchOn() { return Get<engine::Light>("Interior/Torch").Enabled(); }
};

TEST_F(DemonstrationKeysTest, LitSceneTakesThemeAndDirtKeysButNotTheAlarm) {
    Start("scene_lightsOn");
    EXPECT_NEAR(Mat("Base0")->GetFloat("_BaseMetallic"), 0.0f, EPS);  // reset to theme 0 on load
    // The theme is one less than the digit: 2 gives theme 1, the metallic one, and 4 gives theme
    // 3.
    Press(engine::Key::Alpha2);
    EXPECT_NEAR(Mat("Base0")->GetFloat("_BaseMetallic"), 1.0f, EPS);
    Press(engine::Key::Alpha4);
    ExpectColor(Mat("Base1")->GetColor("_BaseColor"), "238A9E");
    // Keys 5, 6 and 7 are dirt grades 1, 2 and 3. Key 5 comes last because a theme also leaves the
    // wear at 0.08, so pressed first it would show no change.
    Press(engine::Key::Alpha6);
    EXPECT_NEAR(Wear(), 0.25f, EPS);
    Press(engine::Key::Alpha7);
    EXPECT_NEAR(Wear(), 0.5f, EPS);
    Press(engine::Key::Alpha5);
    EXPECT_NEAR(Wear(), 0.08f, EPS);
    Press(engine::Key::Z);
    EXPECT_FALSE(AlarmOn());
    EXPECT_FALSE(TorchOn());
}

TEST_F(DemonstrationKeysTest, DarkSceneStartsFilthyWithTheTorchAndTogglesTheAlarm) {
    Start("scene_lightsOn");
    Press(engine::Key::Alpha3);
    Press(engine::Key::T);
    ASSERT_EQ(engine::Scenes::ActiveScene().name, "scene_lightsOff");
    ExpectColor(Mat("Base0")->GetColor("_BaseColor"), "CED3DB");  // theme 0 again
    // The order matters: a theme itself sets the wear to 0.08 and the dirt of the base materials,
    // so grade 3 has to follow it. The other way round would leave 0.08 here.
    EXPECT_NEAR(Wear(), 0.5f, EPS);                                // then dirt grade 3
    EXPECT_NEAR(Mat("Base2")->GetFloat("_BaseDirtStrength"), 0.6f, EPS);
    EXPECT_TRUE(TorchOn());
    EXPECT_FALSE(AlarmOn());

    // Alarm and torch take turns: a press of Z switches one on and the other off, beginning with
    // the torch lit.
    Press(engine::Key::Z);
    EXPECT_TRUE(AlarmOn());
    EXPECT_FALSE(TorchOn());
    EXPECT_NEAR(Mat("Warning")->GetColor("_EmissionColor").r, 70.0f, 1e-3f);
    Press(engine::Key::Z);
    EXPECT_FALSE(AlarmOn());
    EXPECT_TRUE(TorchOn());

    Press(engine::Key::Alpha2);  // themes belong to the lit scene
    EXPECT_NEAR(Mat("Base0")->GetFloat("_BaseMetallic"), 0.0f, EPS);

    Press(engine::Key::T);
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "scene_lightsOn");
}

TEST_F(DemonstrationKeysTest, EscapeLeavesFullScreen) {
    Start("scene_lightsOn");
    engine::Screen::SetFullScreen(true);
    Press(engine::Key::Escape);
    EXPECT_FALSE(engine::Screen::FullScreen());
}

TEST_F(DemonstrationKeysTest, WithoutAThemeManagerTheKeysWarnOnceAndDoNothing) {
    // The build list loaded in SetUp refers to this file by path, and the content is read when
    // Start loads the scene, so it can still be replaced here.
    content_.Write("scenes/On.json", R"({"objects": [{"name": "Keys", "components": [{"type": "UIKeys"}]}]})");
    Start("scene_lightsOn");
    Press(engine::Key::Alpha1);
    Press(engine::Key::Alpha5);
    EXPECT_EQ(LogCount("no ThemeManager below the demonstration keys"), 1u);
}

}  // namespace
