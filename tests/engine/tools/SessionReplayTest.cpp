// Recording a session and replaying it in one process, on the headless backend: the replay ends
// in the state the recorded run ended in, a changed world is reported where it drifts, and
// background loads switch on the recorded frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/Asset.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/tools/SessionRecorder.h"
#include "engine/tools/SessionReplayer.h"
#include "support/EngineFixture.h"
#include "support/ReplayWorld.h"

namespace {

using namespace engine;
using testsupport::WorldState;

// With a checkpoint every 10 frames, 70 frames give 7 checkpoints. The last scripted input comes
// at frame 60, and several expected messages contain these numbers.
constexpr int FRAMES = 70;
constexpr uint32_t INTERVAL = 10;

// Builds the first scene with the walker at the given x, so a test can rewrite it with another
// start position and make a replay drift. The panel is the target of the click scripted in Input.
std::string FieldScene(float playerX) {
    return R"({"objects": [
      {"name": "Walker", "tag": "Player", "position": [)" + std::to_string(playerX) + R"(, 0, 0],
       "components": [{"type": "ReplayWalker"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [
          {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [200, 120]},
          {"type": "Image"}, {"type": "ReplayClickCounter"}]}]}
    ]})";
}

// A test usually calls Record, which writes file_, then Load, then Replay, which starts over and
// feeds the recording back in. Record relies on the FreshRun made in SetUp, and Replay makes its
// own.
class SessionReplayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A sibling of the content folder, named after it, so the preferences and the recording
        // stay out of the content and go with this test alone.
        dir_ = content_.Root().parent_path() / (content_.Root().filename().string() + "-data");
        std::filesystem::create_directories(dir_);
        content_.Write("build.json", R"({"scenes": ["Field", "Far"]})");
        content_.Write("scenes/Field.json", FieldScene(0));
        content_.Write("scenes/Far.json", R"({"objects": [
          {"name": "Walker", "tag": "Player", "position": [10, 0, 5], "components": [{"type": "ReplayWalker"}]}]})");
        file_ = dir_ / "session.rec";
        // Comes last because FreshRun reads the build list from the files written above.
        FreshRun("record");
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        // Passing an error code keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir_, ec);
    }

    // A clean process, as a new run of the game would have, with its own preferences.
    void FreshRun(const std::string& name) {
        // The reset comes first, and everything a run needs is then set up again: counters, types,
        // content root, build list and preferences. The content root has to be set before the
        // build list is loaded from it.
        ResetProcessState();
        testsupport::ReplayCounters::Reset();
        RegisterUiTypes();
        testsupport::RegisterReplayWorld();
        Assets::SetContentRoot(content_.Root());
        std::string error;
        // ASSERT leaves only this helper when it fails; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(Scenes::LoadBuildList(error)) << error;
        // The recorded run and the replay use different folders, so progress saved while recording
        // cannot be mistaken for progress made by the replay.
        SetDataDir(dir_ / name);
        Preferences::Reset();
        Preferences::Load();
    }

    // Plays the recorded run: every kind of input, a click on the panel, a background load.
    WorldState Record(int frames = FRAMES, bool finish = true) {
        // The same seed goes into the header below, and Replay seeds from that header. If the two
        // differed, the random numbers would part from the first draw.
        Random::Seed(77);
        SessionRecorder recorder;
        std::string error;
        EXPECT_TRUE(recorder.Open(file_, error)) << error;
        recorder.Begin({0xABCull, 77, std::nullopt, {{"backend", "headless"}}, INTERVAL});
        EXPECT_TRUE(Scenes::LoadNow(0, error)) << error;
        HeadlessBackend backend;
        // Input is queued before the frame it belongs to, so frame f sees the events scripted for
        // f.
        for (int f = 0; f < frames; ++f) {
            Input(f);
            Engine::Frame(backend);
            // However long the worker takes, the recording keeps the frame its switch came.
            if (f == 36) Scenes::WaitForBackgroundLoads(std::chrono::seconds(10));
        }
        WorldState end = testsupport::MeasureWorld();
        // The unfinished file is read while the recorder is still alive, before leaving this
        // function destroys it, so the snapshot holds just what had been written by then.
        if (finish) EXPECT_TRUE(recorder.Finish(error)) << error;
        else snapshot_ = ReadFile(file_);  // what a kill at this moment would leave
        return end;
    }

    // A fixed script keyed by frame number. W is down from frame 2 to 30 and the stick is pushed
    // from 10 to 20, so they overlap; L at frame 35 starts the background load, and D from 50 to
    // 60 gives the second scene some input as well. Frames without a case leave the held state as
    // it was.
    void Input(int f) {
        UiSystem& ui = UiSystem::Get();
        switch (f) {
            case 0: InputDevices::ConnectJoystick(5, "Pad", JoystickKind::DualShock4); break;
            case 2: InputDevices::QueueKey(Key::W, true); break;
            case 10: InputDevices::SetJoystickAxis(5, GamepadAxis::LeftStickY, 0.5f); break;
            case 12: InputDevices::QueueMouseMotion(40.0f, 0.0f); break;
            case 15: InputDevices::QueueMouseButton(0, true); break;
            case 16: InputDevices::QueueMouseButton(0, false); break;
            // Aims at the panel's centre as laid out now instead of at fixed coordinates. The
            // panel exists only in Field, and its lookup is dereferenced directly, so this case
            // and the next must stay ahead of the switch to Far.
            case 18: {
                const Vector2 at = RectLayout::RectOf(*World::Get().FindByPath("Canvas/Panel")).Center();
                ui.PointerMove(at.x, at.y);
                ui.PointerDown(at.x, at.y);
                break;
            }
            case 19: {
                const Vector2 at = RectLayout::RectOf(*World::Get().FindByPath("Canvas/Panel")).Center();
                ui.PointerUp(at.x, at.y);
                break;
            }
            case 20: InputDevices::SetJoystickAxis(5, GamepadAxis::LeftStickY, 0.0f); break;
            // One finger goes down at x 100, moves to 160 and lifts there, a drag of 60 across
            // three frames under the same touch id.
            case 22: InputDevices::QueueTouch(1, 100.0f, 100.0f, TouchPhase::Began); break;
            case 23: InputDevices::QueueTouch(1, 160.0f, 100.0f, TouchPhase::Moved); break;
            case 24: InputDevices::QueueTouch(1, 160.0f, 100.0f, TouchPhase::Ended); break;
            case 25: InputDevices::QueueKey(Key::P, true); break;
            case 26: InputDevices::QueueKey(Key::P, false); break;
            case 28: InputDevices::QueueWheel(1.0f); break;
            case 30: InputDevices::QueueKey(Key::W, false); break;
            case 35: InputDevices::QueueKey(Key::L, true); break;
            case 36: InputDevices::QueueKey(Key::L, false); break;
            case 50: InputDevices::QueueKey(Key::D, true); break;
            case 60: InputDevices::QueueKey(Key::D, false); break;
            default: break;
        }
    }

    // Binary mode keeps the bytes as they are; newline translation on Windows would alter the
    // recording.
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Sets up the recorded start in a fresh run and plays it; `frames` caps the loop.
    ReplayResult Replay(const Recording& rec, long frames = -1, const std::function<void()>& beforeFinish = {}) {
        FreshRun("replay");
        // Follows the order of a recorded start: seed, screen, scene, and only then the replayer
        // is installed to feed the frames.
        Random::Seed(rec.header.seed);
        SessionReplayer replayer(rec, false);
        replayer.ApplyStartScreen();
        std::string error;
        // The header stores the scene by name, which is turned back into a build index here, so
        // the name must still be in build.json.
        EXPECT_TRUE(Scenes::LoadNow(Scenes::BuildIndexOf(rec.header.scene), error)) << error;
        replayer.Install();
        HeadlessBackend backend;
        // Stops at the frame cap or when the replayer has nothing more to play, whichever comes
        // first; the default of -1 sets no cap.
        Engine::Run(backend, frames, [&] { return replayer.KeepGoing(); });
        // Runs after the last frame and before the verdict, which lets a test change what Finish
        // finds, such as a request to quit.
        if (beforeFinish) beforeFinish();
        return replayer.Finish();
    }

    Recording Load() {
        Recording rec;
        std::string error;
        EXPECT_TRUE(LoadRecording(file_, rec, error)) << error;
        return rec;
    }

    testsupport::TempContent content_;
    std::filesystem::path dir_;
    std::filesystem::path file_;
    // Filled only by Record with finish set to false.
    std::string snapshot_;
};

