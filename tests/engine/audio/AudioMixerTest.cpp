/*
 * Loads mixer descriptions from JSON text or files and checks the group tree, the decibel
 * conversions, the exposed parameters and the gains multiplied along parent chains. Most tests
 * start from LoadGood, which returns a separate four-group mixer, so changes made in one test do
 * not reach another. Loading reports failure through its return value and an error string that
 * begins with the given name, and a failed load must leave the target mixer's earlier content in
 * place.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace engine {
namespace {

// Children listed before their parents on purpose: order in the file must not matter.
constexpr const char* MIXER_TEXT = R"({
  "groups": [
    {"name": "Ui", "parent": "Sfx", "volume": -3},
    {"name": "Master"},
    {"name": "Music", "parent": "Master", "volume": -6.0206},
    {"name": "Sfx", "parent": "Master", "volume": 0}
  ],
  "exposed": {"MasterVolume": "Master", "MusicVolume": "Music", "SfxVolume": "Sfx"}
})";

// This uses EXPECT because gtest's ASSERT macros return without a value and so compile only in
// void functions. If loading fails, the mixer is still returned and the caller's own checks fail
// too.
AudioMixer LoadGood() {
    AudioMixer mixer;
    std::string error;
    EXPECT_TRUE(AudioMixer::LoadFromText(MIXER_TEXT, "mixer", mixer, error)) << error;
    return mixer;
}

TEST(AudioMixer, LoadsTheGroupTree) {
    const AudioMixer mixer = LoadGood();
    ASSERT_EQ(mixer.GroupCount(), 4);
    const int master = mixer.FindGroup("Master");
    const int sfx = mixer.FindGroup("Sfx");
    const int ui = mixer.FindGroup("Ui");
    ASSERT_GE(master, 0);
    // A parent of -1 marks a root. FindGroup returns the same number for an unknown name, so a
    // lookup result has to be checked before it is used as an index.
    EXPECT_EQ(mixer.Group(master).parent, -1);
    EXPECT_EQ(mixer.Group(mixer.FindGroup("Music")).parent, master);
    // Ui stands before Sfx in the text, so its parent can only be resolved once the names of the
    // later groups are known.
    EXPECT_EQ(mixer.Group(ui).parent, sfx);
    EXPECT_FLOAT_EQ(mixer.Group(ui).volumeDb, -3.0f);
    // Master gives no volume in the text, and a missing volume means 0 dB, which is unchanged
    // loudness.
    EXPECT_FLOAT_EQ(mixer.Group(master).volumeDb, 0.0f);
    EXPECT_EQ(mixer.FindGroup("music"), -1);  // names are exact
    EXPECT_TRUE(mixer.HasParameter("SfxVolume"));
}

// The mapping is 10^(dB / 20), so -20 dB gives 0.1 and about 6.02 dB doubles the level. At -80 dB
// and below the result is cut to exactly 0 instead of the 0.0001 that the formula gives.
TEST(AudioMixer, DecibelMapping) {
    struct Case {
        float dB;
        float linear;
    };
    const Case cases[] = {{0.0f, 1.0f},      {-6.0206f, 0.5f},  {-20.0f, 0.1f}, {6.0206f, 2.0f},
                          {-60.0f, 0.001f}, {-80.0f, 0.0f},    {-106.0f, 0.0f},
                          {-std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dB);
        const float linear = AudioMixer::DbToLinear(c.dB);
        // Silence is compared exactly and not converted back: -80, -106 and minus infinity all
        // become 0, and the way back from 0 can only give -80.
        if (c.linear == 0.0f) {
            EXPECT_EQ(linear, 0.0f);
        } else {
            // The tolerance scales with the expected value, so the 0.001 case is held to 1e-7 and
            // not to a margin that would hide an error.
            EXPECT_NEAR(linear, c.linear, c.linear * 1e-4f);
            EXPECT_NEAR(AudioMixer::LinearToDb(c.linear), c.dB, 1e-3f);
        }
    }
    // NaN becomes silence, which keeps it from spreading through the gain products into the
    // output.
    EXPECT_EQ(AudioMixer::DbToLinear(std::nanf("")), 0.0f);
    EXPECT_EQ(AudioMixer::LinearToDb(0.0f), -80.0f);
    EXPECT_EQ(AudioMixer::LinearToDb(-1.0f), -80.0f);
    // By the formula, 1e-9 would be -180 dB. The result is held at -80, the same floor that zero
    // and negative levels get.
    EXPECT_EQ(AudioMixer::LinearToDb(1e-9f), -80.0f);  // never below the floor
}

TEST(AudioMixer, ExposedParametersDriveGroupVolumes) {
    AudioMixer mixer = LoadGood();
    // The starting value differs from the expected one, so a GetFloat that returned true without
    // writing would be noticed.
    float dB = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", dB));
    EXPECT_NEAR(dB, -6.0206f, 1e-4f);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -12.0f));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", dB));
    EXPECT_FLOAT_EQ(dB, -12.0f);
    // The parameter has no value of its own: setting it changes the group's volume, and reading it
    // returns that volume.
    EXPECT_FLOAT_EQ(mixer.Group(mixer.FindGroup("Music")).volumeDb, -12.0f);

    EXPECT_TRUE(mixer.SetFloat("SfxVolume", 100.0f));  // held at the ceiling
    ASSERT_TRUE(mixer.GetFloat("SfxVolume", dB));
    // A too loud value set at run time is accepted and lowered to the ceiling, while the same
    // mistake in a file makes loading fail.
    EXPECT_FLOAT_EQ(dB, AudioMixer::MAX_DB);

    // The 7 is a marker: a failed GetFloat must leave the caller's variable as it was.
    dB = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("Music", -3.0f));  // a group name is not a parameter
    EXPECT_FALSE(mixer.SetFloat("Nope", -3.0f));
    EXPECT_FALSE(mixer.GetFloat("Nope", dB));
    EXPECT_EQ(dB, 7.0f);
    // NaN is refused outright instead of being clamped, and the -12 set earlier stays in force.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", dB));
    EXPECT_FLOAT_EQ(dB, -12.0f);
}

TEST(AudioMixer, GroupGainIsTheProductUpTheChain) {
    AudioMixer mixer = LoadGood();
    const int master = mixer.FindGroup("Master");
    const int music = mixer.FindGroup("Music");
    const int ui = mixer.FindGroup("Ui");
    // Master now halves the level. Music halves it again with its own -6.0206 dB, giving 0.25. Ui
    // passes through Sfx at 0 dB, so only its own -3 dB and Master's half count.
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    EXPECT_NEAR(mixer.GroupGainLinear(master), 0.5f, 1e-4f);
    EXPECT_NEAR(mixer.GroupGainLinear(music), 0.25f, 1e-4f);
    EXPECT_NEAR(mixer.GroupGainLinear(ui), 0.5f * AudioMixer::DbToLinear(-3.0f), 1e-4f);

    // A muted ancestor silences the whole branch, exactly.
    ASSERT_TRUE(mixer.SetFloat("SfxVolume", -106.0f));
    // The product contains an exact zero, so it is exactly zero whatever the other groups on the
    // chain hold.
    EXPECT_EQ(mixer.GroupGainLinear(ui), 0.0f);
    // Music hangs under Master beside Sfx, so muting Sfx must not touch it.
    EXPECT_GT(mixer.GroupGainLinear(music), 0.0f);
    // The floor value itself already counts as muted; the volume need not go below it.
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    EXPECT_EQ(mixer.GroupGainLinear(music), 0.0f);

    // An index that names no group gives gain 1, so a voice whose group was not found plays at its
    // own level instead of falling silent.
    EXPECT_EQ(mixer.GroupGainLinear(-1), 1.0f);
    EXPECT_EQ(mixer.GroupGainLinear(99), 1.0f);
}

// Each error names the place in the file, as a scene's would.
TEST(AudioMixer, BadTextIsRefusedWithItsPositionAndLeavesTheMixerAsItWas) {
    struct Case {
        const char* what;
        const char* json;
        const char* error;  // the start of the message
    };
    // Positions are line and column counted from 1: in {"groups": [3]} the 3 is the 13th
    // character. For a bad or unknown key the column is that of its value, which is why several
    // rows share column 37. The cycle row spans lines and expects the first group on the loop, in
    // file order, to be named.
    const Case cases[] = {
        {"malformed", R"({"groups": [)", "mixer:1:13: expected a value but found end of input"},
        {"not an object", R"([1, 2])", "mixer:1:1: a mixer is an object"},
        {"no groups", R"({"exposed": {}})", "mixer:1:1: a mixer needs a \"groups\" array"},
        {"unknown key", R"({"groups": [], "volume": 3})", "mixer:1:26: mixer: unknown key \"volume\""},
        {"group not an object", R"({"groups": [3]})", "mixer:1:13: group 0 must be an object"},
        {"missing name", R"({"groups": [{"volume": 0}]})", "mixer:1:13: group 0 needs a non-empty \"name\""},
        {"empty name", R"({"groups": [{"name": ""}]})", "mixer:1:13: group 0 needs a non-empty \"name\""},
        {"unknown group key", R"({"groups": [{"name": "A", "parnet": "B"}]})", "mixer:1:37: group 0 ('A'): unknown key \"parnet\""},
        {"duplicate", R"({"groups": [{"name": "A"}, {"name": "A"}]})", "mixer:1:37: group 1 ('A'): duplicate"},
        {"unknown parent", R"({"groups": [{"name": "A", "parent": "Mastr"}]})", "mixer:1:37: group 0 ('A'): unknown parent 'Mastr'"},
        {"parent not a string", R"({"groups": [{"name": "A", "parent": 0}]})", "mixer:1:37: group 0 ('A'): \"parent\" must be"},
        {"self parent", R"({"groups": [{"name": "A", "parent": "A"}]})", "mixer:1:37: group 0 ('A'): parent chain forms a cycle"},
        {"cycle", "{\"groups\": [{\"name\": \"R\"},\n {\"name\": \"A\", \"parent\": \"B\"},\n {\"name\": \"B\", \"parent\": \"A\"}]}",
         "mixer:2:26: group 1 ('A'): parent chain forms a cycle"},
        {"volume not a number", R"({"groups": [{"name": "A", "volume": "-3"}]})", "mixer:1:37: group 0 ('A'): \"volume\" must be"},
        {"volume too loud", R"({"groups": [{"name": "A", "volume": 40}]})", "mixer:1:37: group 0 ('A'): volume 40 dB is above the 24 dB ceiling"},
        {"exposed not an object", R"({"groups": [{"name": "A"}], "exposed": ["A"]})", "mixer:1:40: \"exposed\" must be"},
        {"exposed unknown group", R"({"groups": [{"name": "A"}], "exposed": {"V": "B"}})", "mixer:1:46: exposed parameter 'V' names unknown group 'B'"},
        {"exposed target not a name", R"({"groups": [{"name": "A"}], "exposed": {"V": 1}})", "mixer:1:46: exposed parameter 'V' must name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A freshly loaded mixer for each row means that damage done by one failed load cannot
        // show up in another row.
        AudioMixer mixer = LoadGood();
        std::string error;
        EXPECT_FALSE(AudioMixer::LoadFromText(c.json, "mixer", mixer, error));
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It lets the rows give just the beginning of a long message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // Several rows fail only after some groups have been read, so these checks require that
        // nothing read so far replaces the existing groups or parameters.
        EXPECT_EQ(mixer.GroupCount(), 4);
        EXPECT_TRUE(mixer.HasParameter("MusicVolume"));
    }
}

TEST(AudioMixer, CommentsAreAllowedAsInEveryContentFile) {
    AudioMixer mixer;
    std::string error;
    // The escaped newline is needed here because it ends the // comment; without it the whole
    // object would be part of the comment.
    EXPECT_TRUE(AudioMixer::LoadFromText("// the master bus\n{\"groups\": [{\"name\": \"Master\"} /* only one */]}", "mixer", mixer, error))
        << error;
    EXPECT_EQ(mixer.GroupCount(), 1);
}

