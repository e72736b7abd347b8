#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Sounds longer than this belong in a stream, not in memory; refusing them also bounds what a
// hostile file can make us allocate.
constexpr double MAX_CLIP_SECONDS = 30.0 * 60.0;
constexpr std::uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;
constexpr size_t VORBIS_ARENA_START = 256u * 1024u;
constexpr size_t VORBIS_ARENA_MAX = 32u * 1024u * 1024u;

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// Every standard extensible sub-format GUID shares these bytes after its two-byte format tag.
constexpr std::array<std::uint8_t, 14> EXTENSIBLE_GUID_TAIL = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

float Sanitize(float s) {
    if (!(s >= -1.0f)) return s > 0.0f ? 1.0f : (s < 0.0f ? -1.0f : 0.0f);  // NaN lands here
    return s > 1.0f ? 1.0f : s;
}

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": cannot open (" + ec.message() + ")";
        return false;
    }
    if (size > MAX_FILE_BYTES) {
        error = path + ": file is " + std::to_string(size) + " bytes, more than an in-memory clip may hold";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open for reading";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = path + ": read failed";
        return false;
    }
    return true;
}

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

bool TooLong(size_t frames, int rate) { return static_cast<double>(frames) > MAX_CLIP_SECONDS * rate; }

std::string ChannelError(long long channels) {
    if (channels <= 0) return "declares " + std::to_string(channels) + " channels";
    return "has " + std::to_string(channels) + " channels; only mono and stereo are supported";
}

std::string RateError(long long rate) {
    return "sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(AudioClip::MIN_SAMPLE_RATE) +
           ".." + std::to_string(AudioClip::MAX_SAMPLE_RATE);
}

struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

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
        if (size < 40 || ReadU16(p + 16) < 22) {
            error = "extensible fmt chunk is too short";
            return false;
        }
        if (!std::equal(EXTENSIBLE_GUID_TAIL.begin(), EXTENSIBLE_GUID_TAIL.end(), p + 26)) {
            error = "extensible fmt chunk has an unknown sub-format";
            return false;
        }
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
        return Sanitize(f);
    }
    switch (fmt.bits) {
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            // Shift into the top of an int32 so the sign comes along.
            const std::int32_t v = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                                             (static_cast<std::uint32_t>(p[1]) << 16) |
                                                             (static_cast<std::uint32_t>(p[2]) << 24));
            return static_cast<float>(v / 2147483648.0);
        }
        default: return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
    }
}

// Decodes into `samples`; returns false with a reason (no file name) on damage.
bool DecodeWav(std::span<const std::uint8_t> bytes, WavFormat& fmt, std::vector<float>& samples, std::string& error) {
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
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos < size) {
        if (size - pos < 8) {
            error = "truncated chunk header at byte " + std::to_string(pos);
            return false;
        }
        const std::uint8_t* chunk = base + pos;
        const std::uint32_t chunkSize = ReadU32(chunk + 4);
        const size_t remaining = size - pos - 8;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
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
    if (TooLong(frames, static_cast<int>(fmt.rate))) {
        error = "longer than an in-memory clip may be";
        return false;
    }
    const size_t bytesPerSample = static_cast<size_t>(fmt.bits / 8);
    const size_t count = frames * static_cast<size_t>(fmt.channels);
    samples.resize(count);
    for (size_t i = 0; i < count; ++i) samples[i] = DecodeSample(data + i * bytesPerSample, fmt);
    return true;
}

