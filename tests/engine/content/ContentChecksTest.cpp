/*
 * Registers checks for content files and watches how they affect the engine's start. The fixture
 * writes the smallest content that can start, a build list with one scene, so a failed start can
 * be put down to the registered file. A check receives the full path, the content path and an
 * error string to fill, and its return value decides whether the start goes on. Checks outlive the
 * call that adds them, so they are cleared after each test.
 */
#include "engine/content/ContentChecks.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// A file read by code rather than by a scene stops the start just like a broken scene.
class ContentChecksTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content_.Write("build.json", R"({"scenes": ["Start"]})");
        content_.Write("scenes/Start.json", R"({"objects": [{"name": "Level"}]})");
        options_.contentDir = content_.Root();
        options_.dataDir = data_.Root();
    }
    // The registered lambdas hold references to locals of the finished test, so they are dropped
    // first. The data folder and the preferences are global and would otherwise carry over into
    // later tests.
    void TearDown() override {
        ContentChecks::Clear();
        Engine::Shutdown();
        SetDataDir({});
        Preferences::Reset();
        EngineTest::TearDown();
    }

    // Members are built in the order they are declared, so swapping these two would make the wrong
    // folder the content root.
    testsupport::TempContent data_;
    testsupport::TempContent content_;  // made last, so it is the content root
    EngineOptions options_;
};

TEST_F(ContentChecksTest, ARegisteredFileIsCheckedAtStartUp) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // the text of extra/table.txt; none: not there
        const char* verdict;              // what the check says; empty: fine
        const char* error;                // what Start says; empty: it starts
        bool checkRuns;
    };
    const Case cases[] = {
        {"a sound file", "good", "", "", true},
        {"a broken file", "bad", "extra/table.txt:2:7: a cell too few", "extra/table.txt:2:7: a cell too few", true},
        {"a missing file", std::nullopt, "", "extra/table.txt: not found in the content folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous row's file has to go, or the missing-file row would find it. Removing a
        // file that is not there is not an error.
        std::filesystem::remove(content_.Root() / "extra/table.txt");
        if (c.file) content_.Write("extra/table.txt", *c.file);
        bool ran = false;
        // The path is the same in each row, so this replaces the previous row's check, whose
        // reference to that row's ran flag is no longer valid.
        ContentChecks::Add("extra/table.txt", [&](const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
            ran = true;
            EXPECT_EQ(file, content_.Root() / "extra/table.txt");
            EXPECT_EQ(contentPath, "extra/table.txt");
            error = c.verdict;
            return error.empty();
        });
        std::string error;
        // The start must succeed exactly when the row expects no error text.
        EXPECT_EQ(Engine::Start(options_, error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
        // A missing file is reported without calling the check, so a check may count on the file
        // being there.
        EXPECT_EQ(ran, c.checkRuns);
        // The engine is shut down after each row, including those where the start failed, so the
        // next row starts afresh.
        Engine::Shutdown();
    }
}

TEST_F(ContentChecksTest, RegisteringAPathAgainReplacesItsCheck) {
    content_.Write("input.json", "{}");
    int first = 0;
    int second = 0;
    // The comma expression counts the call and then returns true, so the counters tell which of
    // the two checks ran.
    ContentChecks::Add("input.json", [&](const auto&, const auto&, std::string&) { return ++first, true; });
    // The leading "./" is a different spelling of the same path. Paths are compared in normalized
    // form, so this replaces the first check instead of adding a second one.
    ContentChecks::Add("./input.json", [&](const auto&, const auto&, std::string&) { return ++second, true; });
    std::string error;
    EXPECT_TRUE(ContentChecks::RunAll(error)) << error;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
