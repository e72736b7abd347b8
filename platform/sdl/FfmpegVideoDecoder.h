#pragma once
// Video frames through FFmpeg (loaded at the first Open, see FfmpegLibrary): the first video
// stream of a file, decoded in order and converted to RGBA. Playback asks for frames in rising
// order, so decoding runs on from the last frame; a frame behind it, or far ahead, seeks to the
// nearest key frame first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {

struct FfmpegLibrary;

class FfmpegVideoDecoder : public engine::VideoDecoder {
public:
    // How far ahead (in frames) decoding on beats seeking.
    static constexpr int64_t SEEK_AHEAD = 48;

    FfmpegVideoDecoder() = default;
    ~FfmpegVideoDecoder() override;
    FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
    FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

    bool Open(const std::string& path, engine::VideoInfo& info) override;
    bool DecodeFrame(int64_t index, std::vector<uint8_t>& rgba) override;
    const std::string& Error() const { return _error; }

    // Makes this the decoder every video player gets.
    static void InstallForPlayers();

private:
    void Close();
    // Decodes the next frame into _frame; false at the end or on an error.
    bool Next();
    int64_t IndexOf(int64_t pts) const;
    bool Seek(int64_t index);
    void Convert(std::vector<uint8_t>& rgba);

    const FfmpegLibrary* _api = nullptr;  // loaded by the first Open
    AVFormatContext* _format = nullptr;
    AVCodecContext* _codec = nullptr;
    AVFrame* _frame = nullptr;
    AVPacket* _packet = nullptr;
    SwsContext* _sws = nullptr;
    int _stream = -1;
    double _timeBase = 0;  // seconds per pts tick
    double _frameRate = 30;
    int64_t _startPts = 0;
    int64_t _current = -1;  // index of the frame in _frame
    bool _draining = false;
    std::string _path;
    std::string _error;
};

}  // namespace platform
