/*
 * Opens a video file and turns a frame index into RGBA pixels. Open sets up the reader, the
 * decoder and the timing; DecodeFrame then reuses the held frame, reads on or seeks, with Next
 * filling _frame and Convert writing the pixels. _current links these steps: it is the index of
 * the decoded frame, or -1 right after opening or seeking. FFmpeg's functions are reached through
 * _api, so Open must have loaded it first.
 */
#include "platform/sdl/FfmpegVideoDecoder.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "platform/sdl/FfmpegLibrary.h"

namespace platform {

FfmpegVideoDecoder::~FfmpegVideoDecoder() { Close(); }

void FfmpegVideoDecoder::InstallForPlayers() {
    engine::VideoDecoders::Install([] { return std::make_unique<FfmpegVideoDecoder>(); });
}

// Works on a half-finished Open and may be called repeatedly. The FFmpeg calls that take a
// pointer's address also null it; sws_freeContext does not, so _sws is cleared by hand.
void FfmpegVideoDecoder::Close() {
    if (!_api) return;  // nothing was ever opened
    if (_sws) _api->sws_freeContext(_sws);
    _sws = nullptr;
    if (_frame) _api->av_frame_free(&_frame);
    if (_packet) _api->av_packet_free(&_packet);
    if (_codec) _api->avcodec_free_context(&_codec);
    if (_format) _api->avformat_close_input(&_format);
    _stream = -1;
    _current = -1;
}

// The caller's info.frameRate is read as a fallback before it is overwritten; info is written only
// on success.
bool FfmpegVideoDecoder::Open(const std::string& path, engine::VideoInfo& info) {
    Close();
    _path = path;
    // Closing here frees whatever was opened so far and leaves _codec null, which makes
    // DecodeFrame refuse.
    auto fail = [&](const std::string& why) {
        _error = "video \"" + path + "\": " + why;
        engine::Log::Warning(_error, "Video");
        Close();
        return false;
    };
    // The libraries load with the first video that plays, not with the game.
    std::string loadError;
    _api = FfmpegLibrary::Get(loadError);
    if (!_api) {
        _error = loadError;
        static bool reported = false;  // the same reason for every clip: say it once
        if (!std::exchange(reported, true)) engine::Log::Error(_error, "Video");
        return false;
    }
    if (_api->avformat_open_input(&_format, path.c_str(), nullptr, nullptr) < 0) return fail("cannot be opened");
    if (_api->avformat_find_stream_info(_format, nullptr) < 0) return fail("no stream information");
    const AVCodec* decoder = nullptr;
    _stream = _api->av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (_stream < 0 || !decoder) return fail("no video stream this build can decode");
    AVStream* stream = _format->streams[_stream];
    _codec = _api->avcodec_alloc_context3(decoder);
    if (!_codec || _api->avcodec_parameters_to_context(_codec, stream->codecpar) < 0) return fail("decoder set-up failed");
    if (_api->avcodec_open2(_codec, decoder, nullptr) < 0) return fail("decoder would not open");
    _frame = _api->av_frame_alloc();
    _packet = _api->av_packet_alloc();
    if (!_frame || !_packet) return fail("out of memory");

    _timeBase = av_q2d(stream->time_base);
    const AVRational rate = _api->av_guess_frame_rate(_format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) _frameRate = av_q2d(rate);
    else if (info.frameRate > 0) _frameRate = info.frameRate;
    // Some streams start at a time other than zero; frame indices count from this point.
    _startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    int64_t count = stream->nb_frames;
    // Not every container stores a frame count, so it is estimated: 900000 ticks of 1/90000 s are
    // 10 s, which at 25 frames a second gives 250. The container's own duration is in AV_TIME_BASE
    // units, not stream ticks.
    if (count <= 0) {
        double seconds = 0;
        if (stream->duration != AV_NOPTS_VALUE) seconds = static_cast<double>(stream->duration) * _timeBase;
        else if (_format->duration != AV_NOPTS_VALUE) seconds = static_cast<double>(_format->duration) / AV_TIME_BASE;
        count = static_cast<int64_t>(std::llround(seconds * _frameRate));
    }
    info.frameRate = _frameRate;
    info.frameCount = std::max<int64_t>(0, count);
    info.width = _codec->width;
    info.height = _codec->height;
    _draining = false;
    return true;
}

// Rounds because timestamps are coarse: at 30 frames a second with millisecond ticks, pts 33 gives
// 0.99, which must be frame 1 and not 0.
int64_t FfmpegVideoDecoder::IndexOf(int64_t pts) const {
    return static_cast<int64_t>(std::llround(static_cast<double>(pts - _startPts) * _timeBase * _frameRate));
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more input.
bool FfmpegVideoDecoder::Next() {
    while (true) {
        const int got = _api->avcodec_receive_frame(_codec, _frame);
        if (got == 0) {
            const int64_t pts = _frame->best_effort_timestamp != AV_NOPTS_VALUE ? _frame->best_effort_timestamp : _frame->pts;
            _current = pts != AV_NOPTS_VALUE ? IndexOf(pts) : _current + 1;
            return true;
        }
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) return false;
        // The input has ended, so a request for more would otherwise loop forever.
        if (_draining) return false;
        const int read = _api->av_read_frame(_format, _packet);
        if (read < 0) {
            _draining = true;
            _api->avcodec_send_packet(_codec, nullptr);  // flush what the decoder holds back
            continue;
        }
        if (_packet->stream_index == _stream) _api->avcodec_send_packet(_codec, _packet);
        // Packets of other streams hold a reference too, so it is released whether or not the
        // packet was sent.
        _api->av_packet_unref(_packet);
    }
}

bool FfmpegVideoDecoder::Seek(int64_t index) {
    // Index 90 at 30 frames a second is 3 s, or 3000 millisecond ticks after the start.
    const int64_t target = _startPts + static_cast<int64_t>(static_cast<double>(index) / _frameRate / _timeBase);
    if (_api->av_seek_frame(_format, _stream, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops frames and references from the old position, which would otherwise mix with the new
    // one.
    _api->avcodec_flush_buffers(_codec);
    _draining = false;
    _current = -1;
    return true;
}

void FfmpegVideoDecoder::Convert(std::vector<uint8_t>& rgba) {
    const int w = _frame->width, h = _frame->height;
    // The context is reused while size and pixel format stay the same, and replaced when a frame
    // changes either.
    _sws = _api->sws_getCachedContext(_sws, w, h, static_cast<AVPixelFormat>(_frame->format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (!_sws) return;
    uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {w * 4, 0, 0, 0};
    _api->sws_scale(_sws, _frame->data, _frame->linesize, 0, h, dst, dstStride);
}

bool FfmpegVideoDecoder::DecodeFrame(int64_t index, std::vector<uint8_t>& rgba) {
    if (!_codec || index < 0) return false;
    if (index == _current) {
        Convert(rgba);
        return true;
    }
    // With frame 10 held, index 58 is reached by reading on and 59 by seeking.
    if (index < _current || index > _current + SEEK_AHEAD) {
        if (!Seek(index)) return false;
    }
    bool any = _current >= 0;
    while (_current < index) {
        if (!Next()) break;  // past the end: show the last frame there was
        any = true;
    }
    if (!any) return false;
    Convert(rgba);
    return true;
}

}  // namespace platform
