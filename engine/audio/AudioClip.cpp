/*
 * Builds clips from WAV or Ogg data, or from samples made in code, and writes clips out as 16-bit
 * WAV. The path loaders read the whole file into memory and then meet the in-memory loaders in
 * Decoded, which runs the codec it is handed as a function pointer and wraps the result.
 * FromSamples takes a separate route: it checks the shape and cleans the values itself, whereas
 * Decoded takes what a successful decoder delivers as it is. Failures return null or false with a
 * message in `error`, except that FromSamples logs its message.
 */
#include "engine/audio/AudioClip.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/audio/ClipCodecs.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Sounds longer than this belong in a stream, not in memory; refusing them also bounds what a
// hostile file can make us allocate.
constexpr double MAX_CLIP_SECONDS = 30.0 * 60.0;
constexpr std::uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

// The size is asked for before the file is opened, so an oversized file is refused before any
// buffer is allocated. An empty file succeeds with no bytes, which leaves the verdict to the
// decoder.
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
    // Asking for exactly `size` bytes means a file that shrank since it was measured fails here
    // instead of leaving a zero-filled tail.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = path + ": read failed";
        return false;
    }
    return true;
}

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast to unsigned char first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string Prefixed(const std::string& who, const std::string& what) {
    return who.empty() ? what : who + ": " + what;
}

}  // namespace

namespace clipcodec {

// The negated comparison is true for NaN as well as for values below -1, so -3 becomes -1 and NaN
// becomes 0. Positive infinity passes it and is capped at 1 on the last line.
float Sanitize(float s) {
    if (!(s >= -1.0f)) return s > 0.0f ? 1.0f : (s < 0.0f ? -1.0f : 0.0f);  // NaN lands here
    return s > 1.0f ? 1.0f : s;
}

// Compared in double so the product cannot overflow an int. At 48000 Hz the limit is 1800 * 48000
// = 86,400,000 frames, and a clip of exactly that length is still accepted.
bool TooLong(size_t frames, int rate) { return static_cast<double>(frames) > MAX_CLIP_SECONDS * rate; }

std::string ChannelError(long long channels) {
    if (channels <= 0) return "declares " + std::to_string(channels) + " channels";
    return "has " + std::to_string(channels) + " channels; only mono and stereo are supported";
}

std::string RateError(long long rate) {
    return "sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(AudioClip::MIN_SAMPLE_RATE) +
           ".." + std::to_string(AudioClip::MAX_SAMPLE_RATE);
}

}  // namespace clipcodec

// `samples` has been moved from by the time the frame count is worked out, so the count reads
// `_samples`; this relies on `_samples` being declared before `_frameCount`. `channels` must not
// be zero, since it is the divisor.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frameCount(_samples.size() / static_cast<size_t>(channels)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    std::string problem;
    // The channel test comes first because the whole-frame test divides by `channels`. Five
    // samples in two channels are refused, while an empty vector passes and gives a clip of zero
    // frames.
    if (channels < 1 || channels > MAX_CHANNELS) {
        problem = clipcodec::ChannelError(channels);
    } else if (sampleRate < MIN_SAMPLE_RATE || sampleRate > MAX_SAMPLE_RATE) {
        problem = clipcodec::RateError(sampleRate);
    } else if (samples.size() % static_cast<size_t>(channels) != 0) {
        problem = std::to_string(samples.size()) + " samples do not make whole " + std::to_string(channels) +
                  "-channel frames";
    }
    if (!problem.empty()) {
        Log::Error("audio clip not created: " + problem, name);
        return nullptr;
    }
    for (float& s : samples) s = clipcodec::Sanitize(s);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

// A decoder that returns true must have set at least one channel and delivered whole frames, since
// nothing is checked again here. `name` goes into the clip, while `who` is used just to prefix the
// error.
std::shared_ptr<AudioClip> AudioClip::Decoded(std::span<const std::uint8_t> bytes, Decoder decode, std::string name,
                                               const std::string& who, std::string& error) {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
    std::string why;
    if (!decode(bytes, channels, rate, samples, why)) {
        error = Prefixed(who, why);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, rate));
}

std::shared_ptr<AudioClip> AudioClip::DecodedFile(const std::string& path, Decoder decode, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // ReadWholeFile has already put the path in its message, so it is passed on without a second
    // prefix.
    if (!ReadWholeFile(path, bytes, error)) return nullptr;
    return Decoded(bytes, decode, StemOf(path), path, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                        std::string& error) {
    // A copy is needed because `name` is moved from in the next call, while Decoded still needs
    // the text for its error message.
    const std::string who = name;
    return Decoded(bytes, &clipcodec::DecodeWav, std::move(name), who, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadOggFromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                        std::string& error) {
    const std::string who = name;
    return Decoded(bytes, &clipcodec::DecodeOgg, std::move(name), who, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    return DecodedFile(path, &clipcodec::DecodeWav, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path, std::string& error) {
    return DecodedFile(path, &clipcodec::DecodeOgg, error);
}

// The extension alone picks the decoder; the contents are not examined here. Case does not matter,
// so "Theme.WAV" goes to LoadWav.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    const std::string ext = LowerExtension(path);
    if (ext == ".wav" || ext == ".wave") return LoadWav(path, error);
    if (ext == ".ogg" || ext == ".oga") return LoadOgg(path, error);
    error = path + ": unsupported audio file type '" + ext + "' (expected .wav or .ogg)";
    return nullptr;
}

std::vector<std::uint8_t> AudioClip::EncodeWav16(const AudioClip& clip) {
    return clipcodec::EncodeWav16(clip._samples, clip._channels, clip._sampleRate);
}

bool AudioClip::WriteWav(const std::string& path, const AudioClip& clip, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodeWav16(clip);
    if (bytes.empty()) {
        error = path + ": clip is too long for a WAV file";
        return false;
    }
    // The temporary file sits beside the target, so the rename normally stays within one
    // filesystem.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = path + ": cannot open for writing";
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered data may reach the disk only on close, so closing before the test lets a late
        // failure, such as a full disk, be seen while the old file is still in place.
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
        // `ec` can be reused because its message has already been copied into `error`.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
