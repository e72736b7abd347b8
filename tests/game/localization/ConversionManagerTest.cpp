/*
 * Pins down how engine values turn into text and back: colours, vectors, rotations, object names,
 * lists, plain numbers and enum names. The first three tests fix the exact formats and the
 * rounding, often by feeding written text back to the matching parser. The last one runs tables of
 * malformed text through the parsers and expects the type's default each time: white, a zero
 * vector, false or 0. Object names need a clean world and a registered component type, and enum
 * names need the game's types registered first.
 */
#include "game/localization/ConversionManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/SceneObject.h"
#include "game/localization/LocalizedInput.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using game::ConversionManager;

// The tolerance absorbs the rounding in literals such as 0.50196 for 128/255, yet is far smaller
// than one byte step of about 0.0039, so a channel that is off by one still fails.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(ConversionManagerTest, ColoursToAndFromText) {
    // 0.5 * 255 is 127.5, a tie that goes to the even 128, hence 80 in hex.
    EXPECT_EQ(ConversionManager::ColorToHex(ConversionManager::ToColor32(Color(1, 0.5f, 0, 1))), "FF8000");
    EXPECT_EQ(ConversionManager::ColorToHex(ConversionManager::ToColor32(Color(0, 0, 0, 0))), "000000");
    EXPECT_EQ(ConversionManager::ColorToHex(Color32(0x0A, 0xBC, 0xFF, 0x10)), "0ABCFF");  // alpha dropped

    // Channels clamp, round to the nearest byte with ties to even, and NaN is 0.
    EXPECT_EQ(ConversionManager::ToColor32(Color(-1.0f, 2.0f, std::nanf(""), 0.5f)), Color32(0, 255, 0, 128));
    EXPECT_EQ(ConversionManager::ToColor32(Color(0.2f, 0.8f, 1.0f, 0.0f)), Color32(51, 204, 255, 0));

    // 80 in hex reads back as 128/255, not as the 0.5 it may have come from. Six digits carry no
    // alpha, so it comes out as 1. The next line adds a leading mark and lower case, with the same
    // result.
    ExpectColor(ConversionManager::HexToColor("FF8000"), Color(1, 0.50196f, 0, 1));
    ExpectColor(ConversionManager::HexToColor("#ff8000"), Color(1, 0.50196f, 0, 1));

    EXPECT_EQ(ConversionManager::GetColor(Color(1, 0.5f, 0, 1)), "1, 0.5, 0, 1");
    // GetColor is overloaded: a Color is written as text, text is parsed, and a Vector3 is
    // converted. The explicit string_view selects the parser.
    ExpectColor(ConversionManager::GetColor(std::string_view("1, 0.5, 0, 1")), Color(1, 0.5f, 0, 1));
    ExpectColor(ConversionManager::GetColor(std::string_view("0.25,0.5,0.75,1,99")), Color(0.25f, 0.5f, 0.75f, 1));  // extra pieces ignored
    // A vector's components are on the byte scale, so 51 becomes 51/255 = 0.2, and alpha is filled
    // in as 1.
    ExpectColor(ConversionManager::GetColor(Vector3(255, 51, 0)), Color(1, 0.2f, 0, 1));

    // This format keeps two decimals, so 0.333 is written as 0.33 and only 0.33 can be read back.
    EXPECT_EQ(ConversionManager::ColorToString(Color(1, 0.5f, 0.333f, 1)), "1.00_0.50_0.33_1.00");
    ExpectColor(ConversionManager::StringToColor("1.00_0.50_0.33_1.00"), Color(1, 0.5f, 0.33f, 1));
}

