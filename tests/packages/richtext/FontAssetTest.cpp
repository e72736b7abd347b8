/*
 * Loads JSON font descriptions through the engine's asset loader and checks the family, style,
 * font file and fallbacks they yield. A refused description gives null and an error text, while a
 * missing font file is only logged as long as a family is there to stand in. The first test reads
 * the game's own fonts, the others write their own content.
 */
#include "packages/richtext/FontAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

using richtext::FontAsset;

TEST(FontAsset, GameFontsLoad) {
    // The content root is shared by the whole process. It is put back before the first ASSERT,
    // since a failing ASSERT returns at once and would leave later tests with the wrong root.
    const std::filesystem::path previousRoot = engine::Assets::ContentRoot();
    engine::Assets::SetContentRoot(IB_SOURCE_CONTENT_DIR);
    std::string error;
    const auto english = engine::Assets::Load<FontAsset>("fonts/English.font.json", error);
    const auto arabic = engine::Assets::Load<FontAsset>("fonts/Arabic.font.json", error);
    // Both fonts are read further down, so the returned pointers must stay good after the cache is
    // cleared.
    engine::Assets::Clear();
    engine::Assets::SetContentRoot(previousRoot);

    ASSERT_NE(english, nullptr) << error;
    EXPECT_EQ(english->Family(), "DejaVu Sans");
    EXPECT_EQ(english->Pattern(), "DejaVu Sans:style=Book");
    EXPECT_TRUE(english->File().empty());
    // A font made in code looks up the same face as the file that names it.
    EXPECT_EQ(FontAsset::FromFamily("DejaVu Sans", "Book")->Pattern(), english->Pattern());
    ASSERT_NE(arabic, nullptr) << error;
    EXPECT_EQ(arabic->Family(), "Noto Naskh Arabic");
    EXPECT_EQ(arabic->FallbackFamilies(), (std::vector<std::string>{"DejaVu Sans"}));
}

TEST(FontAsset, FileWinsAndAMissingFileFallsBackToTheFamily) {
    testsupport::TempContent content;
    engine::LogCapture log;
    content.Write("fonts/Title.ttf", "not really a font, but a file");
    content.Write("fonts/Title.font.json", R"({"family": "DejaVu Sans", "file": "fonts/Title.ttf", "fallback": "Noto Naskh Arabic"})");
    content.Write("fonts/Gone.font.json", R"({"family": "DejaVu Sans", "file": "fonts/Gone.ttf"})");
    std::string error;

    const auto title = engine::Assets::Load<FontAsset>("fonts/Title.font.json", error);
    ASSERT_NE(title, nullptr) << error;
    // File() gives the path under the content root, not the text written in the JSON.
    EXPECT_EQ(std::filesystem::path(title->File()), content.Root() / "fonts/Title.ttf");
    EXPECT_EQ(title->FallbackFamilies(), (std::vector<std::string>{"Noto Naskh Arabic"}));

    const auto gone = engine::Assets::Load<FontAsset>("fonts/Gone.font.json", error);
    ASSERT_NE(gone, nullptr) << error;
    EXPECT_TRUE(gone->File().empty());
    EXPECT_TRUE(log.Contains("fonts/Gone.ttf"));
}

TEST(FontAsset, BadFontFilesSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A position counts from 1: in the last case the 3 in the fallback list is the 35th character
    // of its line.
    const Case cases[] = {
        {"{\"family\": \"DejaVu Sans\",}", "bad.font.json:1:"},
        {"[\"DejaVu Sans\"]", "a font is an object"},
        {"{\"family\": 12}", "\"family\" must be a text"},
        {"{\"style\": \"Bold\"}", "needs a \"family\" or a \"file\""},
        {"{\"file\": \"fonts/none.ttf\"}", "no family to fall back to"},
        {"{\"file\": \"../outside.ttf\"}", "no family to fall back to"},
        {"{\"family\": \"A\", \"fallback\": [\"B\", 3]}", "bad.font.json:1:35: each fallback"},
    };
    for (const Case& c : cases) {
        // Every case writes the same file name, so each gets content of its own.
        testsupport::TempContent content;
        content.Write("fonts/bad.font.json", c.json);
        std::string error;
        EXPECT_EQ(engine::Assets::Load<FontAsset>("fonts/bad.font.json", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    }
}

}  // namespace