const char* VorbisErrorText(int code) {
    switch (code) {
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_feature_not_supported: return "uses an unsupported Vorbis feature";
        case VORBIS_too_many_channels: return "too many channels";
        case VORBIS_unexpected_eof: return "truncated Ogg stream";
        case VORBIS_invalid_setup: return "damaged Vorbis setup header";
        case VORBIS_invalid_stream: return "damaged Vorbis stream";
        case VORBIS_missing_capture_pattern: return "not an Ogg stream";
        case VORBIS_invalid_stream_structure_version: return "unknown Ogg stream version";
        case VORBIS_continued_packet_flag_invalid: return "damaged Ogg page (continued packet)";
        case VORBIS_incorrect_stream_serial_number: return "more than one logical Ogg stream";
        case VORBIS_invalid_first_page: return "damaged first Ogg page";
        case VORBIS_bad_packet_type: return "not a Vorbis stream";
        case VORBIS_cant_find_last_page: return "cannot find the last Ogg page";
        case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
        default: return "damaged Ogg Vorbis data";
    }
}

// Ogg pages carry a CRC, but the decoder only checks it when seeking, and its header parser
// trusts the lengths it reads. Checking every page's framing and CRC, and the lengths in the
// first two Vorbis headers, turns damaged and cut-off files into a clear error before the
// decoder sees them.
std::uint32_t OggCrc(std::uint32_t crc, const std::uint8_t* data, size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int j = 0; j < 8; ++j) r = (r << 1) ^ ((r & 0x80000000u) ? 0x04C11DB7u : 0u);
            t[i] = r;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

bool CheckOggPages(std::span<const std::uint8_t> bytes, std::string& error) {
    constexpr size_t HEADER = 27;
    const size_t size = bytes.size();
    if (size < HEADER || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        error = "not an Ogg stream";
        return false;
    }
    size_t pos = 0;
    int index = 0;
    auto where = [&] { return "Ogg page " + std::to_string(index) + " at byte " + std::to_string(pos); };
    while (pos < size) {
        if (size - pos < HEADER) {
            error = where() + " is cut off (file truncated?)";
            return false;
        }
        const std::uint8_t* p = bytes.data() + pos;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) {
            error = where() + " has no valid page header";
            return false;
        }
        if (index == 0 && !(p[5] & 0x02)) {
            error = "first Ogg page does not begin a stream";
            return false;
        }
        const size_t segments = p[26];
        if (size - pos - HEADER < segments) {
            error = where() + " is cut off (file truncated?)";
            return false;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += p[HEADER + i];
        const size_t pageSize = HEADER + segments + body;
        if (size - pos < pageSize) {
            error = where() + " is cut off (file truncated?)";
            return false;
        }
        // The checksum is computed with its own four bytes taken as zero.
        constexpr std::uint8_t ZEROS[4] = {0, 0, 0, 0};
        std::uint32_t crc = OggCrc(0, p, 22);
        crc = OggCrc(crc, ZEROS, 4);
        crc = OggCrc(crc, p + 26, pageSize - 26);
        if (crc != ReadU32(p + 22)) {
            error = where() + " fails its checksum (file damaged)";
            return false;
        }
        pos += pageSize;
        ++index;
    }
    return true;
}

// The first `count` packets of a stream whose pages CheckOggPages accepted.
std::vector<std::vector<std::uint8_t>> FirstOggPackets(std::span<const std::uint8_t> bytes, size_t count) {
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint8_t> current;
    size_t pos = 0;
    while (pos < bytes.size() && packets.size() < count) {
        const std::uint8_t* page = bytes.data() + pos;
        const size_t segments = page[26];
        const std::uint8_t* lacing = page + 27;
        const std::uint8_t* body = lacing + segments;
        size_t offset = 0;
        for (size_t i = 0; i < segments; ++i) {
            current.insert(current.end(), body + offset, body + offset + lacing[i]);
            offset += lacing[i];
            // A lacing value below 255 ends the packet; 255 means it goes on.
            if (lacing[i] < 255) {
                packets.push_back(std::move(current));
                current.clear();
                if (packets.size() == count) break;
            }
        }
        size_t bodySize = 0;
        for (size_t i = 0; i < segments; ++i) bodySize += lacing[i];
        pos += 27 + segments + bodySize;
    }
    return packets;
}

