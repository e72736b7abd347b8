#pragma once
// Decoded sound data. Everything the mixer plays is kept as interleaved float PCM in -1..1,
// so a clip is decoded once at load and mixing never touches a file format. The formats
// themselves are in WavCodec.cpp and OggVorbisDecoder.cpp (ClipCodecs.h).
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    // Loading through the asset cache (Assets::Load<AudioClip>).
    static std::shared_ptr<AudioClip> LoadAsset(const std::filesystem::path& file, const std::string& /*contentPath*/, std::string& error) {
        return Load(file.string(), error);
    }
    size_t MemoryBytes() const override { return _frameCount * static_cast<size_t>(_channels) * sizeof(float); }

    static constexpr int MAX_CHANNELS = 2;
    static constexpr int MIN_SAMPLE_RATE = 1000;
    static constexpr int MAX_SAMPLE_RATE = 384000;

    // Takes ownership of interleaved samples. Values outside -1..1 are clamped and NaNs become
    // silence, so a generated sound cannot poison the mix. Returns null (and logs why) when the
    // channel count, rate or sample count does not describe whole frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate);

    // Loaders return null and fill `error` on any failure; the clip's name is the file's stem.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);  // by extension
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    static std::shared_ptr<AudioClip> LoadOgg(const std::string& path, std::string& error);
    static std::shared_ptr<AudioClip> LoadWavFromMemory(std::span<const std::uint8_t> bytes,
                                                        std::string name, std::string& error);
    static std::shared_ptr<AudioClip> LoadOggFromMemory(std::span<const std::uint8_t> bytes,
                                                        std::string name, std::string& error);

    // 16-bit PCM RIFF/WAVE; EncodeWav16 is empty for a clip too long for the format. WriteWav
    // goes through a temporary file so a failed write leaves any existing file at `path` intact.
    static std::vector<std::uint8_t> EncodeWav16(const AudioClip& clip);
    static bool WriteWav(const std::string& path, const AudioClip& clip, std::string& error);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    size_t FrameCount() const { return _frameCount; }
    double Length() const { return static_cast<double>(_frameCount) / _sampleRate; }
    std::span<const float> Samples() const { return _samples; }
    // Unchecked in release builds: callers index within FrameCount() and Channels().
    float Sample(size_t frame, int channel) const {
        assert(frame < _frameCount && channel >= 0 && channel < _channels);
        return _samples[frame * _channels + channel];
    }

private:
    using Decoder = bool (*)(std::span<const std::uint8_t>, int& channels, int& rate, std::vector<float>& samples, std::string& error);

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    // `who` (a path or a name) starts the error message.
    static std::shared_ptr<AudioClip> Decoded(std::span<const std::uint8_t> bytes, Decoder decode, std::string name,
                                              const std::string& who, std::string& error);
    static std::shared_ptr<AudioClip> DecodedFile(const std::string& path, Decoder decode, std::string& error);

    std::string _name;
    std::vector<float> _samples;
    int _channels;
    int _sampleRate;
    size_t _frameCount;
};

}  // namespace engine
