/*
 * Tests loading WAV and Ogg audio into clips, and writing WAV. Many WAV cases build file bytes in
 * memory with BuildWav, from a WavLayout and a list of float samples; some then damage them at
 * known offsets before the loader sees them. The Ogg cases start from a fixture on disk, and
 * ResealOggPages renews the page checksums after an edit so the deeper checks are reached. A good
 * result is compared by samples or by error energy; a refused one must be null with a reason in
 * the error text. TempDir holds the files that tests write to disk.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Builds WAV bytes for any layout the loader accepts (and many it must refuse), so each case
// states only what differs from a plain file.
struct WavLayout {
    std::uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::uint16_t subTag = 1;  // for extensible
    bool extraChunks = false;  // an odd-sized chunk before fmt and one between fmt and data
};

// Low byte first, as WAV stores its numbers; bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}
// Overwrites four bytes in place, low byte first, so b must already hold at + 4 bytes. Serves to
// patch sizes, to damage headers and to store Ogg checksums.
void Set32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
void Set16(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

// Float samples are written as their own 32 bits whatever w.bits says, so a float layout must set
// bits to 32 or the sizes BuildWav writes will not match the data.
void EncodeSample(std::vector<std::uint8_t>& b, float s, const WavLayout& w) {
    const bool isFloat = w.tag == 3 || (w.tag == 0xFFFE && w.subTag == 3);
    if (isFloat) {
        std::uint32_t bits;
        std::memcpy(&bits, &s, 4);
        Put32(b, bits);
        return;
    }
    // Full scale is 2^(bits - 1): at 16 bits, -1 becomes -32768, while +1 would be 32768 and is
    // clamped to 32767, the largest value that fits.
    const double scaled = std::ldexp(static_cast<double>(s), w.bits - 1);
    const auto v = static_cast<std::int64_t>(std::llround(std::clamp(scaled, -std::ldexp(1.0, w.bits - 1),
                                                                     std::ldexp(1.0, w.bits - 1) - 1)));
    // 8-bit WAV samples are unsigned with silence at 128, so -1 is stored as 0 and 0 as 128.
    if (w.bits == 8) {
        b.push_back(static_cast<std::uint8_t>(v + 128));
        return;
    }
    for (int i = 0; i < w.bits / 8; ++i) b.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
}

std::vector<std::uint8_t> BuildWav(const WavLayout& w, const std::vector<float>& samples) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched below
    PutTag(b, "WAVE");
    if (w.extraChunks) {
        PutTag(b, "LIST");
        // The size says 3 though 4 bytes follow: chunks start on even offsets and the pad is not
        // counted. A reader that ignored the pad would look for the next chunk one byte early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
    }
    const std::uint16_t align = static_cast<std::uint16_t>(w.channels * w.bits / 8);
    PutTag(b, "fmt ");
    // The extensible form adds a 2-byte length and the 22 bytes it announces, so 16 becomes 40.
    Put32(b, w.tag == 0xFFFE ? 40 : 16);
    Put16(b, w.tag);
    Put16(b, w.channels);
    Put32(b, w.rate);
    Put32(b, w.rate * align);
    Put16(b, align);
    Put16(b, w.bits);
    if (w.tag == 0xFFFE) {
        Put16(b, 22);
        Put16(b, w.bits);
        Put32(b, w.channels == 2 ? 3 : 4);
        Put16(b, w.subTag);
        // These 14 bytes follow the 2-byte sub-tag and complete the 16-byte sub-format identifier.
        b.insert(b.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    if (w.extraChunks) {
        PutTag(b, "junk");
        Put32(b, 6);
        b.insert(b.end(), 6, 0xEE);
    }
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(samples.size() * (w.bits / 8)));
    for (float s : samples) EncodeSample(b, s, w);
    // The RIFF size leaves out the tag and the size field itself, hence the 8.
    Set32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

// Needs count to be at least 2, as the first two samples are pinned: -1 for the lowest code and 0
// for silence. The sine stops at 0.99 so that no sample reaches +1, which the integer formats
// cannot hold and would clamp.
std::vector<float> TestSignal(size_t count) {
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = static_cast<float>(0.99 * std::sin(0.37 * static_cast<double>(i)));
    s[0] = -1.0f;
    s[1] = 0.0f;
    return s;
}

class TempDir {
public:
    // The folder is named by process id, so test processes running at once do not share it. Two
    // TempDir objects in one process would, and the first to go would delete the other's files:
    // keep one alive at a time.
    TempDir() : _path(fs::temp_directory_path() / ("ib_audio_" + std::to_string(::getpid()))) {
        fs::create_directories(_path);
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    fs::path _path;
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed ASSERT returns from this helper only; the calling test goes on. The sizes are matched
// first so that the loop cannot index past the clip.
void ExpectSamplesNear(const AudioClip& clip, const std::vector<float>& expected, float tolerance) {
    ASSERT_EQ(clip.Samples().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NEAR(clip.Samples()[i], expected[i], tolerance) << "sample " << i;
    }
}

TEST(AudioClipWav, SixteenBitRoundTripThroughFile) {
    TempDir dir;
    // The same 64 samples make 64 mono frames or 32 stereo ones, so frame count and length depend
    // on the channel count.
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::vector<float> signal = TestSignal(64);
        auto clip = AudioClip::FromSamples("tone", signal, channels, 22050);
        ASSERT_TRUE(clip);
        std::string error;
        const std::string path = dir.File("tone.wav");
        ASSERT_TRUE(AudioClip::WriteWav(path, *clip, error)) << error;
        auto loaded = AudioClip::LoadWav(path, error);
        ASSERT_TRUE(loaded) << error;
        EXPECT_EQ(loaded->Name(), "tone");
        EXPECT_EQ(loaded->Channels(), channels);
        EXPECT_EQ(loaded->SampleRate(), 22050);
        EXPECT_EQ(loaded->FrameCount(), 64u / channels);
        EXPECT_DOUBLE_EQ(loaded->Length(), (64.0 / channels) / 22050.0);
        // Two 16-bit steps of 1/32768 each, room for rounding on the way out and back in.
        ExpectSamplesNear(*loaded, signal, 1.0f / 16384);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
}

TEST(AudioClipWav, DecodesEverySupportedSampleLayout) {
    struct Case {
        const char* what;
        WavLayout layout;
        float tolerance;
    };
    // Tolerances follow the step size: 8 bits step by 1/128, so 1/100 allows a little over one
    // step, and 24 bits step by about 1.2e-7. Float samples must come back exactly, hence 0.
    // Fields not named keep the WavLayout defaults.
    const Case cases[] = {
        {"8-bit mono", {.bits = 8}, 1.0f / 100},
        {"8-bit stereo", {.channels = 2, .bits = 8}, 1.0f / 100},
        {"16-bit stereo with unknown chunks", {.channels = 2, .extraChunks = true}, 1.0f / 16384},
        {"24-bit stereo", {.channels = 2, .bits = 24}, 1.0e-6f},
        {"32-bit int mono", {.bits = 32}, 1.0e-6f},
        {"32-bit float stereo", {.tag = 3, .channels = 2, .bits = 32}, 0.0f},
        {"extensible 16-bit stereo", {.tag = 0xFFFE, .channels = 2, .bits = 16}, 1.0f / 16384},
        {"extensible float mono", {.tag = 0xFFFE, .bits = 32, .subTag = 3}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> signal = TestSignal(40);
        std::string error;
        auto clip = AudioClip::LoadWavFromMemory(BuildWav(c.layout, signal), "x", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Channels(), c.layout.channels);
        EXPECT_EQ(clip->SampleRate(), 8000);
        ExpectSamplesNear(*clip, signal, c.tolerance);
    }
}

TEST(AudioClipWav, FloatSamplesOutOfRangeAreTamed) {
    const std::vector<float> wild = {2.0f, -3.0f, std::nanf(""), 0.5f};
    std::string error;
    auto clip = AudioClip::LoadWavFromMemory(BuildWav({.tag = 3, .bits = 32}, wild), "x", error);
    ASSERT_TRUE(clip) << error;
    // Values past full scale are clamped, and a NaN, which has no place in the range, becomes
    // silence.
    ExpectSamplesNear(*clip, {1.0f, -1.0f, 0.0f, 0.5f}, 0.0f);
}

TEST(AudioClipWav, DamagedFilesAreRefusedWithAReason) {
    // Offsets in a plain 16-bit mono file: fmt size 16, channels 22, rate 24, align 32,
    // bits 34, data size 40.
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* fragment;
    };
    // Two edits also mend the block align, so that the intended check is the one that answers:
    // three channels sets it to 3 * 2 = 6, and 64-bit float to 8. The data size one past the end
    // claims 76 - 44 + 1 = 33 bytes where 32 remain. Cutting to 36 bytes ends the file just before
    // the data tag, and three more bytes are too few for an 8-byte chunk header. Renaming fmt
    // turns it into an unknown chunk.
    const Case cases[] = {
        {"truncated header", [](auto& b) { b.resize(10); }, "too short"},
        {"empty file", [](auto& b) { b.clear(); }, "too short"},
        {"not RIFF", [](auto& b) { b[0] = 'X'; }, "not a RIFF/WAVE"},
        {"not WAVE", [](auto& b) { b[8] = 'A'; }, "not a RIFF/WAVE"},
        {"fmt size past end", [](auto& b) { Set32(b, 16, 0xFFFFFF00u); }, "chunk 'fmt ' claims"},
        {"huge data size", [](auto& b) { Set32(b, 40, 0xFFFFFFFFu); }, "chunk 'data' claims"},
        {"data size one past end", [](auto& b) { Set32(b, 40, static_cast<std::uint32_t>(b.size() - 44 + 1)); },
         "only"},
        {"zero channels", [](auto& b) { Set16(b, 22, 0); }, "declares 0 channels"},
        {"three channels", [](auto& b) { Set16(b, 22, 3); Set16(b, 32, 6); }, "only mono and stereo"},
        {"zero sample rate", [](auto& b) { Set32(b, 24, 0); }, "sample rate 0 Hz"},
        {"huge sample rate", [](auto& b) { Set32(b, 24, 0xFFFFFFFFu); }, "sample rate"},
        {"12-bit samples", [](auto& b) { Set16(b, 34, 12); }, "12-bit integer"},
        {"64-bit float", [](auto& b) { Set16(b, 20, 3); Set16(b, 34, 64); Set16(b, 32, 8); }, "64-bit float"},
        {"compressed format", [](auto& b) { Set16(b, 20, 2); }, "sample format 2"},
        {"wrong block align", [](auto& b) { Set16(b, 32, 7); }, "block align 7"},
        {"short fmt chunk", [](auto& b) { Set32(b, 16, 8); }, "needs at least 16"},
        {"no data chunk", [](auto& b) { b.resize(36); }, "no data chunk"},
        {"dangling chunk header", [](auto& b) { b.resize(36); b.insert(b.end(), {'d', 'a', 't'}); },
         "truncated chunk header"},
        {"no fmt chunk", [](auto& b) { b[12] = 'x'; }, "no fmt chunk"},
        {"second data chunk",
         [](auto& b) {
             // The second chunk is empty and ends with the file, so its size claim holds and the
             // repeat is what gets reported.
             PutTag(b, "data");
             Put32(b, 0);
         },
         "more than one data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = BuildWav({}, TestSignal(16));
        c.edit(bytes);
        std::string error;
        EXPECT_EQ(AudioClip::LoadWavFromMemory(bytes, "step", error), nullptr);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // rfind at position 0 is a starts-with test: the name passed to the loader must open the
        // message.
        EXPECT_EQ(error.rfind("step: ", 0), 0u) << error;
    }
}

TEST(AudioClipWav, ExtensibleWithUnknownSubFormatIsRefused) {
    std::vector<std::uint8_t> bytes = BuildWav({.tag = 0xFFFE}, TestSignal(8));
    // The fmt body starts at 20 and the sub-format 24 bytes into it, at 44. The tag in bytes 44
    // and 45 still says PCM, so the loader has to check the rest of the identifier too.
    bytes[46] ^= 0xFF;  // first byte after the sub-format tag
    std::string error;
    EXPECT_EQ(AudioClip::LoadWavFromMemory(bytes, "x", error), nullptr);
    EXPECT_NE(error.find("sub-format"), std::string::npos) << error;
}

TEST(AudioClipWav, EveryTruncationIsAnErrorNotACrash) {
    const std::vector<std::uint8_t> whole = BuildWav({.channels = 2, .extraChunks = true}, TestSignal(32));
    // Runs from the empty file to one byte short of whole, so cuts fall inside headers, padding
    // and sample data alike.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::string error;
        const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_EQ(AudioClip::LoadWavFromMemory(prefix, "cut", error), nullptr) << "length " << n;
        EXPECT_FALSE(error.empty()) << "length " << n;
    }
}

TEST(AudioClipWav, ScrambledHeadersNeverYieldAnInconsistentClip) {
    const std::vector<std::uint8_t> whole = BuildWav({.channels = 2, .extraChunks = true}, TestSignal(32));
    std::mt19937 rng(1234);
    // In this layout the data chunk's header starts at 62 and its samples at 70, so the damage
    // falls on the headers and leaves the samples alone.
    std::uniform_int_distribution<size_t> where(0, 63);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::uint8_t> bytes = whole;
        // Draws may hit one byte twice or write the value already there, so a round may still
        // load; both outcomes are accepted.
        for (int k = 0; k < 3; ++k) bytes[where(rng)] = static_cast<std::uint8_t>(value(rng));
        std::string error;
        auto clip = AudioClip::LoadWavFromMemory(bytes, "x", error);
        if (!clip) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_TRUE(clip->Channels() == 1 || clip->Channels() == 2);
        ASSERT_EQ(clip->Samples().size(), clip->FrameCount() * clip->Channels());
        // A NaN fails both comparisons, so this rules it out as well.
        for (float s : clip->Samples()) ASSERT_TRUE(s >= -1.0f && s <= 1.0f);
    }
}

TEST(AudioClipFiles, LoadDispatchesByExtensionAndNamesTheFile) {
    TempDir dir;
    const std::vector<std::uint8_t> wav = BuildWav({}, TestSignal(8));
    // The upper-case extension must still be taken as WAV, and the clip name keeps its case. The
    // .mp3 holds the same good bytes, so its refusal rests on the extension.
    WriteBytes(dir.File("Step_Grass.WAV"), wav);
    WriteBytes(dir.File("step.mp3"), wav);
    std::string error;
    auto clip = AudioClip::Load(dir.File("Step_Grass.WAV"), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "Step_Grass");

    EXPECT_EQ(AudioClip::Load(dir.File("step.mp3"), error), nullptr);
    EXPECT_NE(error.find("unsupported audio file type '.mp3'"), std::string::npos) << error;

    const std::string missing = dir.File("missing.wav");
    EXPECT_EQ(AudioClip::Load(missing, error), nullptr);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // Writing where no folder exists fails cleanly.
    auto tone = AudioClip::FromSamples("tone", TestSignal(8), 1, 8000);
    EXPECT_FALSE(AudioClip::WriteWav(dir.File("no/such/dir/tone.wav"), *tone, error));
    EXPECT_NE(error.find("cannot open for writing"), std::string::npos) << error;
}

TEST(AudioClipFromSamples, RefusesDataThatIsNotWholeFrames) {
    EXPECT_EQ(AudioClip::FromSamples("odd", std::vector<float>(5, 0.0f), 2, 8000), nullptr);
    // Six samples are one whole frame of six channels; the channel count itself is what is
    // refused.
    EXPECT_EQ(AudioClip::FromSamples("surround", std::vector<float>(6, 0.0f), 6, 8000), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("norate", std::vector<float>(4, 0.0f), 1, 0), nullptr);
    auto clip = AudioClip::FromSamples("loud", {3.0f, std::nanf(""), -0.25f, -7.0f}, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 2u);
    ExpectSamplesNear(*clip, {1.0f, 0.0f, -0.25f, -1.0f}, 0.0f);
}

const std::string TONE_OGG = std::string(IB_TEST_DIR) + "/engine/audio/fixtures/tone_stereo_22050.ogg";

TEST(AudioClipOgg, DecodesTheStereoToneFixture) {
    // The fixture is a quarter second at 22050 Hz: 441 Hz at 0.5 on the left, 882 Hz at 0.25
    // on the right (see fixtures/README.md).
    std::string error;
    auto clip = AudioClip::Load(TONE_OGG, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "tone_stereo_22050");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    // 22050 / 4 is integer division, 5512; the decoded length may differ by up to 64 frames.
    EXPECT_NEAR(static_cast<double>(clip->FrameCount()), 22050 / 4, 64);

    // Lossy, so compare by error energy away from the encoder's edges.
    double errLeft = 0.0;
    double errRight = 0.0;
    // Frames 1000 to 4499 stay clear of both ends, and within the shortest length accepted above,
    // 5512 - 64 = 5448.
    const size_t from = 1000;
    const size_t to = 4500;
    for (size_t i = from; i < to; ++i) {
        const double t = static_cast<double>(i) / 22050.0;
        errLeft += std::pow(clip->Sample(i, 0) - 0.5 * std::sin(2 * std::numbers::pi * 441.0 * t), 2);
        errRight += std::pow(clip->Sample(i, 1) - 0.25 * std::sin(2 * std::numbers::pi * 882.0 * t), 2);
    }
    // The left tone's own RMS is 0.5 / sqrt(2) = 0.35, so silence or swapped channels fail. A
    // shift of one frame would give about 0.044 and fail too, so the decoded start must line up
    // with the sine.
    EXPECT_LT(std::sqrt(errLeft / (to - from)), 0.03);
    EXPECT_LT(std::sqrt(errRight / (to - from)), 0.03);
}

// Rewrites every page checksum, so damage inside a page reaches the Vorbis header checks and
// the decoder instead of stopping at the checksum.
void ResealOggPages(std::vector<std::uint8_t>& b) {
    size_t pos = 0;
    // A page opens with 27 fixed bytes. The walk stops at the first place that is not a whole
    // page, leaving the bytes from there on as they were.
    while (pos + 27 <= b.size() && std::memcmp(&b[pos], "OggS", 4) == 0) {
        const size_t segments = b[pos + 26];
        if (pos + 27 + segments > b.size()) return;
        size_t size = 27 + segments;
        // Byte 26 counts the segments, and the table after the fixed header gives their lengths;
        // the sum is the body size.
        for (size_t i = 0; i < segments; ++i) size += b[pos + 27 + i];
        if (pos + size > b.size()) return;
        // The checksum is taken with its own field as zero, so the field is cleared before the sum
        // and filled in after.
        Set32(b, pos + 22, 0);
        std::uint32_t crc = 0;
        for (size_t i = pos; i < pos + size; ++i) {
            // CRC-32 taken highest bit first, starting from 0 and with no final inversion, as Ogg
            // defines it. The more usual reflected CRC-32 would give other values.
            crc ^= static_cast<std::uint32_t>(b[i]) << 24;
            for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        Set32(b, pos + 22, crc);
        pos += size;
    }
}

TEST(AudioClipOgg, DamagedStreamsAreRefusedWithAReason) {
    const std::vector<std::uint8_t> whole = ReadBytes(TONE_OGG);
    // ReadBytes returns an empty vector when the file cannot be opened; this stops the test before
    // byte 1000 is touched.
    ASSERT_GT(whole.size(), 1000u);
    std::vector<std::uint8_t> garbage(2000);
    std::mt19937 rng(7);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> flipped = whole;
    // Left without resealing, so the page checksum is what catches it.
    flipped[1000] ^= 0x10;
    // The first page (58 bytes) holds only the identification header; the comment header opens
    // the second page's body, and its vendor string length follows the 7-byte packet tag.
    std::vector<std::uint8_t> hugeVendor = whole;
    // The second page starts at 58. Its 27 fixed bytes and its segment table, whose length is at
    // 58 + 26, come before the body, and 7 more bytes pass the packet tag.
    Set32(hugeVendor, 58 + 27 + whole[58 + 26] + 7, 0x7FFFFFF0u);
    ResealOggPages(hugeVendor);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* fragment;
    };
    // The cut at 58 falls on a page boundary, so the one page left is sound but the headers are
    // incomplete; the cut at 2000 falls inside a page.
    const Case cases[] = {
        {"empty", {}, "not an Ogg stream"},
        {"random bytes", garbage, "not an Ogg stream"},
        {"WAV bytes", BuildWav({}, TestSignal(64)), "not an Ogg stream"},
        {"cut inside a page", {whole.begin(), whole.begin() + 2000}, "cut off"},
        {"cut after the first page", {whole.begin(), whole.begin() + 58}, "ends inside the Vorbis headers"},
        {"flipped bit", flipped, "fails its checksum"},
        {"comment longer than its packet", hugeVendor, "damaged Vorbis comment header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(AudioClip::LoadOggFromMemory(c.bytes, "music", error), nullptr);
        EXPECT_EQ(error.rfind("music: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }

    TempDir dir;
    WriteBytes(dir.File("noise.ogg"), garbage);
    std::string error;
    EXPECT_EQ(AudioClip::Load(dir.File("noise.ogg"), error), nullptr);
    EXPECT_NE(error.find("noise.ogg: "), std::string::npos) << error;
}

TEST(AudioClipOgg, ScrambledButChecksummedStreamsNeverCrash) {
    const std::vector<std::uint8_t> whole = ReadBytes(TONE_OGG);
    std::mt19937 rng(99);
    std::uniform_int_distribution<size_t> where(0, whole.size() - 1);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> bytes = whole;
        // One to four flips: rounds 0 to 3 give 1, 2, 3 and 4, and round 4 starts again at 1.
        const int flips = 1 + round % 4;
        for (int k = 0; k < flips; ++k) bytes[where(rng)] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        ResealOggPages(bytes);
        std::string error;
        auto clip = AudioClip::LoadOggFromMemory(bytes, "x", error);
        if (!clip) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_TRUE(clip->Channels() == 1 || clip->Channels() == 2);
        // Damage in the audio packets may still decode, to different sound, so what is checked
        // here is the clip's shape and not its samples.
        ASSERT_EQ(clip->Samples().size(), clip->FrameCount() * clip->Channels());
    }
}

}  // namespace
}  // namespace engine
