/*
 * Opens the four FFmpeg libraries with dlopen and fills a table of function pointers with dlsym.
 * Get does this once per process through LoadFrom and keeps either the table or the reason it
 * failed. LoadFrom fills a local table and copies it out only when each function was found, so a
 * failed load leaves the caller's table as it was.
 */
#include "platform/sdl/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

extern "C" {
#include <libavutil/macros.h>
#include <libavutil/version.h>
}

namespace platform {
namespace {

// Which library of LibraryNames() each function comes from.
enum Library { FORMAT, CODEC, UTIL, SCALE, LIBRARY_COUNT };

// The pointer type comes from the member passed in, so the cast always matches the header's
// declaration. A name not found is added to a comma-separated list, which lets one error report
// them together.
template <class F>
bool Take(void* library, const char* name, F& into, std::string& missing) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into) missing += missing.empty() ? name : std::string(", ") + name;
    return into != nullptr;
}

}  // namespace

// AV_STRINGIFY turns each version macro into text, and the neighbouring literals join at compile
// time. The order must match the Library enum, whose values index the opened handles.
std::vector<std::string> FfmpegLibrary::LibraryNames() {
    return {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
            "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)};
}

bool FfmpegLibrary::LoadFrom(const std::vector<std::string>& names, FfmpegLibrary& out, std::string& error) {
    // The loop below reads one name per enum value, so a shorter list would be read past its end.
    if (names.size() != LIBRARY_COUNT) {
        error = "video decoding needs " + std::to_string(LIBRARY_COUNT) + " libraries";
        return false;
    }
    void* libraries[LIBRARY_COUNT] = {};
    for (size_t i = 0; i < LIBRARY_COUNT; ++i) {
        // Local: the game's own symbols never resolve against them, nor theirs against each
        // other's copies. Never closed: decoders may live until the process ends.
        libraries[i] = dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!libraries[i]) {
            // dlerror clears its message when read, so it is called once and the result kept; it
            // may also be null.
            const char* why = dlerror();
            error = "video decoding needs " + names[i] + " (FFmpeg), which could not be loaded: " + (why ? why : "not found");
            return false;
        }
    }
    std::string missing;
    FfmpegLibrary f;
    bool ok = Take(libraries[FORMAT], "avformat_open_input", f.avformat_open_input, missing);
    // Joined with &= rather than &&, so the later lookups still run after a failure and the
    // message lists them too.
    ok &= Take(libraries[FORMAT], "avformat_find_stream_info", f.avformat_find_stream_info, missing);
    ok &= Take(libraries[FORMAT], "av_find_best_stream", f.av_find_best_stream, missing);
    ok &= Take(libraries[FORMAT], "av_guess_frame_rate", f.av_guess_frame_rate, missing);
    ok &= Take(libraries[FORMAT], "av_read_frame", f.av_read_frame, missing);
    ok &= Take(libraries[FORMAT], "av_seek_frame", f.av_seek_frame, missing);
    ok &= Take(libraries[FORMAT], "avformat_close_input", f.avformat_close_input, missing);
    ok &= Take(libraries[CODEC], "avcodec_alloc_context3", f.avcodec_alloc_context3, missing);
    ok &= Take(libraries[CODEC], "avcodec_parameters_to_context", f.avcodec_parameters_to_context, missing);
    ok &= Take(libraries[CODEC], "avcodec_open2", f.avcodec_open2, missing);
    ok &= Take(libraries[CODEC], "avcodec_send_packet", f.avcodec_send_packet, missing);
    ok &= Take(libraries[CODEC], "avcodec_receive_frame", f.avcodec_receive_frame, missing);
    ok &= Take(libraries[CODEC], "avcodec_flush_buffers", f.avcodec_flush_buffers, missing);
    ok &= Take(libraries[CODEC], "avcodec_free_context", f.avcodec_free_context, missing);
    ok &= Take(libraries[CODEC], "av_packet_alloc", f.av_packet_alloc, missing);
    ok &= Take(libraries[CODEC], "av_packet_unref", f.av_packet_unref, missing);
    ok &= Take(libraries[CODEC], "av_packet_free", f.av_packet_free, missing);
    ok &= Take(libraries[UTIL], "av_frame_alloc", f.av_frame_alloc, missing);
    ok &= Take(libraries[UTIL], "av_frame_free", f.av_frame_free, missing);
    ok &= Take(libraries[SCALE], "sws_getCachedContext", f.sws_getCachedContext, missing);
    ok &= Take(libraries[SCALE], "sws_scale", f.sws_scale, missing);
    ok &= Take(libraries[SCALE], "sws_freeContext", f.sws_freeContext, missing);
    if (!ok) {
        error = "video decoding: the FFmpeg libraries found lack " + missing;
        return false;
    }
    out = f;
    return true;
}

const FfmpegLibrary* FfmpegLibrary::Get(std::string& error) {
    static FfmpegLibrary library;
    static std::string loadError;
    static std::once_flag once;
    static bool loaded = false;
    // Threads that arrive during the first load wait for it. A failure is kept as well: later
    // calls return the same reason without trying again. The statics are what make the returned
    // pointer valid for the rest of the process.
    std::call_once(once, [] { loaded = LoadFrom(LibraryNames(), library, loadError); });
    if (!loaded) error = loadError;
    return loaded ? &library : nullptr;
}

}  // namespace platform
