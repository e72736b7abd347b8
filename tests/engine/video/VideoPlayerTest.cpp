/*
 * Runs VideoPlayer on the test engine's frames and checks its frame counter, notifications,
 * seeking, looping and clip loading. Most tests have no decoder, so timing comes from the clip's
 * described rate and length alone; one installs FakeDecoder to check the pixels and the values a
 * decoder reports. The expected numbers rest on an engine step of 1/60 s, so two steps make one
 * frame of a 30 fps video. The first step after Play shows frame 0 and adds no time, hence the
 * leading 1 in many Frames calls.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoTypes.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts how often each notification was raised.
struct Listener {
    int started = 0, seeks = 0, loops = 0;
    // Starts at -2 because -1 is what Frame() gives for a stopped player, so a seek that was never
    // reported can be told apart.
    int64_t frameAtSeek = -2;
    void OnStarted(VideoPlayer&) { ++started; }
    void OnSeek(VideoPlayer& p) {
        ++seeks;
        frameAtSeek = p.Frame();
    }
    void OnLoop(VideoPlayer&) { ++loops; }
};

class VideoPlayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterVideoTypes();
    }
    void TearDown() override {
        // The installed decoder factory outlives a test, so it is taken out here to keep later
        // tests running on the description alone.
        VideoDecoders::Install(nullptr);
        EngineTest::TearDown();
    }
    // 30 frames per second, 150 frames: 5 s.
    VideoPlayer* MakePlayer(int64_t frames = 150) {
        auto* p = SceneObject::Create("Screen")->AddComponent<VideoPlayer>();
        // Cleared before any frame runs; otherwise the player would start by itself on the first
        // one.
        p->playOnAwake = false;
        p->clip = VideoClip::Create("video/intro.mp4", VideoInfo{30.0, frames, 0, 0});
        // Players made in the same test all report to this one listener_, so its counts are sums
        // over them.
        p->started.AddListener(&listener_, &Listener::OnStarted);
        p->seekCompleted.AddListener(&listener_, &Listener::OnSeek);
        p->loopPointReached.AddListener(&listener_, &Listener::OnLoop);
        return p;
    }
    Listener listener_;
};

TEST_F(VideoPlayerTest, CountsFramesFromTheFrameRateOnRealTime) {
    VideoPlayer* p = MakePlayer();
    Frames(3);
    EXPECT_EQ(p->Frame(), -1);
    EXPECT_EQ(p->FrameCount(), 150);
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(listener_.started, 0);  // raised once the first frame is up
    Frames(1);
    EXPECT_EQ(listener_.started, 1);
    EXPECT_EQ(p->Frame(), 0);
    Time::SetTimeScale(0.1f);  // the game's slow motion does not slow the video
    // 60 steps are 1 s of real time, thus 30 video frames; at the 0.1 time scale it would have
    // been 3.
    Frames(60);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(p->Frame(), 30);
    EXPECT_NEAR(p->Time(), 1.0, 1e-4);

    p->Pause();
    Frames(10);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->Frame(), 30);
    p->Play();  // resumes; not a new start
    // Paused time is not made up: two steps add one frame to the 30 held by the pause.
    Frames(2);
    EXPECT_EQ(p->Frame(), 31);
    EXPECT_EQ(listener_.started, 1);

    // Unlike Pause, Stop drops the position, so the next Play counts as a new start and raises
    // started again.
    p->Stop();
    EXPECT_EQ(p->Frame(), -1);
    EXPECT_EQ(p->Time(), 0.0);
    p->Play();
    Frames(1);
    EXPECT_EQ(listener_.started, 2);
    EXPECT_EQ(p->Frame(), 0);
}

TEST_F(VideoPlayerTest, SeekCompletesOnTheNextFrame) {
    VideoPlayer* p = MakePlayer();
    p->Play();
    Frames(1);
    // The request waits for the next update, so Frame() still gives 0 straight after it. When
    // seekCompleted is raised the new position is already in place, and the step that completes
    // the seek adds no time of its own.
    p->SetFrame(100);
    EXPECT_EQ(listener_.seeks, 0);
    EXPECT_EQ(p->Frame(), 0);
    Frames(1);
    EXPECT_EQ(listener_.seeks, 1);
    EXPECT_EQ(listener_.frameAtSeek, 100);
    EXPECT_NEAR(p->Time(), 100.0 / 30.0, 1e-9);
    Frames(2);
    EXPECT_EQ(p->Frame(), 101);  // plays on from there

    p->SetFrame(1000);  // clamped to the last frame
    Frames(1);
    EXPECT_EQ(listener_.frameAtSeek, 149);

    VideoPlayer* idle = MakePlayer();  // seeking a stopped player leaves it paused there
    // 2 s at 30 fps is frame 60.
    idle->SetTime(2.0);
    Frames(1);
    EXPECT_EQ(idle->Frame(), 60);
    EXPECT_TRUE(idle->IsPaused());
}

TEST_F(VideoPlayerTest, StopsOnTheLastFrameUnlessLooping) {
    VideoPlayer* p = MakePlayer(10);
    p->Play();
    // 10 frames last 20 steps. After 19 the position is 9.5, still inside frame 9; the next step
    // reaches 10 and ends playback, holding frame 9. loopPointReached is raised at the end even
    // without looping.
    Frames(1 + 19);  // 9.5 frames in
    EXPECT_EQ(p->Frame(), 9);
    EXPECT_TRUE(p->IsPlaying());
    Frames(1);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->Frame(), 9);
    EXPECT_EQ(listener_.loops, 1);
    Frames(10);
    EXPECT_EQ(p->Frame(), 9);
    EXPECT_EQ(listener_.loops, 1);
    p->Play();  // after the end: from the start again
    Frames(1);
    EXPECT_EQ(p->Frame(), 0);
    EXPECT_EQ(listener_.started, 2);

    // The first player is stopped so it cannot reach its end again and add to the shared counts.
    // Resetting listener_ by assignment keeps its address, which the players' subscriptions point
    // to.
    p->Stop();
    listener_ = {};
    VideoPlayer* loop = MakePlayer(10);
    loop->isLooping = true;
    loop->Play();
    // 24 steps after the first are 0.4 s, or 12 frames; 12 - 10 leaves frame 2 of the second pass.
    Frames(1 + 20 + 4);  // 12 frames of time: wrapped past the end once
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(loop->Frame(), 2);
    EXPECT_EQ(listener_.loops, 1);
    Frames(20);
    EXPECT_EQ(listener_.loops, 2);
}

class FakeDecoder : public VideoDecoder {
public:
    bool Open(const std::string& path, VideoInfo& info) override {
        if (path.find("intro.mp4") == std::string::npos) return false;
        info = VideoInfo{10.0, 20, 2, 1};  // the file knows better than the description
        return true;
    }
    bool DecodeFrame(int64_t index, std::vector<uint8_t>& rgba) override {
        // One 2x1 RGBA image with the frame index in every byte, so a single pixel byte tells
        // which frame was decoded.
        rgba.assign(2 * 1 * 4, static_cast<uint8_t>(index));
        return true;
    }
};

TEST_F(VideoPlayerTest, InstalledDecoderFillsTheTargetTextureFromContent) {
    testsupport::TempContent content;
    content.Write("video/intro.json", R"({"file": "video/intro.mp4", "frameRate": 30, "frameCount": 150, "width": 1280, "height": 720})");
    content.Write("video/intro.mp4", "not really a video");
    VideoDecoders::Install([] { return std::make_unique<FakeDecoder>(); });
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Screen", "components": [{"type": "VideoPlayer", "clip": "video/intro.json"}]}]})",
                                 "scenes/Intro.json", doc, error))
        << error;
    auto* p = InstantiateScene(doc).front()->GetComponent<VideoPlayer>();
    // No target texture is named in the scene, so the player has to make one, sized 2x1 by the
    // decoder and not 1280x720 by the description.
    Frames(1);  // plays on awake
    EXPECT_EQ(p->FrameRate(), 10.0);
    EXPECT_EQ(p->FrameCount(), 20);
    ASSERT_TRUE(p->targetTexture);
    EXPECT_EQ(p->targetTexture->Width(), 2);
    EXPECT_EQ(p->targetTexture->Pixels()[0], 0);
    Frames(30);  // 0.5 s at 10 frames per second
    EXPECT_EQ(p->Frame(), 5);
    EXPECT_EQ(p->targetTexture->Pixels()[0], 5);
}

TEST_F(VideoPlayerTest, BadClipDescriptionsAreRefused) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The column points at the offending value, not its key: in the second text the 0 after
    // "frameRate" is character 32. A missing "file" has no value to point at, so the object's
    // start, 1:1, is given.
    const Case cases[] = {
        {"{\"frameRate\": 30}", "v.json:1:1: a video clip needs a \"file\""},
        {"{\"file\": \"a.mp4\", \"frameRate\": 0}", "v.json:1:32: \"frameRate\""},
        {"{\"file\": \"a.mp4\", \"frameCount\": 1.5}", "v.json:1:33: \"frameCount\""},
        {"{\"file\": \"a.mp4\", \"fps\": 30}", "unknown video clip property \"fps\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(VideoClip::FromText(c.text, "v.json", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    VideoPlayer* p = MakePlayer();
    // Playing without a clip is not fatal: the player stays stopped and logs a message.
    p->clip = nullptr;
    p->Play();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(log_.Contains("no clip"));
}

}  // namespace
