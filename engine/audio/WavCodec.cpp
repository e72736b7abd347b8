// RIFF/WAVE reading and writing for AudioClip.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCodecs.h"

namespace engine::clipcodec {
namespace {

// Format tags ParseFmt accepts. The extensible one is only a wrapper: the real tag sits further on
// in the chunk.
constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// Every standard extensible sub-format GUID shares these bytes after its two-byte format tag.
constexpr std::array<std::uint8_t, 14> EXTENSIBLE_GUID_TAIL = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// RIFF numbers are little-endian whatever the host: 0x1234 is written as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The fmt chunk's fields. Once ParseFmt succeeds, tag is PCM or float, never extensible, and
// blockAlign is the non-zero byte size of one frame across all channels.
struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The caller has already checked that size bytes exist at p; each read here stays behind a size
// check. DecodeChunks and DecodeSample depend on the limits enforced here and do not repeat them.
bool ParseFmt(const std::uint8_t* p, std::uint32_t size, WavFormat& fmt, std::string& error) {
    if (size < 16) {
        error = "fmt chunk is " + std::to_string(size) + " bytes, needs at least 16";
        return false;
    }
    fmt.tag = ReadU16(p);
    fmt.channels = ReadU16(p + 2);
    fmt.rate = ReadU32(p + 4);
    fmt.blockAlign = ReadU16(p + 12);
    fmt.bits = ReadU16(p + 14);
    if (fmt.tag == WAVE_FORMAT_EXTENSIBLE) {
        // The sub-format GUID fills bytes 24 to 39, hence 40. The size test comes first so that
        // the extension length at 16 is read only when present.
        if (size < 40 || ReadU16(p + 16) < 22) {
            error = "extensible fmt chunk is too short";
            return false;
        }
        if (!std::equal(EXTENSIBLE_GUID_TAIL.begin(), EXTENSIBLE_GUID_TAIL.end(), p + 26)) {
            error = "extensible fmt chunk has an unknown sub-format";
            return false;
        }
        // The GUID's first two bytes hold the real tag. Replacing it here lets the checks below
        // treat plain and extensible files alike.
        fmt.tag = ReadU16(p + 24);
    }
    if (fmt.tag != WAVE_FORMAT_PCM && fmt.tag != WAVE_FORMAT_IEEE_FLOAT) {
        error = "sample format " + std::to_string(fmt.tag) + " is not supported (integer PCM or 32-bit float only)";
        return false;
    }
    if (fmt.channels < 1 || fmt.channels > AudioClip::MAX_CHANNELS) {
        error = ChannelError(fmt.channels);
        return false;
    }
    // Compared unsigned, so a huge rate cannot turn negative and slip under the maximum; later
    // casts to int rely on this.
    if (fmt.rate < static_cast<std::uint32_t>(AudioClip::MIN_SAMPLE_RATE) ||
        fmt.rate > static_cast<std::uint32_t>(AudioClip::MAX_SAMPLE_RATE)) {
        error = RateError(fmt.rate);
        return false;
    }
    const bool intOk = fmt.tag == WAVE_FORMAT_PCM && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    const bool floatOk = fmt.tag == WAVE_FORMAT_IEEE_FLOAT && fmt.bits == 32;
    if (!intOk && !floatOk) {
        error = std::to_string(fmt.bits) + "-bit " + (fmt.tag == WAVE_FORMAT_PCM ? "integer" : "float") +
                " samples are not supported";
        return false;
    }
    // Samples must be tightly packed: 16-bit stereo needs 4. 24-bit stereo stored in 4-byte slots
    // has 8 instead of 6 and is refused, since decoding steps by bits / 8.
    if (fmt.blockAlign != fmt.channels * fmt.bits / 8) {
        error = "block align " + std::to_string(fmt.blockAlign) + " does not match " + std::to_string(fmt.channels) +
                " channels of " + std::to_string(fmt.bits) + " bits";
        return false;
    }
    return true;
}

float DecodeSample(const std::uint8_t* p, const WavFormat& fmt) {
    if (fmt.tag == WAVE_FORMAT_IEEE_FLOAT) {
        const std::uint32_t bits = ReadU32(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Float files can hold NaN or values beyond full scale; the integer cases below cannot
        // leave -1..1.
        return Sanitize(f);
    }
    switch (fmt.bits) {
        // 8-bit WAV is unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            // Shift into the top of an int32 so the sign comes along.
            const std::int32_t v = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                                             (static_cast<std::uint32_t>(p[1]) << 16) |
                                                             (static_cast<std::uint32_t>(p[2]) << 24));
            // The low byte is zero, so this is the 24-bit value times 256: bytes 00 00 40 become
            // 0x40000000, or 0.5.
            return static_cast<float>(v / 2147483648.0);
        }
        // Only 32-bit reaches here, as ParseFmt admits no other size. Dividing as double leaves a
        // single rounding, in the cast to float.
        default: return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
    }
}

// Decodes into `samples`; returns false with a reason (no file name) on damage.
bool DecodeChunks(std::span<const std::uint8_t> bytes, WavFormat& fmt, std::vector<float>& samples, std::string& error) {
    const size_t size = bytes.size();
    const std::uint8_t* base = bytes.data();
    if (size < 12) {
        error = "file is " + std::to_string(size) + " bytes, too short for a RIFF header";
        return false;
    }
    if (std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    // The RIFF size is not trusted: streaming writers often leave it zero or maxed out. Chunks
    // are walked against the real byte count instead.
    bool haveFmt = false;
    // Only remembered during the walk and decoded after it, so data may come before fmt. Null also
    // means not seen yet; an empty data chunk still counts as found.
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Every turn moves at least 8 bytes, so zero-sized chunks cannot stall the walk. A 5-byte
    // chunk advances 14: header, payload and pad.
    while (pos < size) {
        if (size - pos < 8) {
            error = "truncated chunk header at byte " + std::to_string(pos);
            return false;
        }
        const std::uint8_t* chunk = base + pos;
        const std::uint32_t chunkSize = ReadU32(chunk + 4);
        const size_t remaining = size - pos - 8;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        // Comparing with what remains, before the payload is touched, keeps every later read
        // inside the file.
        if (chunkSize > remaining) {
            error = "chunk '" + id + "' claims " + std::to_string(chunkSize) + " bytes but only " +
                    std::to_string(remaining) + " remain";
            return false;
        }
        if (id == "fmt ") {
            if (haveFmt) {
                error = "more than one fmt chunk";
                return false;
            }
            if (!ParseFmt(chunk + 8, chunkSize, fmt, error)) return false;
            haveFmt = true;
        } else if (id == "data") {
            if (data) {
                error = "more than one data chunk";
                return false;
            }
            data = chunk + 8;
            dataSize = chunkSize;
        }
        // Odd chunks are padded to even; a missing pad after the last chunk is harmless.
        pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!haveFmt) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    // A partial frame at the end is dropped rather than rejected; some writers round up.
    const size_t frames = dataSize / static_cast<size_t>(fmt.blockAlign);
    // Checked before the resize below, so an overlong file is refused without allocating its
    // samples.
    if (TooLong(frames, static_cast<int>(fmt.rate))) {
        error = "longer than an in-memory clip may be";
        return false;
    }
    const size_t bytesPerSample = static_cast<size_t>(fmt.bits / 8);
    // Counts samples over all channels: 10 data bytes of 16-bit stereo make 2 whole frames, so 4
    // samples, and the last 2 bytes are ignored.
    const size_t count = frames * static_cast<size_t>(fmt.channels);
    samples.resize(count);
    for (size_t i = 0; i < count; ++i) samples[i] = DecodeSample(data + i * bytesPerSample, fmt);
    return true;
}

}  // namespace

bool DecodeWav(std::span<const std::uint8_t> bytes, int& channels, int& rate, std::vector<float>& samples, std::string& error) {
    WavFormat fmt;
    // On failure channels, rate and samples keep their old values, as samples is resized only
    // after every check has passed.
    if (!DecodeChunks(bytes, fmt, samples, error)) return false;
    channels = fmt.channels;
    rate = static_cast<int>(fmt.rate);
    return true;
}

std::vector<std::uint8_t> EncodeWav16(std::span<const float> samples, int channels, int sampleRate) {
    // Keeps 36 + 2 * samples within 32 bits, so the sizes written below cannot wrap.
    if (samples.size() > (std::numeric_limits<std::uint32_t>::max() - 36u) / 2u) return {};
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header, so 36 of the 44 header bytes count: 1000
    // samples give 2036.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, WAVE_FORMAT_PCM);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 48000 Hz stereo gives 192000.
    PutU32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : samples) {
        // 1.0 maps to 32767 and -1.0 to -32767. Decoding divides by 32768, so full scale reads
        // back as about 0.99997.
        const long v = std::lround(static_cast<double>(s) * 32767.0);
        // Clamped before narrowing, so a sample of 1.5 saturates at 32767 instead of wrapping to a
        // negative value.
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L))));
    }
    return out;
}

}  // namespace engine::clipcodec