TEST(ConversionManagerTest, VectorsRotationsTransformsAndLists) {
    EXPECT_EQ(ConversionManager::GetVector2(Vector2(1.5f, -2)), "(1.50, -2.00)");
    EXPECT_EQ(ConversionManager::GetVector3(Vector3(0, 0.126f, 10)), "(0.00, 0.13, 10.00)");
    EXPECT_TRUE(engine::Approximately(ConversionManager::GetVector2(std::string_view("(1.5, -2)")), Vector2(1.5f, -2)));
    EXPECT_TRUE(engine::Approximately(ConversionManager::GetVector3(std::string_view("(1, 2, 3)")), Vector3(1, 2, 3)));
    // Round brackets, square brackets or none are all accepted, and blanks after the commas are
    // optional.
    EXPECT_TRUE(engine::Approximately(ConversionManager::GetVector3(std::string_view("[1,2,3]")), Vector3(1, 2, 3)));
    EXPECT_TRUE(engine::Approximately(ConversionManager::GetVector3(std::string_view("1, 2, 3")), Vector3(1, 2, 3)));
    // What a vector writes reads back.
    EXPECT_TRUE(engine::Approximately(ConversionManager::GetVector3(ConversionManager::GetVector3(Vector3(4, 5, 6))), Vector3(4, 5, 6)));

    // A default quaternion is the identity; w is written last, and rotations get five decimals
    // where vectors get two.
    EXPECT_EQ(ConversionManager::GetRotation(engine::Quaternion()), "(0.00000, 0.00000, 0.00000, 1.00000)");

    // The world is shared by the whole process: it is emptied here so the hinge starts alone, and
    // again below so that it does not reach other tests.
    engine::World::Reset();
    testsupport::RegisterProbe();
    engine::SceneObject* hinge = engine::SceneObject::Create("Hinge");
    EXPECT_EQ(ConversionManager::GetTransform(hinge->GetTransform()), "Hinge (Transform)");
    EXPECT_EQ(ConversionManager::GetComponent(*hinge->AddComponent<testsupport::Probe>()), "Hinge (Probe)");
    engine::World::Reset();

    using List = std::vector<std::string>;
    // Empty pieces are kept, so n separators give n + 1 pieces: two commas give three, and an
    // empty text gives one empty piece. That is what lets ListToString and GetList undo each
    // other.
    EXPECT_EQ(ConversionManager::GetList("a,,b", ','), (List{"a", "", "b"}));
    EXPECT_EQ(ConversionManager::GetList("", ','), (List{""}));
    EXPECT_EQ(ConversionManager::GetList("a_b_", '_'), (List{"a", "b", ""}));
    EXPECT_EQ(ConversionManager::ListToString({"a", "", "b"}, ','), "a,,b");
    EXPECT_EQ(ConversionManager::GetList(ConversionManager::ListToString({"x", "y"}, '|'), '|'), (List{"x", "y"}));
}

TEST(ConversionManagerTest, PlainValuesAndEnumNames) {
    EXPECT_TRUE(ConversionManager::GetBool("True"));
    EXPECT_TRUE(ConversionManager::GetBool(" TRUE "));
    EXPECT_FALSE(ConversionManager::GetBool("False"));
    EXPECT_EQ(ConversionManager::GetInt("-42"), -42);
    EXPECT_EQ(ConversionManager::GetInt("+7"), 7);
    EXPECT_FLOAT_EQ(ConversionManager::GetFloat("0.75"), 0.75f);
    EXPECT_FLOAT_EQ(ConversionManager::GetFloat("1e3"), 1000.0f);

    game::RegisterTypes();  // the enum names content uses
    EXPECT_EQ(ConversionManager::ParseEnum<game::LocalizedInputType>("number"), game::LocalizedInputType::Number);
    EXPECT_EQ(ConversionManager::ParseEnum<game::LocalizedInputType>("CHARACTER"), game::LocalizedInputType::Character);
    EXPECT_EQ(ConversionManager::ParseEnum<game::LocalizedInputType>("Sentence"), game::LocalizedInputType::Word);
    // An empty name matches nothing, so the fallback passed by the caller is returned.
    EXPECT_EQ(ConversionManager::ParseEnum<game::LocalizedInputType>("", game::LocalizedInputType::Number), game::LocalizedInputType::Number);
}

