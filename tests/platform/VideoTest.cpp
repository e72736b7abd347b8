// Video through FFmpeg: a clip made here (lossless, each frame its own colour) decoded by index
// and played into a video player's texture.
#ifdef IB_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <filesystem>

#include "engine/content/Asset.h"
#include "engine/video/VideoPlayer.h"
#include "platform/sdl/FfmpegLibrary.h"
#include "platform/sdl/FfmpegVideoDecoder.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

// Encodes a half-second clip into a temporary content root before each VideoTest, then reads it
// back in two ways: by frame index through the decoder, and through a playing VideoPlayer's
// texture. The red channel identifies a frame, so a test can tell which one it received. The
// library tests at the end use no clip; they check that FFmpeg's functions resolve and that a
// failed load explains itself.
constexpr int FRAMES = 12, W = 32, H = 24, FPS = 24;

// The last frame, 11, gives 220, which still fits a byte; frame 13 would wrap to 4. Steps of 20
// against a tolerance of 4 keep neighbouring frames distinct.
uint8_t RedOf(int frame) { return static_cast<uint8_t>(frame * 20); }

// Writes FRAMES frames of flat colour (red rising by 20 a frame) as FFV1 in Matroska.
bool WriteClip(const std::string& path) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "matroska", path.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = W;
    enc->height = H;
    // 4:4:4 keeps colour at full resolution. FFV1 loses nothing, so only the rounding between RGB
    // and YUV remains, which the tests' tolerance absorbs.
    enc->pix_fmt = AV_PIX_FMT_YUV444P;
    enc->time_base = {1, FPS};
    enc->framerate = {FPS, 1};
    bool ok = avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, enc) >= 0;
    // Only a request: writing the header may replace it with the container's own time base, which
    // is why drain rescales the timestamps.
    stream->time_base = enc->time_base;
    ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
    SwsContext* sws = sws_getContext(W, H, AV_PIX_FMT_RGBA, W, H, AV_PIX_FMT_YUV444P, SWS_POINT, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV444P;
    frame->width = W;
    frame->height = H;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> rgba(W * H * 4);
    // Writes out the packets the encoder has ready and stops when it wants more input or has been
    // flushed. The write call takes over the packet's data and leaves it blank, so one packet
    // serves the whole clip.
    auto drain = [&] {
        while (avcodec_receive_packet(enc, packet) == 0) {
            packet->duration = 1;  // one frame, so the file's length counts the last one too
            // Matroska counts in milliseconds, so frame 1 at 1/24 s becomes 42.
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet);
        }
    };
    for (int i = 0; ok && i < FRAMES; ++i) {
        for (int p = 0; p < W * H; ++p) {
            rgba[p * 4] = RedOf(i);
            rgba[p * 4 + 1] = 80;
            rgba[p * 4 + 2] = 40;
            rgba[p * 4 + 3] = 255;
        }
        const uint8_t* src[1] = {rgba.data()};
        const int stride[1] = {W * 4};
        // The encoder may still hold a reference to the previous picture's buffer; this gives the
        // frame its own before new pixels overwrite it.
        av_frame_make_writable(frame);
        sws_scale(sws, src, stride, 0, H, frame->data, frame->linesize);
        // Counted in the encoder's time base of 1/24 s, so the frame index is the timestamp.
        frame->pts = i;
        ok = avcodec_send_frame(enc, frame) >= 0;
        drain();
    }
    // A null frame tells the encoder that no more input follows, so the last drain collects
    // whatever it held back.
    avcodec_send_frame(enc, nullptr);
    drain();
    if (ok) av_write_trailer(out);
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(sws);
    avcodec_free_context(&enc);
    // The file handle belongs to the format context, so it has to be closed before the context is
    // freed.
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

class VideoTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The process id keeps test runs going on at the same time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("ib-video-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "video");
        // A failure here skips the test body, but TearDown still runs and removes the directory.
        ASSERT_TRUE(WriteClip((dir_ / "video" / "clip.mkv").string()));
        engine::Assets::SetContentRoot(dir_);
    }
    void TearDown() override {
        // Assets are dropped before the files under their content root are deleted.
        engine::Assets::Clear();
        std::filesystem::remove_all(dir_);
        WindowTest::TearDown();
    }
    std::filesystem::path dir_;
};

