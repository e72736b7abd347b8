/*
 * Checks the decoding of PNG, JPEG and TGA files to RGBA bytes, with the top row first, and the
 * refusal of files that are broken or too large. Good fixtures are compared pixel by pixel, broken
 * ones by the start of their reason, and good files are also cut at each possible length.
 * DecodeImage is told by a flag, taken here from the file name, whether the bytes are TGA, a
 * format with no signature at its start. The last tests cover writing a PNG and how an image's
 * error travels up through the material that names it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/content/ImageFiles.h"
#include "engine/content/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

const std::filesystem::path IMAGES = std::filesystem::path(IB_TEST_DIR) / "engine/content/fixtures/images";

// A missing fixture gives an empty vector, so it shows up as a failed decode in the test that
// asked for it.
std::vector<uint8_t> Bytes(const std::string& name) {
    std::ifstream in(IMAGES / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Held as int, so that failed comparisons print numbers; a uint8_t would be streamed as a
// character.
struct Rgba {
    int r, g, b, a;
};

// Rows follow one another without padding, four bytes a pixel: in a picture 2 wide, pixel (1, 1)
// starts at (1 * 2 + 1) * 4 = 12. Nothing is checked against the buffer, so callers assert the
// size first.
Rgba At(const DecodedImage& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// The picture most fixtures hold, top row first: red, green / blue, white at half alpha.
const std::vector<Rgba> QUAD = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
// For files that carry no usable alpha: the last pixel is fully opaque here and half so in QUAD.
const std::vector<Rgba> QUAD_OPAQUE = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};

struct Valid {
    const char* file;
    int width, height;
    std::vector<Rgba> pixels;  // every pixel, top row first
};

TEST(ImageFiles, EveryFormatAndLayoutDecodesToItsPixelsTopRowFirst) {
    // Five files expect the same QUAD although they are stored differently, so a missed row flip
    // or channel swap shows as a wrong pixel in the file concerned.
    const std::vector<Valid> cases = {
        {"rgba.png", 2, 2, QUAD},
        {"palette.png", 2, 2, QUAD},  // palette and transparency table become RGBA
        {"bgra32_bottom.tga", 2, 2, QUAD},
        {"bgra32_rle_top.tga", 2, 2, QUAD},  // with an image id to skip
        {"mapped_rle_topright.tga", 2, 2, QUAD},
        {"bgr24.tga", 2, 2, QUAD_OPAQUE},
        {"bgrx32_no_alpha.tga", 2, 2, QUAD_OPAQUE},  // zero alpha and none claimed: opaque, not invisible
        {"grey16.tga", 2, 1, {{10, 10, 10, 255}, {200, 200, 200, 64}}},
        {"argb16.tga", 2, 1, {{255, 0, 0, 255}, {0, 0, 255, 0}}},
    };
    for (const Valid& c : cases) {
        SCOPED_TRACE(c.file);
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeImage(Bytes(c.file), std::string(c.file).ends_with(".tga"), image, error)) << error;
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        // Fatal, because At would otherwise read outside a buffer that came out too short.
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(c.width * c.height * 4));
        for (int i = 0; i < c.width * c.height; ++i) {
            // Turns the running number into a position: in a picture 2 wide, i = 3 is x = 1, y =
            // 1.
            const Rgba got = At(image, i % c.width, i / c.width), want = c.pixels[static_cast<size_t>(i)];
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
                << "pixel " << i << ": " << got.r << "," << got.g << "," << got.b << "," << got.a;
        }
    }
}

TEST(ImageFiles, JpegsDecodeOpaqueWithTheirColoursWhereTheyWere) {
    // 16 x 8, left half one colour and right half another; JPEG is lossy, so near enough.
    struct Case {
        const char* file;
        Rgba left, right;
    };
    const Case cases[] = {
        {"halves.jpg", {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"progressive.jpg", {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"grey.jpg", {40, 40, 40, 255}, {220, 220, 220, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeImage(Bytes(c.file), false, image, error)) << error;
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 8);
        // The halves are columns 0 to 7 and 8 to 15. Columns 3 and 12 lie well inside them, away
        // from the edge where lossy compression smears the colours, and hence a tolerance of 12 is
        // enough.
        for (const auto& [x, want] : {std::pair{3, c.left}, std::pair{12, c.right}}) {
            const Rgba got = At(image, x, 4);
            EXPECT_NEAR(got.r, want.r, 12);
            EXPECT_NEAR(got.g, want.g, 12);
            EXPECT_NEAR(got.b, want.b, 12);
            // Exact, unlike the colours: JPEG stores no alpha, so the value is filled in by the
            // decoder.
            EXPECT_EQ(got.a, 255);
        }
    }
}

// Each broken file is refused by LoadAsset with the content path and a reason: the content
// loader turns that into a start-up error, and nothing crashes or allocates what the header asks.
TEST(ImageFiles, BrokenFilesAreRefusedWithTheirPathAndAReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // The huge files have to fail on the size they claim: 65535 x 65535 pixels at four bytes each
    // would need about 17 GB.
    const Case cases[] = {
        {"huge.tga", "the image is 65535 x 65535 pixels; a texture may be at most 8192 on a side"},
        {"huge.png", "the image is 9000 x 9000 pixels"},
        {"huge.jpg", "the image is 65500 x 65500 pixels"},
        {"ten_bytes.jpg", "broken JPEG: Premature end of JPEG file"},
        {"truncated.jpg", "broken JPEG: "},
        {"truncated.png", "broken PNG: "},
        {"many_scans.jpg", "broken JPEG: more than 100 progressive scans"},
        {"short_header.tga", "broken TGA: the file ends inside its header"},
        {"truncated.tga", "broken TGA: the file ends before its last pixel"},
        {"rle_overrun.tga", "broken TGA: a run goes past the last pixel"},
        {"palette_index.tga", "broken TGA: a pixel names colour 7, outside the colour map"},
        {"bad_depth.tga", "broken TGA: 12 bits a pixel"},
        {"not_an_image.png", "not a PNG, JPEG or TGA image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_EQ(Texture::LoadAsset(IMAGES / c.file, std::string("textures/") + c.file, error), nullptr);
        // Position 0 means that the message begins with the path and reason; finding them further
        // in would not pass. Text after the reason is allowed.
        EXPECT_EQ(error.find(std::string("textures/") + c.file + ": " + c.reason), 0u) << error;
    }
}

// Cut anywhere, a good file decodes to nothing with a reason or (cut only in what follows the
// pixels) to its whole picture; never to a wrong size, and never past its bytes (run under the
// address sanitizer to see the latter).
TEST(ImageFiles, EveryCutOfAGoodFileFailsCleanly) {
    for (const char* file : {"rgba.png", "palette.png", "halves.jpg", "progressive.jpg", "bgra32_rle_top.tga", "mapped_rle_topright.tga"}) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = Bytes(file);
        DecodedImage whole;
        std::string error;
        ASSERT_TRUE(DecodeImage(bytes, std::string(file).ends_with(".tga"), whole, error)) << error;
        // Runs from the empty file to one byte short of the whole, which was decoded just above.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // A copy of just the prefix, so that reading past it is reading past an allocation.
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            DecodedImage image;
            // Cleared so that the check for a reason cannot be met by one left from a shorter cut.
            error.clear();
            if (DecodeImage(cut, std::string(file).ends_with(".tga"), image, error)) {
                EXPECT_EQ(image.rgba.size(), whole.rgba.size()) << n << " bytes";
            } else {
                EXPECT_FALSE(error.empty()) << n << " bytes";
            }
        }
    }
}

TEST(ImageFiles, SizeLimitsHoldOnEachSideAndInAll) {
    struct Case {
        int64_t width, height;
        bool ok;
    };
    // The second case sits at the side limit with as many rows as the pixel limit allows. 4096 x
    // 4096 passes and 4096 x 4097 fails though both sides are within bounds, so the total is
    // limited separately. Zero and negative sizes are refused too.
    const Case cases[] = {
        {1, 1, true},       {MAX_IMAGE_SIDE, MAX_IMAGE_PIXELS / MAX_IMAGE_SIDE, true}, {4096, 4096, true},
        {MAX_IMAGE_SIDE + 1, 1, false}, {1, MAX_IMAGE_SIDE + 1, false}, {4096, 4097, false},
        {0, 10, false},     {10, -1, false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CheckImageSize(c.width, c.height, error), c.ok) << c.width << " x " << c.height << ": " << error;
        // The reason and the result must agree: accepted sizes leave the error empty.
        EXPECT_EQ(error.empty(), c.ok);
    }
}

TEST(ImageFiles, WrittenPngReadsBackAndAFailedWriteLeavesNoFile) {
    testsupport::TempContent dir;
    std::vector<uint8_t> rgba;
    // Includes the half-transparent white pixel, so the round trip also shows that alpha is
    // written and colours are not multiplied by it.
    for (const Rgba& p : QUAD) rgba.insert(rgba.end(), {static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b), static_cast<uint8_t>(p.a)});
    std::string error;
    ASSERT_TRUE(WritePng(dir.Root() / "shot.png", 2, 2, rgba, error)) << error;
    std::ifstream in(dir.Root() / "shot.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DecodedImage back;
    ASSERT_TRUE(DecodePng(bytes, back, error)) << error;
    // Exact equality is fair, since PNG loses nothing.
    EXPECT_EQ(back.rgba, rgba);

    // The folder does not exist and the writer is expected to fail, not to create it.
    EXPECT_FALSE(WritePng(dir.Root() / "missing" / "shot.png", 2, 2, rgba, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.Root() / "missing" / "shot.png"));
    // 3 x 3 pixels need 36 bytes and rgba holds 16. The call has to be refused before anything is
    // left on disk.
    EXPECT_FALSE(WritePng(dir.Root() / "short.png", 3, 3, rgba, error)) << "fewer pixels than the size says";
    EXPECT_FALSE(std::filesystem::exists(dir.Root() / "short.png"));
}

// Adds the render types to the engine's set-up, so that Material can be loaded through Assets.
class ImageContentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base goes first, so the types are registered on an engine that is already set up.
        EngineTest::SetUp();
        RegisterRenderTypes();
    }
    testsupport::TempContent content_;
};

TEST_F(ImageContentTest, AMaterialNamingABrokenImageIsAContentErrorAtItsField) {
    // copy_file does not create folders, so this one has to exist first.
    std::filesystem::create_directories(content_.Root() / "textures");
    std::filesystem::copy_file(IMAGES / "huge.tga", content_.Root() / "textures" / "huge.tga");
    content_.Write("materials/m.json", R"({"textures": {"_MainTex": "textures/huge.tga"}})");
    std::string error;
    EXPECT_EQ(Assets::Load<Material>("materials/m.json", error), nullptr);
    // Each level puts its own place in front: the material file and position, the field, then the
    // image path and its reason. Column 27 is the opening quote of "textures/huge.tga", where the
    // value starts.
    EXPECT_EQ(error.find("materials/m.json:1:27: texture \"_MainTex\": textures/huge.tga: the image is 65535 x 65535 pixels"), 0u) << error;
}

}  // namespace
