/*
 * Drives scene loading through the engine's frame loop, with two small scenes written to temporary
 * content and listed in a build file. A load only asks for a switch, which takes place inside a
 * later Frames call, so the tests ask, step frames, then look at the active scene, the world and
 * the log. Probe components and the listeners write to one shared event list, and TakeEvents
 * empties it, so each comparison sees just what happened since the last one. LoadNow is the
 * exception: its scene is active when it returns.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/content/Template.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::Probe;
using Strings = std::vector<std::string>;

namespace {

class ScenesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content_ = std::make_unique<testsupport::TempContent>();
        // The two entries cover both forms: a bare name, whose file is scenes/First.json, and an
        // object that gives name and file apart. A scene's place in the array is its build index,
        // so First is 0 and Second is 1.
        content_->Write("build.json", R"({"scenes": ["First", {"name": "Second", "file": "scenes/second.json"}]})");
        content_->Write("scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
        content_->Write("scenes/second.json", R"({"objects": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
        std::string error;
        ASSERT_TRUE(Scenes::LoadBuildList(error)) << error;
    }
    void TearDown() override {
        // The engine goes down first, so the content directory outlives whatever the engine still
        // holds from it.
        EngineTest::TearDown();
        content_.reset();
    }
    void Loaded(const SceneInfo& info) { testsupport::Events().push_back("loaded " + info.name); }
    std::unique_ptr<testsupport::TempContent> content_;
};

class SceneListener : public Behaviour {
public:
    void Heard(const SceneInfo& info) { testsupport::Events().push_back("loaded " + info.name); }
};

// Counts once when started, before the first wait, and once more at each resumption. The counter
// is held by reference, so it must outlive every resumption.
Routine CountFrames(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

TEST_F(ScenesTest, BuildListNamesAndIndices) {
    EXPECT_EQ(Scenes::SceneCount(), 2);
    EXPECT_EQ(Scenes::BuildIndexOf("Second"), 1);
    EXPECT_EQ(Scenes::SceneName(0), "First");
    EXPECT_EQ(Scenes::BuildIndexOf("Nope"), -1);
}

// The old scene still gets its frame before the switch; then its objects are disabled and
// destroyed, the new ones wake, and SceneLoaded is raised last. The new scene's first frame comes
// only with the next Frames call.
TEST_F(ScenesTest, LoadOrderWakeThenSceneLoadedThenFirstFrame_KeptObjectsStay) {
    std::string error;
    ASSERT_TRUE(Scenes::LoadNow(0, error)) << error;
    EXPECT_EQ(Scenes::ActiveScene().name, "First");
    EXPECT_EQ(Scenes::ActiveScene().buildIndex, 0);

    auto* kept = SceneObject::Create("Kept");
    auto* listener = kept->AddComponent<SceneListener>();
    // The listener sits on the object that is kept, so it is still there to hear the event raised
    // after the old scene has gone.
    Scenes::SceneLoaded().AddListener(listener, &SceneListener::Heard);
    auto* keptProbe = kept->AddComponent<Probe>();
    keptProbe->label = "k";
    // With frame logging on, the kept probe would put its own entries among those of the two
    // scenes and the exact lists below would not match.
    keptProbe->logFrames = false;
    int ticks = 0;
    keptProbe->StartRoutine(CountFrames(ticks));
    KeepAcrossLoads(kept);
    Frames(1);
    // Drops what the setup logged, so that the next list begins with the frame that does the
    // switch.
    TakeEvents();

    Scenes::Load("Second");
    Frames(1);
    EXPECT_EQ(TakeEvents(), (Strings{"a.frame", "a.disabled", "a.destroyed", "b.wake", "b.enabled", "loaded Second"}));
    Frames(1);
    EXPECT_EQ(TakeEvents(), (Strings{"b.first", "b.frame"}));
    EXPECT_EQ(Scenes::ActiveScene().name, "Second");
    // Comparing the pointer shows that the very same object came through, not a new one under the
    // same name.
    EXPECT_EQ(World::Get().FindByPath("Kept"), kept);
    EXPECT_EQ(World::Get().FindByPath("A"), nullptr);
    EXPECT_EQ(ticks, 4);  // the kept object's routine went on through the load
}

TEST_F(ScenesTest, BackgroundLoadHoldsTheSwitchAtNinetyPercent) {
    std::string error;
    ASSERT_TRUE(Scenes::LoadNow(0, error)) << error;
    auto op = Scenes::LoadAsync(1);
    op->SetAllowSceneActivation(false);
    // Waits for the worker here, so that the frames below find the load prepared and only the
    // missing permission can hold it back.
    ASSERT_TRUE(op->WaitUntilPrepared(std::chrono::seconds(10)));
    Frames(1);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    Frames(10);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Scenes::ActiveScene().name, "First");

    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Scenes::ActiveScene().name, "Second");
    EXPECT_NE(World::Get().FindByPath("B"), nullptr);
}

// A load asked for during a frame ends that frame as just begun, however far its worker got in
// the meantime (here all the way): what the frame saw must not depend on the machine's speed, or
// the same session would play differently from one run to the next.
TEST_F(ScenesTest, ALoadAskedForDuringAFrameEndsThatFrameAsJustBegunWhateverItsWorkerDid) {
    // Asks once, in its first frame, and stays inside that frame until the worker is done. The
    // check on op keeps a later frame from starting a second load.
    struct Asker : Behaviour {
        void OnFrame() override {
            if (op) return;
            op = Scenes::LoadAsync(1);
            prepared = op->WaitUntilPrepared(std::chrono::seconds(10));
        }
        std::shared_ptr<AsyncLoad> op;
        bool prepared = false;
    };
    std::string error;
    ASSERT_TRUE(Scenes::LoadNow(0, error)) << error;
    auto* asker = SceneObject::Create("Asker")->AddComponent<Asker>();
    Frames(1);
    ASSERT_TRUE(asker->prepared);
    EXPECT_FLOAT_EQ(asker->op->Progress(), 0.0f);
    EXPECT_FALSE(asker->op->IsDone());
    EXPECT_EQ(Scenes::ActiveScene().name, "First");
    // The next frame switches scenes and destroys the Asker, which is not kept, so the operation
    // needs an owner outside it; reading asker->op after that would touch a destroyed component.
    const std::shared_ptr<AsyncLoad> op = asker->op;
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Scenes::ActiveScene().name, "Second");
}

// Benchmarks read what each switch cost: the figure belongs to the scene it made active and says
// how that scene was read; a held background load has not switched yet.
TEST_F(ScenesTest, LastSwitchCostBelongsToTheSceneItMadeActive) {
    std::string error;
    ASSERT_TRUE(Scenes::LoadNow(0, error)) << error;
    const SwitchCost first = Scenes::LastSwitchCost();
    EXPECT_EQ(first.handle, Scenes::ActiveScene().handle);
    EXPECT_FALSE(first.background);

    auto op = Scenes::LoadAsync(1);
    op->SetAllowSceneActivation(false);
    ASSERT_TRUE(op->WaitUntilPrepared(std::chrono::seconds(10)));
    Frames(3);
    EXPECT_EQ(Scenes::LastSwitchCost().handle, first.handle);  // held: nothing switched yet
    op->SetAllowSceneActivation(true);
    // Taken after the hold is lifted and just before the frame, so an end time at or after it can
    // only come from this switch and not from the first load.
    const auto beforeSwitch = std::chrono::steady_clock::now();
    Frames(1);
    const SwitchCost second = Scenes::LastSwitchCost();
    EXPECT_EQ(second.handle, Scenes::ActiveScene().handle);
    EXPECT_NE(second.handle, first.handle);
    EXPECT_TRUE(second.background);
    EXPECT_GE(second.ended, beforeSwitch);
    EXPECT_GE(second.readMs, 0.0);
    EXPECT_GE(second.switchMs, 0.0);
}

// The texture's only lasting owner is the component in First. Once the switch destroys that
// component nothing refers to the texture, and the count must fall from 1 to 0 within the same
// frame.
TEST_F(ScenesTest, AssetsNothingUsesAreReleasedAfterASwitch) {
    content_->Write("textures/only-first.json", R"({"width": 2, "height": 2, "color": "#FF0000"})");
    content_->Write("scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "TexHolder", "tex": "textures/only-first.json"}]}]})");
    struct TexHolder : Behaviour {
        static void Reflect(TypeBuilder<TexHolder>& t) { t.Field("tex", &TexHolder::tex); }
        std::shared_ptr<Texture> tex;
    };
    // The scene file names its component by this string, so the type has to be registered before
    // the scene is read.
    TypeRegistry::Get().Register<TexHolder>("TexHolder");
    std::string error;
    ASSERT_TRUE(Scenes::LoadNow(0, error)) << error;
    EXPECT_EQ(Assets::LoadedCount(), 1u);
    Scenes::Load(1);
    Frames(1);
    EXPECT_EQ(Assets::LoadedCount(), 0u);
}

}  // namespace

namespace {

TEST_F(ScenesTest, ObjectsAndAssetsReturnToTheirLevelOverManyLoads) {
    content_->Write("textures/a.json", R"({"width": 64, "height": 64, "color": "#FF0000"})");
    content_->Write("scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "TexHolder2", "tex": "textures/a.json"}],
        "children": [{"name": "A1"}, {"name": "A2"}]}]})");
    struct TexHolder2 : Behaviour {
        static void Reflect(TypeBuilder<TexHolder2>& t) { t.Field("tex", &TexHolder2::tex); }
        std::shared_ptr<Texture> tex;
    };
    TypeRegistry::Get().Register<TexHolder2>("TexHolder2");
    std::string error;
    ASSERT_TRUE(Scenes::LoadNow(0, error)) << error;
    const size_t objects = World::Get().ObjectCount();
    const size_t assets = Assets::LoadedCount();
    // Even steps load Second and odd ones First. The last step is 99, so the run ends on First,
    // the scene the counts were taken in; ending on Second would compare two different scenes.
    for (int i = 0; i < 100; ++i) {
        Scenes::Load(i % 2 == 0 ? 1 : 0);
        Frames(1);
    }
    EXPECT_EQ(World::Get().ObjectCount(), objects);
    EXPECT_EQ(Assets::LoadedCount(), assets);
    EXPECT_EQ(World::Get().BehaviourCount(), 1u);
}

}  // namespace
