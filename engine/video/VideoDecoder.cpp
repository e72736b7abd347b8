/*
 * Keeps the one decoder factory in a function-local static, which is constructed on first use, so
 * Install does not depend on static initialisation order.
 */
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {
VideoDecoderFactory& Factory() {
    static VideoDecoderFactory factory;
    return factory;
}
}  // namespace

void VideoDecoders::Install(VideoDecoderFactory factory) { Factory() = std::move(factory); }
bool VideoDecoders::Installed() { return static_cast<bool>(Factory()); }
std::unique_ptr<VideoDecoder> VideoDecoders::Create() { return Factory() ? Factory()() : nullptr; }

}  // namespace engine