TEST(AudioMixer, LoadsFromFileAndNamesTheFileInErrors) {
    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps test processes that run at the same time from writing to each other's
    // files.
    const std::string tag = std::to_string(::getpid());
    const std::string good = (dir / ("ib_audio_mixer_good_" + tag + ".json")).string();
    const std::string bad = (dir / ("ib_audio_mixer_bad_" + tag + ".json")).string();
    // The stream is a temporary that dies at the end of the statement, so the text is flushed and
    // the file closed before it is loaded.
    std::ofstream(good) << MIXER_TEXT;
    std::ofstream(bad) << R"({"groups": [{"name": "A", "parent": "Z"}]})";

    AudioMixer mixer;
    std::string error;
    // The first argument is the path that is opened and the second is only the name shown in
    // errors, so messages can use a content path instead of the temporary one.
    EXPECT_TRUE(AudioMixer::LoadFromFile(good, "audio/good.json", mixer, error)) << error;
    EXPECT_EQ(mixer.GroupCount(), 4);
    EXPECT_FALSE(AudioMixer::LoadFromFile(bad, "audio/bad.json", mixer, error));
    EXPECT_EQ(error.rfind("audio/bad.json:1:37: ", 0), 0u) << error;
    // A file that cannot be opened has no position to report, so the message goes straight from
    // the name to the reason.
    EXPECT_FALSE(AudioMixer::LoadFromFile(dir / "ib_audio_no_such_mixer.json", "audio/none.json", mixer, error));
    EXPECT_EQ(error.rfind("audio/none.json: cannot open", 0), 0u) << error;
    // The groups from the good file have survived both failed loads into the same mixer.
    EXPECT_EQ(mixer.GroupCount(), 4);
    // The checks above are EXPECTs, which do not leave the function, so the files are removed even
    // when one of them fails.
    std::filesystem::remove(good);
    std::filesystem::remove(bad);
}

}  // namespace
}  // namespace engine
