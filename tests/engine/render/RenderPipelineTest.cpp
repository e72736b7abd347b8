/*
 * Checks the render settings: reading them from JSON, choosing the active set, and switching it
 * through quality levels. Files are read strictly and refused with a position, while setters
 * called from code adjust a bad value and carry on. RenderPipeline is static, so the cases that
 * expect the built-in state depend on starting from it.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderPipeline.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderPipelineTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    testsupport::TempContent content_;
};

TEST_F(RenderPipelineTest, SettingsFromContentAndTheActiveOne) {
    content_.Write("settings/High.json", R"({"hdr": true, "renderScale": 1.5, "shadowDistance": 80, "msaa": 4})");
    std::string error;
    auto high = Assets::Load<RenderPipelineSettings>("settings/High.json", error);
    ASSERT_TRUE(high) << error;
    EXPECT_TRUE(high->Hdr());
    EXPECT_FLOAT_EQ(high->RenderScale(), 1.5f);
    EXPECT_FLOAT_EQ(high->ShadowDistance(), 80.0f);
    EXPECT_EQ(high->Msaa(), 4);

    // An empty object is a valid file: each setting left out keeps its default.
    auto defaults = RenderPipelineSettings::FromText("{}", "Empty.json", error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_FALSE(defaults->Hdr());
    EXPECT_FLOAT_EQ(defaults->RenderScale(), 1.0f);
    EXPECT_EQ(defaults->Msaa(), 1);

    // Holds before anything has been assigned, so callers can use the active settings without a
    // null check.
    ASSERT_TRUE(RenderPipeline::Active());
    RenderPipeline::SetActive(high);
    EXPECT_EQ(RenderPipeline::Active(), high);
    RenderPipeline::SetActive(nullptr);  // back to built-in defaults, never null
    ASSERT_TRUE(RenderPipeline::Active());
    EXPECT_FALSE(RenderPipeline::Active()->Hdr());

    // Code setters clamp instead of failing.
    high->SetRenderScale(5.0f);
    // The same excess in a file is an error, as the cases in the next test show.
    EXPECT_FLOAT_EQ(high->RenderScale(), RenderPipelineSettings::MAX_RENDER_SCALE);
    high->SetMsaa(6);
    EXPECT_EQ(high->Msaa(), 4);
}

TEST_F(RenderPipelineTest, BadSettingsFilesAreRefusedWithAPosition) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // As with materials, the column is that of the value. In {"renderScale": 3} the brace, the 13
    // characters of the quoted key, the colon and the space fill columns 1 to 16, so the 3 is at
    // 17. The typo case differs from a real setting only in the case of one letter, which shows
    // that names are matched exactly.
    const Case cases[] = {
        {"malformed", "{\"hdr\": tru}", "p.json:1:9"},
        {"scale too large", "{\"renderScale\": 3}", "p.json:1:17: \"renderScale\" must be from 0.1 to 2"},
        {"scale too small", "{\n\"renderScale\": 0.05}", "p.json:2:16: \"renderScale\" must be from 0.1 to 2"},
        {"odd msaa", "{\"msaa\": 3}", "p.json:1:10: \"msaa\": expected 1 (off), 2, 4 or 8"},
        {"hdr as text", "{\"hdr\": \"yes\"}", "p.json:1:9: \"hdr\": expected true or false"},
        {"negative shadows", "{\"shadowDistance\": -1}", "p.json:1:20: \"shadowDistance\""},
        {"typo", "{\"renderscale\": 1}", "p.json:1:17: unknown render pipeline setting \"renderscale\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RenderPipelineSettings::FromText(c.text, "p.json", error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
    // Through Assets::Load the message names the content path, where FromText uses whatever name
    // it was given.
    content_.Write("settings/Broken.json", "{\"msaa\": 16}");
    std::string error;
    EXPECT_FALSE(Assets::Load<RenderPipelineSettings>("settings/Broken.json", error));
    EXPECT_NE(error.find("settings/Broken.json:1:10"), std::string::npos) << error;
}

TEST_F(RenderPipelineTest, QualityLevelsSwitchTheirPipeline) {
    EXPECT_EQ(RenderPipeline::QualityLevelNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // Levels are numbered from 0 in list order, so 2 is "High", the last one.
    EXPECT_EQ(RenderPipeline::CurrentQualityLevel(), 2);
    std::string error;
    auto low = RenderPipelineSettings::FromText(R"({"renderScale": 0.5})", "Low.json", error);
    RenderPipeline::SetQualityLevels({{"Fast", low}, {"Pretty", nullptr}});
    // Replacing the list pulls the current index back to the last entry when it would fall
    // outside.
    EXPECT_EQ(RenderPipeline::CurrentQualityLevel(), 1);  // 2 no longer exists
    RenderPipeline::SetQualityLevel(0);
    EXPECT_EQ(RenderPipeline::Active(), low);
    RenderPipeline::SetQualityLevel(1);  // no pipeline of its own: keeps the active one
    EXPECT_EQ(RenderPipeline::Active(), low);
    RenderPipeline::SetQualityLevel(7);
    // A level out of range is not clamped here: the request is logged and the current level stays.
    EXPECT_EQ(RenderPipeline::CurrentQualityLevel(), 1);
    EXPECT_TRUE(log_.Contains("quality level 7 does not exist"));
}

}  // namespace
