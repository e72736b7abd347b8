#pragma once
// FFmpeg's decoding libraries, loaded the first time a video is opened rather than when the game
// starts: linked in, they cost every start (the menu's, a headless run's) tens of milliseconds
// of loading before main, for a clip that plays once in a while.
//
// The functions are taken by name from the libraries whose major versions the headers we built
// against name (libavformat.so.59 and so on), so the structures the headers describe are the
// libraries' own. Once loaded they stay for the life of the process. Missing libraries are an
// error that says which and why, reported by the first video that wants them; the game plays on
// without pictures.
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform {

struct FfmpegLibrary {
    // The loaded functions, or nullptr with `error` saying what is missing.
    static const FfmpegLibrary* Get(std::string& error);
    // The sonames Get loads, in the order it loads them.
    static std::vector<std::string> LibraryNames();
    // Loads from other file names (tests: a library that is not there); not kept.
    static bool LoadFrom(const std::vector<std::string>& names, FfmpegLibrary& out, std::string& error);

    // libavformat
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
    decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
    decltype(&::av_guess_frame_rate) av_guess_frame_rate = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    decltype(&::av_seek_frame) av_seek_frame = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
    // libavcodec
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    // libavutil
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    // libswscale
    decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
};

}  // namespace platform
