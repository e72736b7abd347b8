#pragma once
// The sound file formats behind AudioClip: RIFF/WAVE (WavCodec.cpp) and Ogg Vorbis
// (OggVorbisDecoder.cpp), with the limits every decoded clip keeps to (AudioClip.cpp). Internal
// to engine/audio: everyone else loads sounds through AudioClip.
//
// Decoders return false with a reason that names no file ("no data chunk"); the caller puts
// the file's name in front. Decoded samples are interleaved floats in -1..1.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::clipcodec {

inline std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Clamps to -1..1; NaN becomes silence.
float Sanitize(float s);
// Longer than a clip held in memory may be.
bool TooLong(size_t frames, int rate);
std::string ChannelError(long long channels);
std::string RateError(long long rate);

bool DecodeWav(std::span<const std::uint8_t> bytes, int& channels, int& rate, std::vector<float>& samples, std::string& error);
// 16-bit PCM; empty for samples too many for the format's 32-bit sizes.
std::vector<std::uint8_t> EncodeWav16(std::span<const float> samples, int channels, int sampleRate);

bool DecodeOgg(std::span<const std::uint8_t> bytes, int& channels, int& rate, std::vector<float>& samples, std::string& error);

}  // namespace engine::clipcodec
