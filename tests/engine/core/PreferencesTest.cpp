/*
 * Exercises the saved preferences store and the choice of its data directory against real files,
 * permissions, limits and processes. The fixture points the store at a fresh directory, and tests
 * move between memory and file with Save, Load and Reset, where Reset makes the store behave as at
 * a new start. Damage, failed saves and a second process are set up on disk, then checked through
 * the values read, the log lines captured and the files left. The last tests cover the data
 * directory functions by changing environment variables, which a helper puts back. The store and
 * the directory override are shared by the whole process, so tests must clear them when done.
 */
#include "engine/core/Preferences.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and zero bytes as they are, so results can be compared byte for
// byte. A file that can't be opened gives an empty string, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the folders on the way first, since an ofstream creates no directories, and replaces what
// the file held. The stream is a temporary, so the file is closed when the statement ends.
void WriteText(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Sorted because directory_iterator promises no order, and the tests compare the result with fixed
// lists.
std::vector<std::string> DirEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Compares floats more strictly than ==, which calls 0.0f and -0.0f equal although their bits are
// 0 and 0x80000000.
uint32_t Bits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Each test gets its own data directory, not yet created, and a store that has read nothing.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ib-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern must be a writable string and
        // holds the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        // Two levels below the root, neither of them created, so a test can put a plain file at
        // data and block the way to the folder.
        _dir = _root / "data" / "ironbloom";
        SetDataDir(_dir);
        Preferences::Reset();
    }

    void TearDown() override {
        Preferences::Reset();
        SetDataDir({});
        std::error_code ec;
        // A test that stopped early may have left the folder without rights, and remove_all could
        // then not empty it. The error code swallows the failure when the folder was never made.
        fs::permissions(_dir, fs::perms::owner_all, ec);
        fs::remove_all(_root);
    }

    // Saves, then forgets the memory so the next read comes from the file.
    static void SaveAndForget() {
        // A failed ASSERT returns from this helper, not from the calling test, which then goes on
        // with the store not reset.
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reset();
    }

    fs::path _root;
    fs::path _dir;
};

TEST_F(PreferencesTest, EveryTypeRoundTripsThroughTheFile) {
    // The keys in the three lists must all differ, because setting a key with another type
    // replaces its earlier value.
    const std::vector<std::pair<std::string, int>> ints = {
        {"LevelProgress", 3}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}, {"minus_one", -1}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negative_zero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"third", 1.0f / 3.0f}};
    // The values cover what a line-based text file could mangle: line breaks, backslashes, spaces,
    // zero bytes and bytes that aren't valid UTF-8. The controls entry passes its length, 15,
    // because a string built from the bare literal would end at the first zero byte.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"Language", "ar"},
        {"Arabic", "مرحبا بالعالم"},
        {"Settings", "volume=0.8 fullscreen=1\tvsync=0"},
        {"lines", "first\nsecond\r\nthird\n"},
        {"backslashes", "C:\\path\\ \\n \\\\"},
        {"looks_escaped", "\\-"},
        {"spaces_only", "   "},
        {"controls", std::string("nul\0bell\a del\x7f\0", 15)},
        {"not_utf8", "caf\xe9 \xff\xfe \xed\xa0\x80"},
        {"emoji", "\xF0\x9F\x8C\xB8"},
        {"long", std::string(200000, 'x') + "end"},
        {"key with spaces", "v"},
        {"مفتاح", "عربي"},
        {"key\nwith\\odd\tbytes", "v2"},
        {"", "empty key"}};

    for (const auto& [key, value] : ints) Preferences::SetInt(key, value);
    for (const auto& [key, value] : floats) Preferences::SetFloat(key, value);
    for (const auto& [key, value] : strings) Preferences::SetString(key, value);
    SaveAndForget();
    EXPECT_TRUE(fs::is_regular_file(Preferences::FilePath()));

    // The defaults passed here (42, 42.0f and "default") match none of the stored values, so a
    // lost key can't pass for a kept one.
    for (const auto& [key, value] : ints) EXPECT_EQ(Preferences::GetInt(key, 42), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(Bits(Preferences::GetFloat(key, 42.0f)), Bits(value)) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(Preferences::GetString(key, "default"), value) << key;

    Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    SaveAndForget();
    // NaN is unequal even to itself, so it is checked apart from the list above, and just for
    // being NaN, not for its exact bits.
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
}