TEST_F(VideoTest, DecoderReportsTheStreamAndDecodesFramesInAnyOrder) {
    platform::FfmpegVideoDecoder decoder;
    engine::VideoInfo info;
    ASSERT_TRUE(decoder.Open((dir_ / "video" / "clip.mkv").string(), info)) << decoder.Error();
    EXPECT_DOUBLE_EQ(info.frameRate, FPS);
    // Relies on the one-frame packet duration set in WriteClip, which makes the length cover the
    // twelfth frame.
    EXPECT_EQ(info.frameCount, FRAMES);
    EXPECT_EQ(info.width, W);
    EXPECT_EQ(info.height, H);
    std::vector<uint8_t> rgba;
    for (int index : {0, 1, 5, 11, 3, 3}) {  // on, a jump, the last, back, the same again
        ASSERT_TRUE(decoder.DecodeFrame(index, rgba)) << index;
        ASSERT_EQ(rgba.size(), static_cast<size_t>(W * H * 4));
        // Reads red at the centre pixel: (12 * 32 + 16) * 4 = byte 1600.
        EXPECT_NEAR(rgba[(H / 2 * W + W / 2) * 4], RedOf(index), 4) << "frame " << index;
    }
    engine::VideoInfo none;
    platform::FfmpegVideoDecoder bad;
    // Created before Open so that it catches the message logged there.
    engine::LogCapture log;
    EXPECT_FALSE(bad.Open((dir_ / "missing.mkv").string(), none));
    EXPECT_TRUE(log.Contains("missing.mkv"));
}

TEST_F(VideoTest, PlayerShowsTheDecodedFramesInItsTexture) {
    ASSERT_TRUE(engine::VideoDecoders::Installed()) << "the window installs the decoder";
    auto* player = engine::SceneObject::Create("Video")->AddComponent<engine::VideoPlayer>();
    // The info is left at its defaults, so the frame count checked below has to come from the
    // stream.
    player->clip = engine::VideoClip::Create("video/clip.mkv", engine::VideoInfo{});
    player->Play();
    // Steps one video frame at a time; the limit of 30 ends the loop even if playback never
    // reaches frame 4.
    for (int i = 0; i < 30 && player->Frame() < 4; ++i) Frames(1, 1.0 / FPS);
    ASSERT_TRUE(player->targetTexture);
    EXPECT_EQ(player->FrameCount(), FRAMES) << "the clip takes the stream's frame count";
    EXPECT_EQ(player->targetTexture->Width(), W);
    const auto& px = player->targetTexture->Pixels();
    ASSERT_FALSE(px.empty());
    // Compares with the frame the player reports, not a fixed one; at frame 4 red should be about
    // 80.
    EXPECT_NEAR(px[0], RedOf(static_cast<int>(player->Frame())), 4);
}

// The game loads FFmpeg only when a video plays; when it cannot, the reason names the library.
TEST(FfmpegLibraryTest, LoadsTheLibrariesTheHeadersNameOrSaysWhichIsMissing) {
    std::string error;
    const platform::FfmpegLibrary* api = platform::FfmpegLibrary::Get(error);
    ASSERT_NE(api, nullptr) << error;
    EXPECT_NE(api->avformat_open_input, nullptr);
    EXPECT_NE(api->sws_freeContext, nullptr);

    const std::vector<std::string> names = platform::FfmpegLibrary::LibraryNames();
    ASSERT_EQ(names.size(), 4u);
    // One failing load: the index in the name list to replace, the library put there, and the text
    // the error must contain.
    struct Case {
        size_t replaced;
        std::string by;
        std::string mentioned;
    };
    const std::vector<Case> cases = {
        {0, "libavformat.so.999", "libavformat.so.999"},
        {3, "libswscale.so.999", "libswscale.so.999"},
        {3, "libc.so.6", "sws_getCachedContext"},  // a library, but not the one wanted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by);
        // A new copy for each case, so one wrong name does not carry over into the next.
        std::vector<std::string> wrong = names;
        wrong[c.replaced] = c.by;
        platform::FfmpegLibrary loaded;
        std::string why;
        EXPECT_FALSE(platform::FfmpegLibrary::LoadFrom(wrong, loaded, why));
        EXPECT_NE(why.find(c.mentioned), std::string::npos) << why;
        // With only the last name wrong, libavformat itself can be loaded, yet its functions must
        // not stay behind in the result.
        EXPECT_EQ(loaded.avformat_open_input, nullptr) << "nothing is kept from a failed load";
    }
}

}  // namespace
}  // namespace platformtest
#endif