// Text from outside (stored lines, content, other machines) never stops the caller: each parser
// gives its default and nothing is read past the end of the text.
TEST(ConversionManagerTest, MalformedTextGivesTheDefault) {
    const Color white = Color::White();
    struct ColorCase {
        const char* name;
        // A plain function pointer lets all three colour parsers share one table. The lambdas
        // capture nothing, so they convert to it, and their string_view argument picks the parsing
        // overload of GetColor.
        Color (*parse)(std::string_view);
        const char* text;
    };
    const ColorCase colors[] = {
        {"hex empty", ConversionManager::HexToColor, ""},
        {"hex only a mark", ConversionManager::HexToColor, "#"},
        {"hex short", ConversionManager::HexToColor, "FF80"},
        {"hex five digits", ConversionManager::HexToColor, "FF800"},
        {"hex not hex", ConversionManager::HexToColor, "GG0000"},
        {"hex sign", ConversionManager::HexToColor, "-F8000"},
        {"channels empty", [](std::string_view t) { return ConversionManager::GetColor(t); }, ""},
        {"channels three", [](std::string_view t) { return ConversionManager::GetColor(t); }, "1, 0.5, 0"},
        {"channels trailing separator", [](std::string_view t) { return ConversionManager::GetColor(t); }, "1, 0.5, 0,"},
        {"channels words", [](std::string_view t) { return ConversionManager::GetColor(t); }, "red, green, blue, 1"},
        {"channels NaN", [](std::string_view t) { return ConversionManager::GetColor(t); }, "nan, 0, 0, 1"},
        {"channels infinite", [](std::string_view t) { return ConversionManager::GetColor(t); }, "1e39, 0, 0, 1"},
        {"channels number and junk", [](std::string_view t) { return ConversionManager::GetColor(t); }, "1x, 0, 0, 1"},
        {"stored empty", ConversionManager::StringToColor, ""},
        {"stored cut", ConversionManager::StringToColor, "1.00_0.50"},
        {"stored wrong separator", ConversionManager::StringToColor, "1.00,0.50,0.00,1.00"},
        {"stored decimal comma", ConversionManager::StringToColor, "1,00_0,50_0,00_1,00"},
    };
    for (const ColorCase& c : colors) {
        SCOPED_TRACE(c.name);
        ExpectColor(c.parse(c.text), white);
    }

    struct VectorCase {
        const char* text;
    };
    // One bad component discards the whole vector: (1,) gives (0, 0), not (1, 0).
    const VectorCase vectors[] = {{""}, {"("}, {"()"}, {"(1)"}, {"(1,)"}, {"(,2)"}, {"(a, b)"}, {"(1; 2)"}, {"(1 2)"}, {"((1, 2)"}, {"(inf, 2)"}};
    for (const VectorCase& c : vectors) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConversionManager::GetVector2(std::string_view(c.text)), Vector2());
    }
    // Brackets must be complete if they are used at all: [1, 2, 3 is rejected although the bare 1,
    // 2, 3 is accepted above.
    for (const char* text : {"", "(1, 2)", "(1, 2,)", "(1, two, 3)", "[1, 2, 3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConversionManager::GetVector3(std::string_view(text)), Vector3());
    }

    for (const char* text : {"", "yes", "1", "truee"}) EXPECT_FALSE(ConversionManager::GetBool(text)) << text;
    // The whole text must be a number that fits: 12abc gives 0 rather than 12, and 99999999999,
    // beyond a 32-bit int, gives 0 rather than the largest value.
    for (const char* text : {"", "-", "+", "12abc", "1.5", "99999999999", "0x10"}) EXPECT_EQ(ConversionManager::GetInt(text), 0) << text;
    // 1e39 is above the largest float, about 3.4e38, and gives 0 instead of infinity. A comma is
    // not taken as a decimal point, so 1,5 does not become 1 or 1.5.
    for (const char* text : {"", ".", "1,5", "nan", "inf", "1e39", "2 3"}) EXPECT_EQ(ConversionManager::GetFloat(text), 0.0f) << text;
}

}  // namespace
