/*
 * Builds video clips from JSON or from values given in code. LoadAsset and FromText differ only in
 * where the text comes from: both parse it, then hand the document to FromDocument, which checks
 * it and ends in Create. Create passes the numbers through SetInfo, so the limits set there hold
 * for each of these routes. On failure the loaders return nullptr and leave the reason in error.
 */
#include "engine/video/VideoClip.h"

#include <limits>

#include "engine/content/Json.h"

namespace engine {
namespace {

std::shared_ptr<VideoClip> FromDocument(const JsonValue& doc, const std::string& file, std::string& error) {
    // Reports the position of the value at fault and yields nullptr, so a check can fail in a
    // single return statement.
    auto fail = [&](const JsonValue& at, const std::string& message) {
        error = FormatPos(file, at.Pos()) + ": " + message;
        return nullptr;
    };
    if (!doc.IsObject()) return fail(doc, "a video clip is an object {\"file\", \"frameRate\", \"frameCount\", \"width\", \"height\"}");
    std::string video;
    VideoInfo info;
    // Writes out only after the checks pass. With a max of 16384, 16384 is accepted, while 16385,
    // -1 and 1.5 are refused.
    auto wholeNumber = [&](const JsonValue& v, int64_t max, int64_t& out) {
        if (!v.IsInteger() || v.AsInt() < 0 || v.AsInt() > max) return false;
        out = v.AsInt();
        return true;
    };
    for (const auto& [key, value] : doc.Members()) {
        int64_t n = 0;
        if (key == "file") {
            if (!value.IsString() || value.AsString().empty()) return fail(value, "\"file\": expected the content path of the video");
            video = value.AsString();
        } else if (key == "frameRate") {
            // Written as a negated comparison so that NaN fails as well.
            if (!value.IsNumber() || !(value.AsNumber() > 0.0) || value.AsNumber() > 1000.0)
                return fail(value, "\"frameRate\": expected frames per second, above 0");
            info.frameRate = value.AsNumber();
        } else if (key == "frameCount") {
            if (!wholeNumber(value, std::numeric_limits<int64_t>::max() / 2, n)) return fail(value, "\"frameCount\": expected a whole number, 0 or more");
            info.frameCount = n;
        } else if (key == "width" || key == "height") {
            if (!wholeNumber(value, 16384, n)) return fail(value, "\"" + key + "\": expected pixels, 0 to 16384");
            (key == "width" ? info.width : info.height) = static_cast<int>(n);
        } else {
            return fail(value, "unknown video clip property \"" + key + "\" (expected file, frameRate, frameCount, width, height)");
        }
    }
    // Checked after the loop because members may come in any order.
    if (video.empty()) return fail(doc, "a video clip needs a \"file\"");
    return VideoClip::Create(std::move(video), info);
}

}  // namespace

std::shared_ptr<VideoClip> VideoClip::Create(std::string file, const VideoInfo& info) {
    auto clip = std::make_shared<VideoClip>();
    clip->_file = std::move(file);
    clip->SetInfo(info);
    return clip;
}

// Length() divides by the frame rate, so a rate of zero, below zero or NaN must not get in. Create
// starts from a default VideoInfo, so a refused info leaves 30 frames per second and zeros. A
// negative count or size becomes 0, meaning unknown.
void VideoClip::SetInfo(const VideoInfo& info) {
    if (!(info.frameRate > 0.0)) return;
    _info = info;
    if (_info.frameCount < 0) _info.frameCount = 0;
    if (_info.width < 0) _info.width = 0;
    if (_info.height < 0) _info.height = 0;
}

std::shared_ptr<VideoClip> VideoClip::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFileFor(file, contentPath, doc, error)) return nullptr;
    return FromDocument(doc, contentPath, error);
}

std::shared_ptr<VideoClip> VideoClip::FromText(std::string_view json, const std::string& name, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFor(json, name, doc, error)) return nullptr;
    return FromDocument(doc, name, error);
}

}  // namespace engine