TEST_F(SessionReplayTest, AReplayEndsInTheStateTheRecordedRunEndedIn) {
    const WorldState recorded = Record();
    // These checks make sure that the recorded run really switched scene, clicked, shot and made
    // progress. Otherwise the comparison below could pass with nothing having happened.
    ASSERT_EQ(recorded.scene, "Far") << "the run loaded its second scene in the background";
    ASSERT_EQ(recorded.clicks, 1);
    ASSERT_EQ(recorded.shots, 1);
    ASSERT_EQ(recorded.progress, 1);

    const Recording rec = Load();
    EXPECT_EQ(rec.header.scene, "Field");
    EXPECT_EQ(rec.header.seed, 77u);
    EXPECT_EQ(rec.frames.size(), static_cast<size_t>(FRAMES));
    EXPECT_EQ(rec.checkpoints.size(), FRAMES / INTERVAL);
    ASSERT_TRUE(rec.end);

    const ReplayResult result = Replay(rec);
    EXPECT_EQ(result.status, ReplayResult::Status::Matched) << result.message;
    // Replay reset the process before playing, so this state comes from the replay and not from
    // the recorded run.
    const WorldState replayed = testsupport::MeasureWorld();
    EXPECT_EQ(replayed.scene, recorded.scene);
    EXPECT_NEAR(replayed.player.x, recorded.player.x, 1e-4);
    EXPECT_NEAR(replayed.player.y, recorded.player.y, 1e-4);
    EXPECT_NEAR(replayed.player.z, recorded.player.z, 1e-4);
    // The random state must match exactly, as one extra draw would shift all that follow;
    // positions are allowed a difference of 1e-4.
    EXPECT_TRUE(replayed.random == recorded.random);
    EXPECT_EQ(replayed.clicks, recorded.clicks);
    EXPECT_EQ(replayed.shots, recorded.shots);
    EXPECT_EQ(replayed.progress, recorded.progress);
    EXPECT_NE(result.message.find("70 frames, scene \"Far\""), std::string::npos) << result.message;
}