TEST_F(PreferencesTest, ReadingAsAnotherTypeGivesTheDefault) {
    Preferences::SetInt("int", 5);
    Preferences::SetFloat("float", 2.5f);
    // Text that looks like a number is still text: GetInt must give the default -1 here, not 7.
    Preferences::SetString("text", "7");
    // The type must survive the file too, not just memory.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "after reload" : "in memory");
        if (fromFile) SaveAndForget();
        EXPECT_EQ(Preferences::GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(Preferences::GetString("int", "d"), "d");
        EXPECT_EQ(Preferences::GetInt("float", -1), -1);
        EXPECT_EQ(Preferences::GetString("float", "d"), "d");
        EXPECT_EQ(Preferences::GetInt("text", -1), -1);
        EXPECT_EQ(Preferences::GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
        EXPECT_TRUE(Preferences::HasKey("text"));
        EXPECT_FALSE(Preferences::HasKey("missing"));
    }
    // Setting another type replaces the old one.
    Preferences::SetString("int", "now text");
    EXPECT_EQ(Preferences::GetInt("int", -1), -1);
    EXPECT_EQ(Preferences::GetString("int"), "now text");
}

TEST_F(PreferencesTest, DeletesReachTheFile) {
    Preferences::SetInt("keep", 1);
    Preferences::SetInt("drop", 2);
    SaveAndForget();

    // The store was just reset, so the delete has to take the file's contents into account: if it
    // started from an empty store, the next save would lose keep as well.
    Preferences::DeleteKey("drop");
    Preferences::DeleteKey("never-there");
    SaveAndForget();
    EXPECT_FALSE(Preferences::HasKey("drop"));
    EXPECT_EQ(Preferences::GetInt("keep"), 1);

    // An empty store that results from deleting must be written, unlike one that has merely not
    // been read yet, which the next test covers.
    Preferences::DeleteAll();
    SaveAndForget();
    EXPECT_FALSE(Preferences::HasKey("keep"));
}

TEST_F(PreferencesTest, LoadDropsUnsavedChangesAndSaveBeforeAnyReadKeepsTheFile) {
    Preferences::SetInt("a", 1);
    SaveAndForget();
    const std::string before = ReadText(Preferences::FilePath());

    // Nothing was read yet: saving must not write an empty store over the file.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadText(Preferences::FilePath()), before);

    Preferences::SetInt("a", 2);
    // Load reads the file again over what memory holds, so the unsaved 2 gives way to the saved 1.
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(PreferencesTest, SaveLeavesOnlyTheFile) {
    Preferences::SetString("a", "b");
    ASSERT_TRUE(Preferences::Save());
    // The second save has a file to replace, the first one doesn't; neither may leave another name
    // in the folder.
    Preferences::SetString("a", "c");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(DirEntries(_dir), std::vector<std::string>{"prefs.txt"});
}

TEST_F(PreferencesTest, FailedSaveKeepsTheOldFileAndTheValuesInMemory) {
    struct Case {
        const char* name;
        // Whether a good file exists before the damage. If so, it must be unchanged after the
        // failed saves.
        bool oldFile;
        // Breaks the next save; returns what undoes it so a retry can succeed.
        std::function<std::function<void()>(const fs::path& root, const fs::path& dir)> breakSave;
    };
    const std::vector<Case> cases = {
        {"the disk takes no more", true,
         [](const fs::path&, const fs::path&) -> std::function<void()> {
             // A file size limit fails the write half way, as a full disk would.
             Preferences::SetString("long", std::string(64 * 1024, 'x'));
             // Without this, going over the limit would end the whole test process, as that is the
             // signal's default action. Ignored, it lets the write fail with an error the store
             // can report.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit before{};
             getrlimit(RLIMIT_FSIZE, &before);
             rlimit small = before;
             // The soft limit is lowered and the hard one kept, so the undo can raise it again
             // without special rights. At 4096 bytes it is far below the 65536 that the long value
             // needs.
             small.rlim_cur = 4096;
             setrlimit(RLIMIT_FSIZE, &small);
             return [before] { setrlimit(RLIMIT_FSIZE, &before); };
         }},
        {"data dir cannot be created", false,
         [](const fs::path& root, const fs::path&) -> std::function<void()> {
             WriteText(root / "data", "a file where a directory should be");
             return [root] { fs::remove_all(root / "data"); };
         }},
        {"a directory where the file goes", false,
         [](const fs::path&, const fs::path& dir) -> std::function<void()> {
             // A file can't be renamed over a directory, so this save fails at its last step, when
             // the new contents are already written elsewhere.
             fs::create_directories(dir / "prefs.txt" / "occupied");
             return [dir] {
                 EXPECT_EQ(DirEntries(dir), std::vector<std::string>{"prefs.txt"});  // the failed copy is gone
                 fs::remove_all(dir / "prefs.txt");
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one root, so the files and the store of the case before must go first.
        // Otherwise its values would be read or saved in this one.
        fs::remove_all(_root / "data");
        Preferences::Reset();
        std::string before;
        if (c.oldFile) {
            Preferences::SetInt("a", 1);
            SaveAndForget();
            before = ReadText(Preferences::FilePath());
        }
        Preferences::HasKey("a");  // read before the damage, as a running game has
        // The early read also decides who reports the problem. A first read made after the damage
        // could log a warning of its own, as AFolderThatCannotBeMadeIsSaidOnceAtTheStart shows,
        // and the one line expected below is the save's error.
        const std::function<void()> undo = c.breakSave(_root, _dir);

        Preferences::SetInt("a", 2);
        bool saved = true, savedAgain = true;
        {
            LogCapture cap;
            saved = Preferences::Save();
            savedAgain = Preferences::Save();  // the same failure again is not said again
            // Runs before the first ASSERT below, which could leave the test with the file size
            // limit still in force.
            undo();
            ASSERT_EQ(cap.Lines().size(), 1u);
            EXPECT_EQ(cap.Lines()[0].level, LogLevel::Error);
            EXPECT_TRUE(cap.Contains(Preferences::FilePath().string()));
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(savedAgain);
        EXPECT_EQ(Preferences::GetInt("a"), 2);
        if (c.oldFile) {
            EXPECT_EQ(ReadText(Preferences::FilePath()), before);
            EXPECT_EQ(DirEntries(_dir), std::vector<std::string>{"prefs.txt"});  // no temporary left behind
        }

        // With the cause gone the same store saves again without a restart, and the 2 that had
        // been held in memory reaches the file.
        SaveAndForget();
        EXPECT_EQ(Preferences::GetInt("a"), 2);
    }
}

// A crashed save leaves its temporary file; older versions all wrote through one name, and
// something else in the way of that name blocked every later save.
TEST_F(PreferencesTest, LeftoversOfCrashedSavesNeitherBlockNorStay) {
    WriteText(_dir / "prefs.txt.tmp-4242-0", "half a save");
    WriteText(_dir / "prefs.txt.tmp", "half a save of an older version");
    // Looks like a leftover by name but is a folder with something in it, so the save must neither
    // remove it nor be stopped by it.
    fs::create_directories(_dir / "prefs.txt.tmp-4242-1" / "not ours");
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(DirEntries(_dir), (std::vector<std::string>{"prefs.txt", "prefs.txt.tmp-4242-1"}));
    // A further save with that folder still in place.
    SaveAndForget();
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

// Two games started on one data directory used to write through the same temporary file, so
// one's saves failed and a start at the wrong moment found the file cut short.
TEST_F(PreferencesTest, ASecondGameOnTheSameFolderPlaysButNeverWrites) {
    Preferences::SetInt("LevelProgress", 2);
    SaveAndForget();

    // Two pipes keep the processes in step. Over toSecond the first game says that its save is
    // done, and over toFirst the second tells it to go on, so neither depends on timing.
    int toFirst[2], toSecond[2];
    ASSERT_EQ(::pipe(toFirst), 0);
    ASSERT_EQ(::pipe(toSecond), 0);
    // The store was reset just before, so at the fork neither process has read the folder. The
    // child claims it first because the parent waits for its byte before reading.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The first game: it has the folder and keeps saving while the second plays.
        Preferences::SetInt("LevelProgress", 3);
        char go = Preferences::Save() ? 's' : 'f';
        (void)!::write(toSecond[1], &go, 1);
        (void)!::read(toFirst[0], &go, 1);
        // Saved after the second game has tried its own saves, which shows that they didn't
        // disturb the first. The child leaves through _exit, so it doesn't run the fixture's
        // TearDown and delete the folder under its parent.
        Preferences::SetInt("LevelProgress", 4);
        ::_exit(Preferences::Save() ? 0 : 1);
    }
    char saved = 0;
    // Blocks until the first game has saved; an f here means that its save failed.
    ASSERT_EQ(::read(toSecond[0], &saved, 1), 1);
    ASSERT_EQ(saved, 's');

    {
        LogCapture cap;
        EXPECT_EQ(Preferences::GetInt("LevelProgress"), 3);  // it plays with what was saved
        Preferences::SetInt("LevelProgress", 9);
        EXPECT_FALSE(Preferences::Save());
        EXPECT_FALSE(Preferences::Save());
        // The capture spans the read and both saves, so the refusal may be said once among the
        // three.
        EXPECT_EQ(cap.Lines().size(), 1u);
        EXPECT_TRUE(cap.Contains("another Ironbloom"));
        EXPECT_TRUE(cap.Contains(_dir.string()));
    }
    {
        // Nor does it move a damaged file aside: the folder is the first game's to change.
        const std::string saved = ReadText(Preferences::FilePath());
        WriteText(Preferences::FilePath(), "not a preferences file\n");
        LogCapture cap;
        Preferences::Load();
        // The damaged contents give the default, as they would for a lone game, but the file must
        // stay under its own name.
        EXPECT_EQ(Preferences::GetInt("LevelProgress", -1), -1);
        EXPECT_TRUE(cap.Contains("damaged"));
        EXPECT_EQ(DirEntries(_dir), std::vector<std::string>{"prefs.txt"});
        // Puts the good contents back before the first game is told to go on.
        WriteText(Preferences::FilePath(), saved);
    }
    const char go = 'g';
    ASSERT_EQ(::write(toFirst[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    // The child exits with 0 if its second save worked, so this is where that result is checked.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toFirst[0], toFirst[1], toSecond[0], toSecond[1]}) ::close(fd);

    // Still not once the first has gone: it may have saved progress this one never saw.
    Preferences::SetInt("LevelProgress", 9);
    EXPECT_FALSE(Preferences::Save());
    // Shows the file's line form: a type letter, the key and the value. The 4 is the first game's
    // last save; a 9 would be this one's refused value.
    EXPECT_NE(ReadText(Preferences::FilePath()).find("i LevelProgress 4\n"), std::string::npos);
    // The next start has the folder to itself.
    Preferences::Reset();
    EXPECT_EQ(Preferences::GetInt("LevelProgress"), 4);
    Preferences::SetInt("LevelProgress", 5);
    EXPECT_TRUE(Preferences::Save());
}

// Runs `body` in a child process as a user that file permissions apply to (tests may run as
// root, which reads and writes anything); the child's exit code is its number of failures.
void AsPlainUser(const std::function<int()>& body) {
    // The fast style forks at the statement itself, so the child has the caller's variables and
    // the folder as set up. The threadsafe style would run the test again from its start.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The group is changed before the user, because a process that has given up root may no longer
    // change its group. Exit code 100 marks a failed switch and can't be mistaken for a count of
    // failures, which is at most 4 for the one caller.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
            ::_exit(body());
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PreferencesTest, AFolderThatCannotBeWrittenOrReadMeansNoSavingSaidOnce) {
    struct Case {
        const char* name;
        fs::perms folder;
        // A read-only folder still yields the stored 1. One that can't be entered yields the
        // default 7 that the body passes.
        int value;             // what the game reads
        const char* message;   // a fragment of the one line it says
    };
    const Case cases[] = {
        {"read-only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec,
         1, "read-only"},
        {"unreadable", fs::perms::none, 7, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::Reset();
        Preferences::SetInt("a", 1);
        // The reset also matters to the child: it starts with a store that has read nothing, so
        // its first GetInt meets the changed permissions.
        SaveAndForget();
        // The way down to the folder stays open to the plain user.
        for (const fs::path& dir : {_root, _root / "data"})
            fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(Preferences::FilePath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        const std::string before = ReadText(Preferences::FilePath());
        // Comes last, since the save and ReadText above need the folder open when the tests don't
        // run as root.
        fs::permissions(_dir, c.folder);
        AsPlainUser([&] {
            LogCapture cap;
            int failures = 0;
            failures += Preferences::GetInt("a", 7) != c.value;
            Preferences::SetInt("a", 2);
            // Save returns true on success, which counts as 1 here: in these folders a save that
            // works is the failure.
            failures += Preferences::Save();
            failures += Preferences::Save();
            failures += cap.Lines().size() != 1 || !cap.Contains(c.message) || !cap.Contains("cannot be saved");
            // Output on stderr is shown by the death test when the exit code is wrong, so the
            // lines the child logged aren't lost with it.
            for (const LogLine& line : cap.Lines()) std::fprintf(stderr, "%s\n", Log::Format(line).c_str());
            return failures;
        });
        // Opened again so that this process can read the file, and so that the next case can save
        // into the folder.
        fs::permissions(_dir, fs::perms::owner_all);
        EXPECT_EQ(ReadText(Preferences::FilePath()), before);
    }
}

TEST_F(PreferencesTest, AFolderThatCannotBeMadeIsSaidOnceAtTheStart) {
    WriteText(_root / "data", "a file where a folder on the way should be");
    LogCapture cap;
    EXPECT_FALSE(Preferences::HasKey("a"));  // the start reads, and says it at once
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].level, LogLevel::Warning);
    // The message names both the folder wanted and the entry that blocks it, here one level higher
    // up.
    EXPECT_TRUE(cap.Contains("cannot be saved in " + _dir.string() + ": " + (_root / "data").string() + " is not a folder"));
    Preferences::SetInt("a", 2);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(cap.Lines().size(), 1u);  // the saves meet the same problem: not said again
    EXPECT_EQ(Preferences::GetInt("a"), 2);
}

TEST_F(PreferencesTest, MissingFileIsQuietlyEmpty) {
    LogCapture cap;
    EXPECT_EQ(Preferences::GetInt("LevelProgress", 1), 1);
    EXPECT_TRUE(cap.Lines().empty());
    EXPECT_FALSE(fs::exists(_dir));  // reading never creates anything
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideWithOneWarning) {
    // A line that is valid by itself and would give a the value 1. Reading 7 below therefore
    // proves that the whole file was dropped.
    const std::string good = "i a 1\n";
    struct Case {
        const char* name;
        std::string content;
        int badLine;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 1},
        {"wrong header", "prefs 1\n" + good + "end\n", 1},
        {"newer version", "ironbloom-prefs 2\n" + good + "end\n", 1},
        {"missing field", "ironbloom-prefs 1\n" + good + "i b\nend\n", 3},
        {"extra field", "ironbloom-prefs 1\ns b c d\nend\n", 2},
        {"blank line", "ironbloom-prefs 1\n\n" + good + "end\n", 2},
        {"unknown type", "ironbloom-prefs 1\nx b 1\nend\n", 2},
        {"bad int", "ironbloom-prefs 1\n" + good + "i b 12x\nend\n", 3},
        {"int too big", "ironbloom-prefs 1\ni b 2147483648\nend\n", 2},
        {"bad float", "ironbloom-prefs 1\nf b 1.5.2\nend\n", 2},
        {"truncated escape", "ironbloom-prefs 1\ns b abc\\\nend\n", 2},
        {"short hex escape", "ironbloom-prefs 1\ns b \\x4\nend\n", 2},
        {"unknown escape", "ironbloom-prefs 1\ns b \\q\nend\n", 2},
        {"duplicate key", "ironbloom-prefs 1\n" + good + good + "end\n", 3},
        {"cut off mid line", "ironbloom-prefs 1\n" + good + "s b hal", 3},
        {"cut off before end", "ironbloom-prefs 1\n" + good, 3},
        {"text after end", "ironbloom-prefs 1\n" + good + "end\ni b 2\n", 4},
        {"binary garbage", std::string("\x7f" "ELF\x02\x01\x00\xff\xfe\n\x00\x00", 12), 1},
        {"garbage inside", "ironbloom-prefs 1\ns b \x01\xff\x00z\nend\n" + std::string(1, '\0'), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the copy that the case before moved aside, since exactly one entry is
        // expected below.
        fs::remove_all(_dir);
        WriteText(Preferences::FilePath(), c.content);
        Preferences::Reset();

        LogCapture cap;
        EXPECT_EQ(Preferences::GetInt("a", 7), 7);  // nothing kept, even lines before the damage
        EXPECT_FALSE(Preferences::HasKey("b"));
        // Two lookups were made by now, so the warning belongs to the reading of the file and not
        // to each lookup.
        ASSERT_EQ(cap.Lines().size(), 1u);
        EXPECT_EQ(cap.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(cap.Contains(Preferences::FilePath().string()));
        EXPECT_TRUE(cap.Contains("line " + std::to_string(c.badLine))) << cap.Lines()[0].message;

        EXPECT_FALSE(fs::exists(Preferences::FilePath()));
        const std::vector<std::string> names = DirEntries(_dir);
        ASSERT_EQ(names.size(), 1u);
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix and leaves the rest of the name open.
        EXPECT_EQ(names[0].rfind("prefs.txt.damaged-", 0), 0u) << names[0];
        EXPECT_EQ(ReadText(_dir / names[0]), c.content);
    }
}

TEST_F(PreferencesTest, LaterDamageNeverOverwritesAnEarlierCopy) {
    // Already in alphabetical order, so the sorted list of kept copies can be compared with it
    // directly.
    const std::vector<std::string> contents = {"first damaged", "second damaged", "third damaged"};
    for (const std::string& content : contents) {
        WriteText(Preferences::FilePath(), content);
        LogCapture cap;
        // Reads the file at once and moves it aside, which leaves the name free for the next
        // round's contents.
        Preferences::Load();
    }
    std::vector<std::string> kept;
    for (const std::string& name : DirEntries(_dir)) kept.push_back(ReadText(_dir / name));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, contents);

    // The store goes on working after the damage.
    Preferences::SetInt("a", 3);
    SaveAndForget();
    EXPECT_EQ(Preferences::GetInt("a"), 3);
}

TEST_F(PreferencesTest, WindowsLineEndsAreRead) {
    // The file holds x\sy, where \s stands for a space. A bare space would separate fields, and
    // the value would then count as damaged for having one field too many.
    WriteText(Preferences::FilePath(), "ironbloom-prefs 1\r\ni a 5\r\ns b x\\sy\r\nend\r\n");
    LogCapture cap;
    EXPECT_EQ(Preferences::GetInt("a"), 5);
    EXPECT_EQ(Preferences::GetString("b"), "x y");
    EXPECT_TRUE(cap.Lines().empty());
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable, which is not the same as setting it to an empty string.
    // The old value is copied into a string because the pointer from getenv may not outlive the
    // setenv.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }
    // A copy would put the old value back a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    // Empty when the variable was not set before, so the destructor can tell that from a variable
    // set to empty text.
    std::optional<std::string> _old;
};

TEST(DataDirTest, DefaultFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // XDG_DATA_HOME counts when it is an absolute path. A relative, empty or unset one falls
    // through to HOME, and without that either, the folder is taken below the working directory.
    const std::vector<Case> cases = {
        {"/xdg/data", "/home/p", "/xdg/data/ironbloom"},
        {"relative/data", "/home/p", "/home/p/.local/share/ironbloom"},
        {"", "/home/p", "/home/p/.local/share/ironbloom"},
        {nullptr, "/home/p", "/home/p/.local/share/ironbloom"},
        {nullptr, nullptr, "./ironbloom-data"},
        {"", "", "./ironbloom-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected);
        // Holds as long as no override is in force, which is why tests that call SetDataDir must
        // clear it with an empty path.
        EXPECT_EQ(DataDir(), c.expected);
    }
}

TEST(DataDirTest, CanWriteSaysWhatStandsInTheWay) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("ib-datadir-" + std::to_string(::getpid()));
    fs::create_directories(root / "readonly");
    WriteText(root / "file", "a file where a folder should be");
    fs::permissions(root / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path dir;
        bool writable;
        const char* why;  // fragment of the reason
    };
    // For a folder that doesn't exist yet, the answer depends on what is already there above it:
    // root/not/yet/made can be made below root, while root/file/data is stopped by file, and the
    // reason names file and not data.
    std::vector<Case> cases = {
        {root, true, ""},
        {root / "not" / "yet" / "made", true, ""},  // the save makes it
        {root / "file", false, "file is not a folder"},
        {root / "file" / "data", false, "file is not a folder"},
    };
    // Permission bits do not hold back root.
    if (::geteuid() != 0) cases.push_back({root / "readonly" / "data", false, "readonly cannot be written"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.string());
        std::string why;
        EXPECT_EQ(CanWriteDataDir(c.dir, why), c.writable);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_FALSE(fs::exists(root / "not"));  // asking writes nothing
    }
    fs::permissions(root / "readonly", fs::perms::owner_all);
    fs::remove_all(root);
}

TEST(DataDirTest, OverrideWinsUntilCleared) {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    SetDataDir("/custom/dir");
    EXPECT_EQ(DataDir(), fs::path("/custom/dir"));
    // The preferences file follows the override with no call to Preferences in between.
    EXPECT_EQ(Preferences::FilePath().parent_path(), fs::path("/custom/dir"));
    // An empty path clears the override, and the environment set at the top of the test counts
    // again.
    SetDataDir({});
    EXPECT_EQ(DataDir(), fs::path("/xdg/ironbloom"));
}

}  // namespace
}  // namespace engine