bool IsVorbisHeader(const std::vector<std::uint8_t>& packet, std::uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

bool CheckIdentificationHeader(const std::vector<std::uint8_t>& p, std::string& error) {
    if (p.size() < 30 || !IsVorbisHeader(p, 1)) {
        error = "not a Vorbis stream";
        return false;
    }
    const int small = p[28] & 0x0F;
    const int large = p[28] >> 4;
    if (ReadU32(p.data() + 7) != 0 || p[11] == 0 || ReadU32(p.data() + 12) == 0 || small < 6 || large > 13 ||
        small > large || !(p[29] & 1)) {
        error = "damaged Vorbis identification header";
        return false;
    }
    return true;
}

bool CheckCommentHeader(const std::vector<std::uint8_t>& p, std::string& error) {
    error = "damaged Vorbis comment header";
    if (!IsVorbisHeader(p, 3)) return false;
    size_t pos = 7;
    auto skipString = [&]() {
        if (p.size() - pos < 4) return false;
        const size_t length = ReadU32(p.data() + pos);
        pos += 4;
        if (p.size() - pos < length) return false;
        pos += length;
        return true;
    };
    if (!skipString() || p.size() - pos < 4) return false;
    const size_t comments = ReadU32(p.data() + pos);
    pos += 4;
    // Each comment needs at least its four length bytes, which bounds a hostile count.
    if (comments > (p.size() - pos) / 4) return false;
    for (size_t i = 0; i < comments; ++i) {
        if (!skipString()) return false;
    }
    if (pos >= p.size() || !(p[pos] & 1)) return false;
    error.clear();
    return true;
}

bool DecodeOgg(std::span<const std::uint8_t> bytes, int& channels, int& rate, std::vector<float>& samples,
               std::string& error) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "too large";
        return false;
    }
    if (!CheckOggPages(bytes, error)) return false;
    const auto headers = FirstOggPackets(bytes, 3);
    if (headers.size() < 3) {
        error = "Ogg stream ends inside the Vorbis headers";
        return false;
    }
    if (!CheckIdentificationHeader(headers[0], error) || !CheckCommentHeader(headers[1], error)) return false;
    // The decoder works inside one block we own rather than the heap: its error paths do not
    // always free what they took, and a hostile setup header can ask for a lot. The block
    // starts small and grows only while the decoder reports it is too small.
    std::unique_ptr<char[]> arena;
    stb_vorbis* v = nullptr;
    int code = 0;
    for (size_t arenaSize = VORBIS_ARENA_START;; arenaSize *= 2) {
        arena.reset(new char[arenaSize]);
        const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(arenaSize)};
        v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &alloc);
        if (v || code != VORBIS_outofmem || arenaSize >= VORBIS_ARENA_MAX) break;
    }
    if (!v) {
        error = code == VORBIS_outofmem ? "needs more decoder memory than a sound may have"
                                        : std::string("cannot open: ") + VorbisErrorText(code);
        return false;
    }
    struct Closer {
        stb_vorbis* v;
        ~Closer() { stb_vorbis_close(v); }
    } closer{v};

    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > AudioClip::MAX_CHANNELS) {
        error = ChannelError(info.channels);
        return false;
    }
    if (info.sample_rate < static_cast<unsigned>(AudioClip::MIN_SAMPLE_RATE) ||
        info.sample_rate > static_cast<unsigned>(AudioClip::MAX_SAMPLE_RATE)) {
        error = RateError(info.sample_rate);
        return false;
    }
    channels = info.channels;
    rate = static_cast<int>(info.sample_rate);

    // The length comes from the last page's granule position, which a hostile file controls,
    // so it only sizes the first reservation and never more than the bytes could plausibly hold.
    const size_t claimed = stb_vorbis_stream_length_in_samples(v);
    samples.clear();
    samples.reserve(std::min(claimed, bytes.size() * 16) * static_cast<size_t>(channels));

    std::array<float, 4096> block;
    const int blockFloats = static_cast<int>(block.size()) - static_cast<int>(block.size()) % channels;
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(v, channels, block.data(), blockFloats);
        if (got <= 0) break;
        const size_t n = static_cast<size_t>(got) * static_cast<size_t>(channels);
        for (size_t i = 0; i < n; ++i) samples.push_back(Sanitize(block[i]));
        if (TooLong(samples.size() / static_cast<size_t>(channels), rate)) {
            error = "longer than an in-memory clip may be";
            return false;
        }
    }
    const int decodeError = stb_vorbis_get_error(v);
    if (decodeError != VORBIS__no_error && decodeError != VORBIS_need_more_data) {
        error = VorbisErrorText(decodeError);
        return false;
    }
    return true;
}

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string Prefixed(const std::string& who, const std::string& what) {
    return who.empty() ? what : who + ": " + what;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frameCount(_samples.size() / static_cast<size_t>(channels)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    std::string problem;
    if (channels < 1 || channels > MAX_CHANNELS) {
        problem = ChannelError(channels);
    } else if (sampleRate < MIN_SAMPLE_RATE || sampleRate > MAX_SAMPLE_RATE) {
        problem = RateError(sampleRate);
    } else if (samples.size() % static_cast<size_t>(channels) != 0) {
        problem = std::to_string(samples.size()) + " samples do not make whole " + std::to_string(channels) +
                  "-channel frames";
    }
    if (!problem.empty()) {
        Log::Error("audio clip not created: " + problem, name);
        return nullptr;
    }
    for (float& s : samples) s = Sanitize(s);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                        std::string& error) {
    WavFormat fmt;
    std::vector<float> samples;
    std::string why;
    if (!DecodeWav(bytes, fmt, samples, why)) {
        error = Prefixed(name, why);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), fmt.channels, static_cast<int>(fmt.rate)));
}

