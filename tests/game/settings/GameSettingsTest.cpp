// The settings record and its one stored line.
#include <gtest/gtest.h>

#include <string>

#include "game/settings/GameSettings.h"

namespace {

using game::GameSettings;

// Fourteen pieces joined by underscores: three integers (resolution, screen mode, vertical sync),
// four decimals (music, effects, ambient, camera sensitivity) and seven booleans (invertX,
// invertY, HDR, post-processing, shadows, fog, high resolution).
constexpr const char* DEFAULT_LINE = "0_0_0_1_1_1_1_False_False_True_True_True_True_True";

// The expectation does not stop the test, so the record is returned whether or not the line was
// read. A mismatch prints the line with the reason given by DeSerialize.
GameSettings Read(const std::string& line, bool expectOk = true) {
    GameSettings s;
    std::string why;
    EXPECT_EQ(s.DeSerialize(line, &why), expectOk) << line << ": " << why;
    return s;
}

TEST(GameSettingsTest, TheDefaultsMakeTheDefaultLineAndBack) {
    EXPECT_EQ(GameSettings().Serialize(), DEFAULT_LINE);
    EXPECT_EQ(Read(DEFAULT_LINE), GameSettings());
}

// Whole decimals lose their point (0 rather than 0.0), a negative index is kept, and 0.7342015 has
// to come back as an equal float for the last comparison to hold.
TEST(GameSettingsTest, ValuesAreWrittenInTheirPlainForms) {
    GameSettings s;
    s.resolution = 3;
    s.screenMode = -1;
    s.vSync = 12;
    s.musicVolume = 0.0f;
    s.sfxVolume = 0.5f;
    s.ambientVolume = 0.7342015f;
    s.cameraSensitivity = 1.5f;
    s.invertX = true;
    s.enableFog = false;
    EXPECT_EQ(s.Serialize(), "3_-1_12_0_0.5_0.7342015_1.5_True_False_True_True_True_False_True");
    EXPECT_EQ(Read(s.Serialize()), s);
}

TEST(GameSettingsTest, StoredLinesReadIntoTheirFields) {
    struct Case {
        const char* line;
        int resolution;
        float music;
        bool invertX, invertY;
    } cases[] = {
        // booleans in any letter case
        {"1_0_0_0.5_1_1_1_true_FALSE_True_True_True_True_True", 1, 0.5f, true, false},
        // a comma as the decimal separator, as some systems wrote it
        {"2_0_0_0,25_1_1_1_False_tRUE_True_True_True_True_True", 2, 0.25f, false, true},
        // pieces after the fourteenth belong to a later version: ignored
        {"0_0_0_1_1_1_1_False_False_True_True_True_True_True_7_extra", 0, 1.0f, false, false},
        // blanks around pieces, a plus sign, an exponent
        {" +4 _0_0_ 5e-1 _1_1_1_ True _False_True_True_True_True_True", 4, 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GameSettings s = Read(c.line);
        EXPECT_EQ(s.resolution, c.resolution);
        EXPECT_FLOAT_EQ(s.musicVolume, c.music);
        EXPECT_EQ(s.invertX, c.invertX);
        EXPECT_EQ(s.invertY, c.invertY);
    }
}

// An empty line still counts as one piece. The last case has two underscores in a row, which makes
// an empty piece but keeps the count at fourteen, so it is the boolean that gets refused and not
// the length.
TEST(GameSettingsTest, ALineThatDoesNotReadLeavesTheDefaultsAndSaysWhy) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"", "1 of the 14"},
        {"0_0_0_1_1_1_1_False_False_True_True_True_True", "13 of the 14"},
        {"x_0_0_1_1_1_1_False_False_True_True_True_True_True", "resolution"},
        {"0_0_99999999999_1_1_1_1_False_False_True_True_True_True_True", "vSync"},
        {"0_0_0_1_1_1_1.5.1_False_False_True_True_True_True_True", "cameraSensitivity"},
        {"0_0_0_1_0,5.0_1_1_False_False_True_True_True_True_True", "sfxVolume"},
        {"0_0_0_nan_1_1_1_False_False_True_True_True_True_True", "musicVolume"},
        {"0_0_0_1_1_inf_1_False_False_True_True_True_True_True", "ambientVolume"},
        {"0_0_0_1_1_1_1_False_False_True_True_True_True_yes", "enableHighRes"},
        {"0_0_0_1_1_1_1__False_True_True_True_True_True", "invertX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameSettings s;
        // Starting from defaults would hide a read that fails without resetting the record, so two
        // fields are moved away from theirs first.
        s.resolution = 5;  // a record that held other values first
        s.enableHdr = false;
        std::string why;
        EXPECT_FALSE(s.DeSerialize(c.line, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(s, GameSettings()) << "nothing of a bad line is kept, and nothing of what was there before";
    }
}

TEST(GameSettingsTest, SliderValuesComeBackToSevenDigits) {
    for (float v : {0.1f, 0.2f, 0.3f, 0.7f, 0.9f, 1.0f, 0.05f, 0.333333f, 1.2345678f, 1e-7f}) {
        GameSettings s;
        s.sfxVolume = v;
        const GameSettings back = Read(s.Serialize());
        // The tolerance scales with the value. A fixed one of 1e-6 would accept 0 for the 1e-7
        // case, whereas here that case may be off by about 1e-13.
        EXPECT_NEAR(back.sfxVolume, v, std::abs(v) * 1e-6f) << s.Serialize();
    }
}

}  // namespace
