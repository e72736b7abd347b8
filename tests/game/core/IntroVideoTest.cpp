/*
 * Plays an intro scene around a clip of chosen length and checks when the intro asks for the next
 * scene and what its image shows meanwhile. Time mostly advances in steps of 1/30 second, matching
 * the clip's 30 frames per second, so that one step is one video frame. Clip and scene are written
 * before the game is started, since the start is what reads them. A watching behaviour on the same
 * object notes the player's frame at the moment of the request.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "game/GameFixture.h"
#include "game/core/IntroVideo.h"

using namespace game;

namespace {

// Records what the intro and its player say at the end of each frame: it is made after them, so
// its frame hook runs after theirs.
class IntroWatch : public engine::Behaviour {
public:
    // -2 means not asked for yet. It cannot be -1, because the player reports -1 before its first
    // frame is out.
    int64_t requestedOnFrame = -2;
    int frames = 0;

protected:
    void OnFrame() override {
        ++frames;
        auto* intro = Object().GetComponent<IntroVideo>();
        auto* player = Object().GetComponent<engine::VideoPlayer>();
        // Only the first request is kept; later frames find the value changed and leave it.
        if (requestedOnFrame == -2 && intro->NextSceneRequested()) requestedOnFrame = player->Frame();
    }
};

// Builds the scene text around the name of the next scene, which goes into the JSON unescaped and
// so must be a plain name. Play on awake is off, so that it is the intro that starts the player,
// and the watch is listed last to run after both.
std::string VideoScene(const std::string& next) {
    return R"({"objects": [{"template": "templates/Bootstrap.json"},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Video", "components": [{"type": "RectLayout"}, {"type": "Image", "color": "#000000"},
           {"type": "VideoPlayer", "clip": "video/intro.json", "playOnAwake": false, "targetTexture": "textures/screen.json"},
           {"type": "IntroVideo", "_playerImage": "UI/Video", "_nextSceneName": ")" + next + R"("},
           {"type": "IntroWatch"}]}]}]})";
}

class IntroVideoTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The scene names this type in its JSON, so it has to be registered before a scene with it
        // is loaded.
        engine::TypeRegistry::Get().Register<IntroWatch>("IntroWatch");
        content_.Write("textures/screen.json", R"({"width": 2, "height": 2, "color": "#000000FF"})");
    }
    void Clip(int64_t frames) {
        content_.Write("video/intro.json", R"({"file": "video/intro.mp4", "frameRate": 30, "frameCount": )" + std::to_string(frames) + "}");
    }
    static engine::SceneObject* Video() { return Find("UI/Video"); }
    static IntroVideo* Intro() { return Video()->GetComponent<IntroVideo>(); }
    static engine::VideoPlayer* Player() { return Video()->GetComponent<engine::VideoPlayer>(); }
    static IntroWatch* Watch() { return Video()->GetComponent<IntroWatch>(); }
};

TEST_F(IntroVideoTest, TheNextSceneIsAskedForOnTheFourthLastFrame) {
    // Frames count from 0, so the fourth last of 300 is 300 - 4 = 296, and of 5 it is 1. Clips of
    // four frames or fewer would give 0 or less and are asked on frame 0, the empty one included.
    const std::pair<int64_t, int64_t> cases[] = {{300, 296}, {120, 116}, {5, 1}, {4, 0}, {1, 0}, {0, 0}};  // frames, asked on
    // A scene that does not exist keeps the intro's scene loaded after the request, so the watch
    // can still be read. The failed load logs an error, hence the permission below.
    Scene("OmbrikSplash", VideoScene("NoSuchScene"));
    allowErrors_ = true;
    Build();
    for (const auto& [frames, askedOn] : cases) {
        engine::World::Reset();
        engine::Scenes::Reset();
        // The clip is rewritten under the same path for each case; without clearing, the one
        // already loaded could be used again.
        engine::Assets::Clear();
        Clip(frames);
        Start("OmbrikSplash");
        // Longer than the longest clip, whose 300 frames take 10 seconds.
        Seconds(12.0, 1.0 / 30.0);
        EXPECT_TRUE(Intro()->VideoStartedPlaying()) << frames;
        EXPECT_EQ(Watch()->requestedOnFrame, askedOn) << frames;
    }
    EXPECT_EQ(log_.Count("NoSuchScene"), std::size(cases)) << "once per clip, not every frame after";
}

TEST_F(IntroVideoTest, ThePlayerStartsWhenTheIntroWakesAndTheImageTurnsWhiteWithItsFirstFrame) {
    Clip(90);
    Scene("OmbrikSplash", VideoScene("MainMenu"));
    Build();
    std::string error;
    // Loads the scene without running a frame, which Start would do, so the state between waking
    // and the first frame can be looked at.
    ASSERT_TRUE(engine::Scenes::LoadNow(engine::Scenes::BuildIndexOf("OmbrikSplash"), error)) << error;
    auto* image = Video()->GetComponent<engine::Image>();
    EXPECT_TRUE(Player()->IsPlaying()) << "asked to play when the intro woke, before the player's own first frame";
    EXPECT_EQ(Player()->Frame(), -1);
    EXPECT_EQ(image->color, engine::Color::Black()) << "as the designer left it until the first frame is out";
    EXPECT_EQ(image->sprite, nullptr);
    Frame(1, 1.0 / 30.0);
    EXPECT_EQ(Player()->Frame(), 0);
    EXPECT_EQ(image->color, engine::Color::White());
    EXPECT_EQ(image->sprite, Player()->targetTexture) << "the image shows the player's texture when it has none of its own";
    // 90 frames take 3 seconds, which leaves a second to spare.
    EXPECT_TRUE(RunUntilScene("MainMenu", 4.0));
}

TEST_F(IntroVideoTest, ASkipOrACompletedSeekLoadsTheNextSceneAtOnce) {
    Clip(300);
    Scene("OmbrikSplash", VideoScene("MainMenu"));
    Build();
    for (bool skip : {true, false}) {
        engine::World::Reset();
        engine::Scenes::Reset();
        Start("OmbrikSplash");
        // About 15 frames in, far from frame 296, so a scene change right after this can only come
        // from the skip or the seek.
        Seconds(0.5, 1.0 / 30.0);
        if (skip) {
            Intro()->SkipVideo();
        } else {
            Player()->SetFrame(40);
        }
        // The seek gets one frame more than the skip, because it has to complete before the intro
        // acts on it.
        Frame(skip ? 1 : 2, 1.0 / 30.0);
        EXPECT_EQ(engine::Scenes::ActiveScene().name, "MainMenu") << skip;
    }
}

TEST_F(IntroVideoTest, WithoutAPlayerTheIntroDoesNothing) {
    Scene("OmbrikSplash", R"({"objects": [{"template": "templates/Bootstrap.json"},
      {"name": "Lone", "components": [{"type": "IntroVideo", "_nextSceneName": "MainMenu"}]}]})");
    Start("OmbrikSplash");
    Seconds(2.0);
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "OmbrikSplash");
    // Not even a request is made, so the scene would stay for good rather than be left late.
    EXPECT_FALSE(Find("Lone")->GetComponent<IntroVideo>()->NextSceneRequested());
}

}  // namespace