std::shared_ptr<AudioClip> AudioClip::LoadOggFromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                        std::string& error) {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
    std::string why;
    if (!DecodeOgg(bytes, channels, rate, samples, why)) {
        error = Prefixed(name, why);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, rate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return nullptr;
    WavFormat fmt;
    std::vector<float> samples;
    std::string why;
    if (!DecodeWav(bytes, fmt, samples, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(StemOf(path), std::move(samples), fmt.channels, static_cast<int>(fmt.rate)));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return nullptr;
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
    std::string why;
    if (!DecodeOgg(bytes, channels, rate, samples, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(StemOf(path), std::move(samples), channels, rate));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    const std::string ext = LowerExtension(path);
    if (ext == ".wav" || ext == ".wave") return LoadWav(path, error);
    if (ext == ".ogg" || ext == ".oga") return LoadOgg(path, error);
    error = path + ": unsupported audio file type '" + ext + "' (expected .wav or .ogg)";
    return nullptr;
}

std::vector<std::uint8_t> AudioClip::EncodeWav16(const AudioClip& clip) {
    if (clip._samples.size() > (std::numeric_limits<std::uint32_t>::max() - 36u) / 2u) return {};
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip._samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, WAVE_FORMAT_PCM);
    PutU16(out, static_cast<std::uint16_t>(clip._channels));
    PutU32(out, static_cast<std::uint32_t>(clip._sampleRate));
    PutU32(out, static_cast<std::uint32_t>(clip._sampleRate * clip._channels * 2));
    PutU16(out, static_cast<std::uint16_t>(clip._channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : clip._samples) {
        const long v = std::lround(static_cast<double>(s) * 32767.0);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L))));
    }
    return out;
}

bool AudioClip::WriteWav(const std::string& path, const AudioClip& clip, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodeWav16(clip);
    if (bytes.empty()) {
        error = path + ": clip is too long for a WAV file";
        return false;
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = path + ": cannot open for writing";
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            error = path + ": write failed";
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path + ": cannot replace (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
