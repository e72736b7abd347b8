#pragma once
// A video clip: the content path of the video file and what is known about it.
//
// Content JSON (a small description next to the video):
//   {"file": "video/intro.mp4", "frameRate": 30, "frameCount": 150, "width": 1280, "height": 720}
// Only "file" is required; frameRate defaults to 30 and the others to 0 (unknown). A decoder,
// when the platform installs one, replaces these with the real values when it opens the file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"

namespace engine {

struct VideoInfo {
    double frameRate = 30.0;
    int64_t frameCount = 0;  // 0: unknown, plays until stopped
    int width = 0;
    int height = 0;
};

class VideoClip : public Asset {
public:
    static std::shared_ptr<VideoClip> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    static std::shared_ptr<VideoClip> FromText(std::string_view json, const std::string& name, std::string& error);
    static std::shared_ptr<VideoClip> Create(std::string file, const VideoInfo& info);

    // Content path of the video data.
    const std::string& File() const { return _file; }
    const VideoInfo& Info() const { return _info; }
    // A frame rate that is not positive is refused (the old info stays).
    void SetInfo(const VideoInfo& info);

    double FrameRate() const { return _info.frameRate; }
    int64_t FrameCount() const { return _info.frameCount; }
    int Width() const { return _info.width; }
    int Height() const { return _info.height; }
    // Seconds; 0 when the frame count is unknown.
    double Length() const { return static_cast<double>(_info.frameCount) / _info.frameRate; }

private:
    std::string _file;
    VideoInfo _info;
};

}  // namespace engine
