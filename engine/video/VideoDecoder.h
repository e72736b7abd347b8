#pragma once
// The hook through which a platform decodes video frames for VideoPlayer.
//
// Headless there is no decoder: players count frames from the clip's description alone. The
// window backend installs a factory at start-up; each player that starts a clip gets its own
// decoder from it. Decoding happens on the main thread inside the player's frame hook, so a
// decoder that is slow should decode ahead on its own thread and hand over finished frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoClip.h"

namespace engine {

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // Opens the file (a path on disk). On success `info` holds the real frame rate, frame
    // count and size; it comes in holding what the clip's description says.
    virtual bool Open(const std::string& path, VideoInfo& info) = 0;
    // Fills `rgba` (resized to width * height * 4) with frame `index`, 0-based.
    virtual bool DecodeFrame(int64_t index, std::vector<uint8_t>& rgba) = 0;
};

using VideoDecoderFactory = std::function<std::unique_ptr<VideoDecoder>()>;

class VideoDecoders {
public:
    // An empty factory removes the decoder.
    static void Install(VideoDecoderFactory factory);
    static bool Installed();
    // nullptr when none is installed.
    static std::unique_ptr<VideoDecoder> Create();
};

}  // namespace engine
