// Ogg Vorbis decoding for AudioClip: the pages and headers are checked here before the
// decoder sees them.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCodecs.h"

namespace engine::clipcodec {
namespace {

constexpr size_t VORBIS_ARENA_START = 256u * 1024u;
constexpr size_t VORBIS_ARENA_MAX = 32u * 1024u * 1024u;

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

}  // namespace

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

}  // namespace engine::clipcodec