TEST_F(SessionReplayTest, AChangedWorldIsReportedAtTheFirstCheckpointWithBothPositions) {
    Record();
    const Recording rec = Load();
    // Rewritten after recording, so only the replay loads the moved walker. The positions differ
    // from the start, but states are compared at checkpoints, hence the report at frame 10 and the
    // x of 2 in the message.
    content_.Write("scenes/Field.json", FieldScene(2.0f));  // the walker starts two metres over
    const ReplayResult result = Replay(rec);
    ASSERT_EQ(result.status, ReplayResult::Status::Drifted);
    EXPECT_NE(result.message.find("replay drifted by frame 10: expected scene \"Field\", player at ("), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("found scene \"Field\", player at (2, 0,"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("differs: player position"), std::string::npos) << result.message;
}

TEST_F(SessionReplayTest, HowAReplayEndsShort) {
    Record();
    const Recording rec = Load();
    // Both cases stop after 25 frames, where the last checkpoint passed is 20. They differ in what
    // happens next: a plain cap counts as Stopped, while a quit the recording does not contain
    // counts as Drifted.
    struct Case {
        const char* name;
        std::function<void()> beforeFinish;
        ReplayResult::Status status;
        const char* fragment;
    } cases[] = {
        {"a frame limit", {}, ReplayResult::Status::Stopped, "replay stopped after frame 25 of 70; it matched the recording up to frame 20"},
        {"the game quit", [] { Platform::RequestQuit(); }, ReplayResult::Status::Drifted, "the game quit after frame 25, but the recording goes on to frame 70"},
    };
    for (const Case& c : cases) {
        const ReplayResult result = Replay(rec, 25, c.beforeFinish);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.message;
        EXPECT_NE(result.message.find(c.fragment), std::string::npos) << c.name << ": " << result.message;
    }
}

TEST_F(SessionReplayTest, ARecordingCutByAKillReplaysItsCompleteFrames) {
    // Runs 25 frames with checkpoints at 10 and 20. Frames after the 20th had not been written
    // when the snapshot was taken, so 20 remain.
    Record(25, false);
    Recording rec;
    RecordingError error;
    // Parses the bytes in snapshot_ instead of file_, which may have changed since the recorder
    // was destroyed.
    ASSERT_TRUE(ParseRecording(std::span(reinterpret_cast<const uint8_t*>(snapshot_.data()), snapshot_.size()), rec, error))
        << "byte " << error.offset << ": " << error.message;
    EXPECT_EQ(rec.frames.size(), 20u) << "written out at the last checkpoint";
    EXPECT_FALSE(rec.end);
    const ReplayResult result = Replay(rec);
    // A missing end is no mismatch: the complete frames still replay and match, and the message
    // mentions that the recording was cut.
    EXPECT_EQ(result.status, ReplayResult::Status::Matched) << result.message;
    EXPECT_NE(result.message.find("ends without its end"), std::string::npos) << result.message;
}

TEST_F(SessionReplayTest, ABackgroundLoadSwitchesOnTheFrameItDidWhenRecorded) {
    // However fast the worker is now, the switch waits for the recorded frame; however slow,
    // the frame that switched waits for the worker.
    for (size_t readyFrame : {2u, 40u}) {
        // Built by hand instead of recorded, which gives exact control over the frame on which the
        // load became ready.
        Recording rec;
        rec.header.scene = "Field";
        rec.header.seed = 77;
        rec.frames.resize(50);
        rec.frames[1].events = {InputEvent{KeyEvent{Key::L, true}}};
        // Assigning replaces the whole event list, so the load samples for frame 2 have to be
        // added after this line.
        rec.frames[2].events = {InputEvent{KeyEvent{Key::L, false}}};
        // With 40 the load is first seen unfinished on frame 2 and ready on frame 40. With 2 the
        // ready sample below is the only one.
        if (readyFrame > 2) rec.frames[2].events.emplace_back(LoadSample{0, 0.45f, false, false});
        rec.frames[readyFrame].events.emplace_back(LoadSample{0, 0.9f, true, false});

        FreshRun("replay");
        SessionReplayer replayer(rec, false);
        std::string error;
        ASSERT_TRUE(Scenes::LoadNow(0, error)) << error;
        replayer.Install();
        HeadlessBackend backend;
        // Zero stands for not switched yet, which works because neither expected frame is 0.
        size_t switchedAfter = 0;
        // Steps the frames one at a time instead of using Replay, so the first frame that ends
        // with Far active can be noted.
        for (size_t f = 0; f < rec.frames.size(); ++f) {
            Engine::Frame(backend);
            if (!switchedAfter && Scenes::ActiveScene().name == "Far") switchedAfter = f;
        }
        EXPECT_EQ(switchedAfter, readyFrame) << "recorded ready at frame " << readyFrame;
        replayer.Finish();
    }
}

}  // namespace
