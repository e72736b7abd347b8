/*
 * Builds behaviour trees from JSON text, ticks them by hand and checks the returned status, the
 * robot's position, the log and a journal of the nodes that ran. Game time moves only when a test
 * runs frames, so a test decides how much time lies between two ticks; ticking again without a
 * frame adds none. Test leaves of type Fixed write to one shared journal, which has to be cleared
 * before a new comparison. Fake drivers and weapons record what the tasks ask of them in place of
 * acting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "packages/PackageTypes.h"
#include "packages/behaviourtree/ActionTasks.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/BehaviourTreeAsset.h"
#include "packages/behaviourtree/ConditionTasks.h"
#include "packages/behaviourtree/MovementTasks.h"
#include "packages/behaviourtree/TaskFactory.h"
#include "support/EngineFixture.h"

using namespace behaviourtree;
using engine::SceneObject;
using engine::Vector3;

namespace {

// A leaf whose outcome the test chooses: Running for `runTicks` ticks, then `status`. Every tick
// is written to the journal under the node's name, so tests can see who was ticked or aborted.
std::vector<std::string>& Journal() {
    // One list serves every node in every tree and lives as long as the program, so SetUp empties
    // it for each test.
    static std::vector<std::string> journal;
    return journal;
}

std::string JournalText() {
    std::string text;
    for (const std::string& entry : Journal()) text += (text.empty() ? "" : " ") + entry;
    return text;
}

// With runTicks 2 the leaf answers Running, Running and then its status. Its count restarts with
// every run, so a leaf started again by a repeater or a restarted tree behaves as it did the first
// time.
class Fixed : public Node {
public:
    Fixed(Status status, int runTicks) : _status(status), _runTicks(runTicks) {}

protected:
    void OnStart(TickContext&) override { _ticks = 0; }
    Status OnUpdate(TickContext&) override {
        // The entry is written before the outcome is decided, so ticks that end in Running are in
        // the journal too.
        Journal().push_back(Label());
        return ++_ticks <= _runTicks ? Status::Running : _status;
    }
    void OnStop(TickContext&, bool aborted) override {
        // A leaf that finishes by itself writes nothing more. Only one broken off adds its name
        // with "!", so "a b a!" means that a was still running when it was stopped.
        if (aborted) Journal().push_back(Label() + "!");
    }

private:
    Status _status;
    int _runTicks;
    int _ticks = 0;
};

// Has to run before a tree that uses Fixed is built, as the factory would not know the type
// otherwise.
void RegisterFixed() {
    TaskFactory::Get().Register("Fixed", [](NodeReader& r) {
        // Choice gives the position in the list, so 2 is Running. That is no final status: it
        // becomes a run of a million ticks, longer than any test here, unless runTicks is given.
        const int status = r.Choice("status", {"Success", "Failure", "Running"}, 0);
        const int runTicks = r.Int("runTicks", status == 2 ? 1000000 : 0, 0);
        return std::make_unique<Fixed>(status == 1 ? Status::Failure : Status::Success, runTicks);
    });
}

// Being a component as well as a driver lets the tree find it on the robot. It never moves the
// robot, so any change of position comes from the task itself; the test decides when it has
// arrived.
class FakeDriver : public engine::Behaviour, public MovementDriver {
public:
    void SetDestination(Vector3 destination) override { destinations.push_back(destination); }
    void Stop() override { ++stops; }
    bool Arrived() const override { return arrived; }

    std::vector<Vector3> destinations;
    int stops = 0;
    bool arrived = false;
};

class FakeWeapon : public engine::Behaviour, public Weapon {
public:
    // The attempt is recorded even when the weapon is not ready, and the answer tells the task
    // whether the shot went off.
    bool TryFire(SceneObject& target) override {
        fired.push_back(target.Name());
        return ready;
    }
    std::vector<std::string> fired;
    bool ready = true;
};

class BehaviourTreeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        packages::RegisterBtCompassFpsTypes();
        // Both registrations come before a test can build a tree, since node types are looked up
        // while the text is read.
        RegisterFixed();
        Journal().clear();
    }
    void TearDown() override {
        // The default test is static and may hold a lambda that refers to a test's local
        // variables, so it must not outlive that test.
        BehaviourTree::SetDefaultLineOfSight({});
        EngineTest::TearDown();
    }

    BehaviourTree* Robot(const std::string& json, Vector3 position = {}) {
        SceneObject* robot = SceneObject::Create("Robot");
        robot->GetTransform().SetPosition(position);
        auto* tree = robot->AddComponent<BehaviourTree>();
        // The path is only a label for messages, and no file of that name is read. The result is
        // not checked here, because some tests hand in broken trees on purpose and look at IsBuilt
        // themselves.
        tree->SetTreeText(json, "ai/Test.json");
        return tree;
    }
    // The route is a list of references to new scene objects, placed at the given points and named
    // by their index.
    static ObjectList Waypoints(const std::vector<Vector3>& points) {
        ObjectList list;
        for (size_t i = 0; i < points.size(); ++i) {
            SceneObject* waypoint = SceneObject::Create("Waypoint" + std::to_string(i));
            waypoint->GetTransform().SetPosition(points[i]);
            list.emplace_back(waypoint);
        }
        return list;
    }
    // One frame of game time, then one tick.
    Status FrameAndTick(BehaviourTree& tree) {
        // The frame comes first, so the tick has a sixtieth of a second to work with.
        Frames(1);
        return tree.Tick();
    }
};

// ---- patrol ----

TEST_F(BehaviourTreeTest, PatrolWalksFromWaypointToWaypointAndLoops) {
    BehaviourTree* tree = Robot(R"({"root": {"type": "Patrol", "speed": 3, "arrivalDistance": 0.01}})");
    ASSERT_TRUE(tree->IsBuilt());
    Patrol* patrol = tree->FindTask<Patrol>();
    ASSERT_NE(patrol, nullptr);
    ASSERT_TRUE(patrol->SetWaypoints(Waypoints({{3, 0, 0}, {3, 0, 3}})));
    engine::Transform& body = tree->Object().GetTransform();

    std::vector<size_t> visits;  // the waypoint walked to, each time it changes
    // At 3 units a second one tick covers 0.05, five times the arrival distance. A patrol that did
    // not stop its step at the waypoint could pass it without noticing.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        ASSERT_EQ(FrameAndTick(*tree), Status::Running);
        const Vector3 p = body.Position();
        // The robot starts at one corner of a square of side 3 and both waypoints are corners too,
        // so overshooting or cutting a corner wrongly leaves the square. The slack is for rounding
        // only.
        ASSERT_TRUE(p.x >= -1e-4f && p.x <= 3.0001f && p.z >= -1e-4f && p.z <= 3.0001f) << "left the route at frame " << frame;
        if (visits.empty() || visits.back() != patrol->CurrentIndex()) visits.push_back(patrol->CurrentIndex());
    }
    // 3 units at 3 per second, a leg a second (the first tick only starts the run): in five
    // seconds it reaches A, B, A, B and walks back towards A.
    EXPECT_EQ(visits, (std::vector<size_t>{0, 1, 0, 1, 0}));
    EXPECT_TRUE(tree->IsRunning());
    // Facing where it walks: from B back to A it looks along -z.
    EXPECT_TRUE(engine::Approximately(body.Forward(), Vector3(0, 0, -1), 1e-3f)) << body.Forward().x << "," << body.Forward().z;
}

TEST_F(BehaviourTreeTest, PatrolStepsByTheGameTimeSinceItsLastTick) {
    BehaviourTree* tree = Robot(R"({"root": {"type": "Patrol", "speed": 2}})");
    tree->FindTask<Patrol>()->SetWaypoints(Waypoints({{10, 0, 0}}));
    tree->Tick();  // starts the run: no time has passed for it yet
    Frames(30);    // half a second between two ticks, as a far robot gets
    tree->Tick();
    // Half a second at 2 units a second is 1 unit, walked in a single tick.
    EXPECT_NEAR(tree->Object().GetTransform().Position().x, 1.0f, 1e-3f);

    engine::Time::SetTimeScale(1e-7f);  // paused: no movement however long the gap
    // Two seconds of frames at this scale amount to less than a millionth of a unit of walking.
    Frames(120);
    tree->Tick();
    EXPECT_NEAR(tree->Object().GetTransform().Position().x, 1.0f, 1e-3f);
}

TEST_F(BehaviourTreeTest, PatrolWithoutWaypointsFailsAndOnceThroughSucceeds) {
    BehaviourTree* tree = Robot(R"({"root": {"type": "Patrol", "loop": false, "speed": 100}})");
    EXPECT_EQ(tree->Tick(), Status::Failure);  // the game has not handed out a route
    tree->FindTask<Patrol>()->SetWaypoints(Waypoints({{1, 0, 0}, {2, 0, 0}}));
    std::vector<Status> results;
    // At 100 units a second a frame is worth about 1.7 units, enough for either leg. The first
    // tick only starts the run, the second reaches waypoint 0, the third reaches the last one and
    // succeeds, and the fourth begins a new run.
    for (int i = 0; i < 4; ++i) results.push_back(FrameAndTick(*tree));
    EXPECT_EQ(results, (std::vector<Status>{Status::Running, Status::Running, Status::Success, Status::Running}));
}

TEST_F(BehaviourTreeTest, PatrolHandsDestinationsToAMovementDriverAndStopsItWhenAborted) {
    BehaviourTree* tree = Robot(R"({"root": {"type": "Patrol", "arrivalDistance": 0.1}})");
    auto* driver = tree->Object().AddComponent<FakeDriver>();  // found on the object by itself
    ObjectList route = Waypoints({{5, 0, 0}, {5, 0, 5}});
    tree->FindTask<Patrol>()->SetWaypoints(route);

    // The driver has not arrived, so the second tick must not send the same destination again.
    FrameAndTick(*tree);
    FrameAndTick(*tree);
    ASSERT_EQ(driver->destinations.size(), 1u);  // sent once, not every tick
    EXPECT_EQ(driver->destinations[0], Vector3(5, 0, 0));
    EXPECT_EQ(tree->Object().GetTransform().Position(), Vector3(0, 0, 0));  // the driver walks, not the task

    driver->arrived = true;
    FrameAndTick(*tree);
    ASSERT_EQ(driver->destinations.size(), 2u);  // heads on in the same tick
    EXPECT_EQ(driver->destinations[1], Vector3(5, 0, 5));

    driver->arrived = false;
    // Disabling the tree breaks off the running patrol, and that is what stops the driver. It is
    // told once, and no new destination follows.
    tree->SetEnabled(false);
    EXPECT_EQ(driver->stops, 1);
    EXPECT_EQ(tree->Tick(), Status::Failure);  // a disabled tree does not tick
    EXPECT_EQ(driver->destinations.size(), 2u);

    // Broken off and resumed: the route goes on where it was; Restart goes back to the start.
    tree->SetEnabled(true);
    FrameAndTick(*tree);
    EXPECT_EQ(driver->destinations.back(), Vector3(5, 0, 5));
    tree->Restart();
    FrameAndTick(*tree);
    EXPECT_EQ(driver->destinations.back(), Vector3(5, 0, 0));

    // A destroyed driver is dropped: the task falls back to moving the transform.
    engine::Destroy(driver);
    Frames(1);
    tree->Restart();
    FrameAndTick(*tree);
    // Two ticks are needed: the first after a restart only starts the run, and the second moves
    // the robot.
    FrameAndTick(*tree);
    EXPECT_GT(tree->Object().GetTransform().Position().x, 0.0f);
}

// ---- flow nodes ----

TEST_F(BehaviourTreeTest, FlowNodeSemantics) {
    // The last field is the journal after one tick, which shows the children that were reached, in
    // order, and the ones that were aborted.
    struct Case {
        const char* tree;
        Status expected;
        const char* ticked;
    };
    // A sequence stops at the first child that does not succeed, a selector at the first that does
    // not fail. With no children a sequence succeeds and a selector fails. An inverter passes
    // Running through. A parallel ticks its children side by side: by default one failure fails
    // it, with RequireOne one success is enough and it fails only when all have failed. Once it is
    // decided, a child still running is aborted, hence "a b a!".
    const Case cases[] = {
        {R"({"type": "Sequence", "children": [{"type": "Fixed", "name": "a"}, {"type": "Fixed", "name": "b"}]})", Status::Success, "a b"},
        {R"({"type": "Sequence", "children": [{"type": "Fixed", "name": "a"}, {"type": "Fixed", "name": "b", "status": "Failure"},
             {"type": "Fixed", "name": "c"}]})", Status::Failure, "a b"},
        {R"({"type": "Sequence", "children": [{"type": "Fixed", "name": "a", "status": "Running"}, {"type": "Fixed", "name": "b"}]})",
         Status::Running, "a"},
        {R"({"type": "Sequence"})", Status::Success, ""},
        {R"({"type": "Selector", "children": [{"type": "Fixed", "name": "a", "status": "Failure"}, {"type": "Fixed", "name": "b"},
             {"type": "Fixed", "name": "c"}]})", Status::Success, "a b"},
        {R"({"type": "Selector", "children": [{"type": "Fixed", "name": "a", "status": "Failure"},
             {"type": "Fixed", "name": "b", "status": "Failure"}]})", Status::Failure, "a b"},
        {R"({"type": "Selector", "children": [{"type": "Fixed", "name": "a", "status": "Failure"},
             {"type": "Fixed", "name": "b", "status": "Running"}, {"type": "Fixed", "name": "c"}]})", Status::Running, "a b"},
        {R"({"type": "Selector"})", Status::Failure, ""},
        {R"({"type": "Inverter", "child": {"type": "Fixed", "name": "a"}})", Status::Failure, "a"},
        {R"({"type": "Inverter", "child": {"type": "Fixed", "name": "a", "status": "Failure"}})", Status::Success, "a"},
        {R"({"type": "Inverter", "child": {"type": "Fixed", "name": "a", "status": "Running"}})", Status::Running, "a"},
        {R"({"type": "Parallel", "children": [{"type": "Fixed", "name": "a"}, {"type": "Fixed", "name": "b", "status": "Running"}]})",
         Status::Running, "a b"},
        {R"({"type": "Parallel", "children": [{"type": "Fixed", "name": "a", "status": "Running"}, {"type": "Fixed", "name": "b", "status": "Failure"}]})",
         Status::Failure, "a b a!"},
        {R"({"type": "Parallel", "policy": "RequireOne", "children": [{"type": "Fixed", "name": "a", "status": "Failure"},
             {"type": "Fixed", "name": "b", "status": "Running"}]})", Status::Running, "a b"},
        {R"({"type": "Parallel", "policy": "RequireOne", "children": [{"type": "Fixed", "name": "a", "status": "Running"},
             {"type": "Fixed", "name": "b"}]})", Status::Success, "a b a!"},
        {R"({"type": "Parallel", "policy": "RequireOne", "children": [{"type": "Fixed", "name": "a", "status": "Failure"},
             {"type": "Fixed", "name": "b", "status": "Failure"}]})", Status::Failure, "a b"},
    };
    for (const Case& c : cases) {
        Journal().clear();
        // Each case gets a robot of its own. The earlier ones stay in the scene but write nothing,
        // since a tree runs only when it is ticked.
        BehaviourTree* tree = Robot(std::string(R"({"root": )") + c.tree + "}");
        ASSERT_TRUE(tree->IsBuilt()) << c.tree;
        EXPECT_EQ(tree->Tick(), c.expected) << c.tree;
        EXPECT_EQ(JournalText(), c.ticked) << c.tree;
    }
}

TEST_F(BehaviourTreeTest, PlainCompositesResumeAtTheRunningChildReactiveOnesRecheckEarlierOnes) {
    // Both trees use the same children, one that succeeds at once and one that keeps running, so
    // only the reactive setting can explain the different journals.
    const char* children = R"([{"type": "Fixed", "name": "check"}, {"type": "Fixed", "name": "walk", "status": "Running"}])";
    BehaviourTree* plain = Robot(std::string(R"({"root": {"type": "Sequence", "children": )") + children + "}}");
    plain->Tick();
    plain->Tick();
    // The second tick goes straight back to the running child without asking the check again.
    EXPECT_EQ(JournalText(), "check walk walk");

    Journal().clear();
    BehaviourTree* reactive = Robot(std::string(R"({"root": {"type": "Sequence", "reactive": true, "children": )") + children + "}}");
    reactive->Tick();
    reactive->Tick();
    EXPECT_EQ(JournalText(), "check walk check walk");

    // A reactive selector drops its running lower branch once a higher one stops failing.
    Journal().clear();
    BehaviourTree* guard = Robot(R"({"root": {"type": "Selector", "reactive": true, "children": [
        {"type": "WithinDistance", "target": "player", "distance": 3},
        {"type": "Fixed", "name": "patrol", "status": "Running"}]}})");
    SceneObject* player = SceneObject::Create("Player");
    player->GetTransform().SetPosition({10, 0, 0});
    guard->SetVariable("player", player);
    // At distance 10 the check fails, so the selector falls through to patrol, which keeps
    // running.
    EXPECT_EQ(guard->Tick(), Status::Running);
    player->GetTransform().SetPosition({2, 0, 0});
    // At distance 2 the check is within 3 and succeeds. Patrol is aborted without another tick, so
    // the journal has one "patrol" and then "patrol!".
    EXPECT_EQ(guard->Tick(), Status::Success);
    EXPECT_EQ(JournalText(), "patrol patrol!");
}

TEST_F(BehaviourTreeTest, RepeaterCountsRunsOneFinishPerTick) {
    BehaviourTree* three = Robot(R"({"root": {"type": "Repeater", "count": 3, "child": {"type": "Fixed", "name": "a"}}})");
    std::vector<Status> results;
    // The child succeeds in every tick, yet the repeater starts only one run a tick and stays
    // Running until the third has finished.
    for (int i = 0; i < 3; ++i) results.push_back(three->Tick());
    EXPECT_EQ(results, (std::vector<Status>{Status::Running, Status::Running, Status::Success}));

    BehaviourTree* forever = Robot(R"({"root": {"type": "Repeater", "child": {"type": "Fixed", "name": "b", "status": "Failure"}}})");
    // Without a count a failing child is simply run again. As a run takes a tick, an endless
    // repeater over an instant child still returns.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(forever->Tick(), Status::Running);
    BehaviourTree* stopping = Robot(R"({"root": {"type": "Repeater", "stopOnFailure": true, "child": {"type": "Fixed", "status": "Failure"}}})");
    // With stopOnFailure the first failure ends the repeater and becomes its own result.
    EXPECT_EQ(stopping->Tick(), Status::Failure);
}

TEST_F(BehaviourTreeTest, FinishedTreeRestartsUnlessToldNotTo) {
    BehaviourTree* again = Robot(R"({"root": {"type": "Fixed", "name": "a"}})");
    again->Tick();
    // The first tick finished the tree, so this one starts it afresh and the leaf is ticked again.
    again->Tick();
    EXPECT_EQ(JournalText(), "a a");

    Journal().clear();
    BehaviourTree* once = Robot(R"({"root": {"type": "Fixed", "name": "b", "status": "Failure"}})");
    // Set before the first tick, because that tick already completes the tree.
    once->restartWhenComplete = false;
    EXPECT_EQ(once->Tick(), Status::Failure);
    EXPECT_FALSE(once->IsRunning());
    EXPECT_EQ(once->Tick(), Status::Failure);
    EXPECT_EQ(JournalText(), "b");  // the second tick only reports the final status
    // An explicit restart still works on a tree that does not restart by itself.
    once->Restart();
    once->Tick();
    EXPECT_EQ(JournalText(), "b b");
}

// ---- waits, senses, weapons ----

TEST_F(BehaviourTreeTest, WaitCountsScaledGameTime) {
    BehaviourTree* tree = Robot(R"({"root": {"type": "Wait", "seconds": 1}})");
    // The first tick starts the wait, and time counts from here: 30 frames are half of the second.
    EXPECT_EQ(tree->Tick(), Status::Running);
    Frames(30);
    EXPECT_EQ(tree->Tick(), Status::Running);

    engine::Time::SetTimeScale(1e-7f);  // the pause menu's time scale holds the wait
    // Ten seconds of frames, but only about a millionth of a second of game time.
    Frames(600);
    EXPECT_EQ(tree->Tick(), Status::Running);

    engine::Time::SetTimeScale(1.0f);
    // Together with the 30 frames before the pause this makes 61, one more than a second needs, so
    // rounding cannot leave the wait just short.
    Frames(31);
    EXPECT_EQ(tree->Tick(), Status::Success);
}

TEST_F(BehaviourTreeTest, CanSeeTargetUsesDistanceConeAndLineOfSight) {
    // The view angle is the whole cone, so 45 degrees to either side of the forward direction,
    // which is +z for a new robot.
    BehaviourTree* tree = Robot(R"({"root": {"type": "CanSeeTarget", "viewDistance": 10, "viewAngle": 90}})");
    SceneObject* target = SceneObject::Create("Target");
    tree->SetVariable("target", target);
    struct Case {
        Vector3 at;
        Status expected;
    };
    // At (4, 0, 5) the target is about 39 degrees off and at (6, 0, 5) about 50. Both are within
    // the distance of 10, so only the angle separates them.
    const Case cases[] = {
        {{0, 0, 5}, Status::Success},     // ahead
        {{4, 0, 5}, Status::Success},     // inside the 45-degree half cone
        {{6, 0, 5}, Status::Failure},     // outside it
        {{0, 0, -5}, Status::Failure},    // behind
        {{0, 0, 10.5f}, Status::Failure}, // too far
    };
    for (const Case& c : cases) {
        target->GetTransform().SetPosition(c.at);
        EXPECT_EQ(tree->Tick(), c.expected) << c.at.x << "," << c.at.z;
    }

    target->GetTransform().SetPosition({0, 0, 5});
    // The target stands in plain view, so the failure can come only from the line of sight. The
    // count staying at 1 proves that the default is no longer asked once the tree has a test of
    // its own.
    int probes = 0;
    BehaviourTree::SetDefaultLineOfSight([&](Vector3, Vector3) {
        ++probes;
        return false;
    });
    EXPECT_EQ(tree->Tick(), Status::Failure);
    // This one says yes only for the exact positions of robot and target, so it also checks which
    // two points are handed over.
    tree->SetLineOfSight([](Vector3 from, Vector3 to) { return from == Vector3(0, 0, 0) && to == Vector3(0, 0, 5); });
    EXPECT_EQ(tree->Tick(), Status::Success);  // the tree's own test wins over the default
    EXPECT_EQ(probes, 1);
}

TEST_F(BehaviourTreeTest, CanSeeTargetRemembersASightForItsMemoryThroughASharedSightTime) {
    // Two checks share the time of the last sight: one that only looks, one that remembers.
    BehaviourTree* tree = Robot(R"({"root": {"type": "Selector", "children": [
        {"type": "Sequence", "children": [{"type": "CanSeeTarget", "target": "player", "viewDistance": 10, "seenVariable": "seenAt"},
                                          {"type": "Fixed", "name": "attack", "status": "Success"}]},
        {"type": "Sequence", "children": [{"type": "CanSeeTarget", "target": "player", "viewDistance": 10, "memory": 2, "seenVariable": "seenAt"},
                                          {"type": "Fixed", "name": "chase", "status": "Success"}]},
        {"type": "Fixed", "name": "patrol", "status": "Success"}]}})");
    SceneObject* player = SceneObject::Create("Player");
    tree->SetVariable("player", player);
    // The variable exists as soon as the tree is built, before any tick, and starts with the value
    // for never seen.
    EXPECT_EQ(*tree->FindVariable<float>("seenAt"), CanSeeTarget::NEVER_SEEN);
    struct Step {
        double seconds;  // game time run before the tick
        Vector3 at;
        const char* does;
    };
    // The sight happens at 1.0 s of the run. The later ticks come 1.0, 1.9 and 2.1 seconds after
    // it. Chasing from memory does not renew the time of the sight, or the last step would still
    // be a chase.
    const Step steps[] = {
        {0.5, {0, 0, 20}, "patrol"},  // never seen: the memory holds nothing, even at the start
        {0.5, {0, 0, 5}, "attack"},
        {1.0, {0, 0, 20}, "chase"},   // out of sight for 1 s
        {0.9, {0, 0, 20}, "chase"},
        {0.2, {0, 0, 20}, "patrol"},  // 2.1 s since the sight
    };
    for (const Step& step : steps) {
        Journal().clear();
        player->GetTransform().SetPosition(step.at);
        // Adding a half before the cast rounds to the nearest frame, so 0.9 s gives 54 frames even
        // if the product falls slightly below that.
        Frames(static_cast<int>(step.seconds * 60 + 0.5));
        tree->Tick();
        EXPECT_EQ(JournalText(), step.does) << step.seconds << " s, at z " << step.at.z;
    }
    // Game code can tell the tree where the player was: a robot that is shot.
    tree->SetVariable("seenAt", static_cast<float>(engine::Time::GameTime()));
    Journal().clear();
    // The player is still out of view at distance 20, so the fresh time can satisfy only the check
    // with the memory.
    tree->Tick();
    EXPECT_EQ(JournalText(), "chase");
}

TEST_F(BehaviourTreeTest, FaceTargetTurnsUntilWithinItsToleranceThroughADriverOrByItself) {
    SceneObject* player = SceneObject::Create("Player");
    player->GetTransform().SetPosition({10, 0, 0});  // 90 degrees to the right
    BehaviourTree* tree = Robot(R"({"root": {"type": "FaceTarget", "target": "player", "tolerance": 5, "turnSpeed": 90}})");
    tree->SetVariable("player", player);
    EXPECT_EQ(tree->Tick(), Status::Running);  // no game time has passed
    // Half a second at 90 degrees a second turns 45 of the 90 degrees, which is far outside the
    // tolerance of 5.
    Frames(30);
    EXPECT_EQ(tree->Tick(), Status::Running);  // 45 degrees
    EXPECT_NEAR(engine::Vector3::Angle(tree->Object().GetTransform().Forward(), Vector3(1, 0, 0)), 45.0f, 1.0f);
    // The second half brings the robot round to the player, within tolerance, so the task
    // finishes.
    Frames(30);
    EXPECT_EQ(tree->Tick(), Status::Success);

    // A driver that turns characters is left to do it.
    class TurningDriver : public FakeDriver {
    public:
        // Answering true tells the task that the driver takes care of the turn.
        bool TurnTowards(Vector3 point) override {
            turns.push_back(point);
            return true;
        }
        std::vector<Vector3> turns;
    };
    auto* driver = tree->Object().AddComponent<TurningDriver>();
    tree->SetMovementDriver(driver);
    player->GetTransform().SetPosition({0, 0, -10});
    Frames(60);
    // A second has passed, but the task waits for the driver, which only records the point. One
    // call is made in the tick, with the target's position.
    EXPECT_EQ(tree->Tick(), Status::Running);
    EXPECT_EQ(driver->turns, (std::vector<Vector3>{{0, 0, -10}}));
    // The cast gives the null pointer an object type, so that the variable is set to no object and
    // keeps its type.
    tree->SetVariable("player", static_cast<SceneObject*>(nullptr));
    EXPECT_EQ(tree->Tick(), Status::Failure);
}

TEST_F(BehaviourTreeTest, ShootFiresTheWeaponFoundOnTheRobotAtTheTarget) {
    BehaviourTree* tree = Robot(R"({"root": {"type": "Shoot", "target": "player"}})");
    EXPECT_EQ(tree->Tick(), Status::Failure);  // no target yet
    SceneObject* player = SceneObject::Create("Player");
    player->GetTransform().SetPosition({5, 0, 0});
    tree->SetVariable("player", player);
    EXPECT_EQ(tree->Tick(), Status::Failure);  // no weapon
    EXPECT_EQ(log_.Count("no weapon"), 1u);

    // The weapon sits on a child of the robot, so the search has to go below the object that
    // carries the tree.
    SceneObject* arm = SceneObject::Create("Arm", &tree->Object());
    auto* gun = arm->AddComponent<FakeWeapon>();
    tree->Restart();  // looks for the weapon again
    EXPECT_EQ(tree->Tick(), Status::Success);
    EXPECT_EQ(gun->fired, (std::vector<std::string>{"Player"}));
    EXPECT_TRUE(engine::Approximately(tree->Object().GetTransform().Forward(), Vector3(1, 0, 0), 1e-4f));  // aimed
    gun->ready = false;
    // The weapon is asked and refuses, which fails the task. The unchanged count shows that this
    // is not reported as a missing weapon.
    EXPECT_EQ(tree->Tick(), Status::Failure);
    EXPECT_EQ(log_.Count("no weapon"), 1u);
}

// ---- lookups and variables ----

TEST_F(BehaviourTreeTest, FindTaskReturnsTheFirstOfItsTypeInPreOrder) {
    BehaviourTree* tree = Robot(R"({"root": {"type": "Selector", "children": [
        {"type": "Sequence", "children": [{"type": "Wait"}, {"type": "Patrol", "waypoints": "inner"}]},
        {"type": "Patrol", "waypoints": "outer"}]}})");
    ASSERT_NE(tree->FindTask<Patrol>(), nullptr);
    // Pre-order goes into the first branch completely before the second: selector, sequence, wait,
    // then the patrol with "inner". The one with "outer" is nearer the root but comes later.
    EXPECT_EQ(tree->FindTask<Patrol>()->WaypointsVariable(), "inner");
    EXPECT_NE(tree->FindTask<Wait>(), nullptr);
    EXPECT_EQ(tree->FindTask<Shoot>(), nullptr);
    // Every node is a Node, so the first match is the root itself.
    EXPECT_EQ(tree->FindTask<Node>(), tree->Root());

    BehaviourTree* empty = Robot("{not json");
    // Text that cannot be parsed leaves no tree to search, and the lookup gives null. The message
    // points at column 2, the first character after the brace.
    EXPECT_EQ(empty->FindTask<Patrol>(), nullptr);
    EXPECT_TRUE(log_.Contains("ai/Test.json:1:2:"));
}

TEST_F(BehaviourTreeTest, VariablesFromContentWithWrongTypesReported) {
    // The object's name differs from its tag, so finding it proves that the tag was used.
    SceneObject* player = SceneObject::Create("Hero");
    player->SetTag("Player");
    BehaviourTree* tree = Robot(R"({
  "variables": {
    "speed": {"type": "float", "value": 2.5},
    "shots": {"type": "int", "value": 3},
    "alert": {"type": "bool", "value": true},
    "home": {"type": "vector3", "value": [1, 2, 3]},
    "player": {"type": "object", "tag": "Player"},
    "route": {"type": "objectList"},
    "range": {"type": "float", "value": "far"},
    "count": {"type": "int", "value": 1.5},
    "name": {"type": "string", "value": "x"}
  },
  "root": {"type": "Patrol", "waypoints": "route"}})");
    ASSERT_TRUE(tree->IsBuilt());  // bad entries are reported, the tree still runs
    EXPECT_TRUE(log_.Contains("ai/Test.json:9:41: variable \"range\": expected a number, found string"));
    EXPECT_TRUE(log_.Contains("ai/Test.json:10:39: variable \"count\": expected a whole number"));
    EXPECT_TRUE(log_.Contains("ai/Test.json:11:22: variable \"name\": \"type\" must be one of"));

    EXPECT_FLOAT_EQ(tree->GetVariable<float>("speed"), 2.5f);
    EXPECT_EQ(tree->GetVariable<int>("shots"), 3);
    EXPECT_TRUE(tree->GetVariable<bool>("alert"));
    EXPECT_EQ(tree->GetVariable<Vector3>("home"), Vector3(1, 2, 3));
    // An entry with a known type but a bad value is still declared and holds zero. One whose type
    // is unknown, as with "name" below, is not declared at all.
    EXPECT_FLOAT_EQ(tree->GetVariable<float>("range"), 0.0f);
    EXPECT_FALSE(tree->HasVariable("name"));
    tree->Tick();  // tagged objects are looked up when ticking
    EXPECT_EQ(tree->GetVariable<ObjectRef>("player").Get(), player);

    // Code can neither change a variable's type nor read it as another.
    EXPECT_FALSE(tree->SetVariable("speed", 4));
    EXPECT_TRUE(log_.Contains("variable \"speed\" holds float; a value of type int was refused"));
    EXPECT_FLOAT_EQ(tree->GetVariable<float>("speed"), 2.5f);
    // Reading with the wrong type gives that type's zero and a message, not a converted 2.5.
    EXPECT_EQ(tree->GetVariable<int>("speed"), 0);
    EXPECT_TRUE(log_.Contains("variable \"speed\" holds float, not int"));
    EXPECT_TRUE(tree->SetVariable("speed", 4.0f));
    EXPECT_TRUE(tree->SetVariable("fresh", true));  // new names are declared by their value
    EXPECT_EQ(tree->FindVariable<bool>("fresh") != nullptr, true);
    // The value from the content comes back: 4.0 was set above and 2.5 is read below.
    tree->ResetVariables();
    EXPECT_FLOAT_EQ(tree->GetVariable<float>("speed"), 2.5f);

    // The task and its variable share storage: the game's route is what the patrol walks.
    tree->SetVariable("route", Waypoints({{1, 0, 0}}));
    EXPECT_EQ(tree->FindTask<Patrol>()->Waypoints()->size(), 1u);
}

TEST_F(BehaviourTreeTest, BrokenTreesAreReportedAndTickAsFailure) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Positions count from 1 and lead to the offending piece: column 19 is the unknown type's
    // value, column 37 the value of the misspelt "sped", and column 10 the brace of the inverter
    // that has no child. In the last case Shoot names no target, so it uses a variable called
    // "target", which the content has declared as a float.
    const Case cases[] = {
        {R"({"root": {"type": "Dance"}})", "ai/Test.json:1:19: unknown node type \"Dance\" (known: Sequence, Selector"},
        {R"({"root": {"type": "Patrol", "sped": 3}})", "ai/Test.json:1:37: \"Patrol\" has no parameter \"sped\""},
        {R"({"root": {"type": "Wait", "seconds": -1}})", "ai/Test.json:1:38: \"seconds\" must be at least 0"},
        {R"({"root": {"type": "Inverter"}})", "ai/Test.json:1:10: \"Inverter\" needs a \"child\" node"},
        {R"({"root": {"type": "Wait", "children": []}})", "this node type takes no children"},
        {R"({"root": {"type": "Parallel", "policy": "Most"}})", "\"policy\": expected one of RequireAll, RequireOne"},
        {R"({"tree": {}})", "unknown tree property \"tree\""},
        {R"({"variables": {"target": {"type": "float"}}, "root": {"type": "Sequence", "children": [{"type": "Shoot"}]}})",
         "ai/Test.json:1:88: Shoot: variable \"target\" holds float, not object"},
    };
    for (const Case& c : cases) {
        BehaviourTree* tree = Robot(c.json);
        EXPECT_FALSE(tree->IsBuilt()) << c.json;
        EXPECT_TRUE(log_.Contains(c.message)) << c.json << "\n  wanted: " << c.message
                                               << "\n  got: " << (tree->BuildErrors().empty() ? "" : tree->BuildErrors().front());
        // A tree that was not built can still be ticked; it answers Failure.
        EXPECT_EQ(tree->Tick(), Status::Failure);
    }

    // A broken replacement leaves the working tree in place.
    BehaviourTree* tree = Robot(R"({"root": {"type": "Wait"}})");
    // One replacement is valid JSON with an unknown node and the other is not JSON at all. Both
    // are refused before the old tree is given up, so the wait is still there to tick.
    EXPECT_FALSE(tree->SetTreeText(R"({"root": {"type": "Dance"}})"));
    EXPECT_FALSE(tree->SetTreeText("{"));
    ASSERT_NE(tree->FindTask<Wait>(), nullptr);
    EXPECT_EQ(tree->Tick(), Status::Running);
}

// ---- content ----

TEST_F(BehaviourTreeTest, TreesComeFromAssetsOrInlineInTheScene) {
    testsupport::TempContent content;
    content.Write("ai/Guard.json", R"({"variables": {"post": {"type": "float", "value": 7}}, "root": {"type": "Idle"}})");
    engine::SceneDocument doc;
    std::string error;
    // The three objects cover the three ways to give a tree: a file, inline JSON as an object, and
    // inline JSON as a string with its quotes escaped.
    ASSERT_TRUE(engine::PrepareSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "BehaviourTree", "tree": "ai/Guard.json"}]},
        {"name": "B", "components": [{"type": "BehaviourTree", "treeJson": {"root": {"type": "Wait", "seconds": 2}}}]},
        {"name": "C", "components": [{"type": "BehaviourTree", "treeJson": "{\"root\": {\"type\": \"Patrol\"}}", "restartWhenComplete": false}]}
    ]})",
                                         "scenes/Robots.json", doc, error))
        << error;
    auto roots = engine::InstantiateScene(doc);
    ASSERT_EQ(roots.size(), 3u);
    auto* a = roots[0]->GetComponent<BehaviourTree>();
    auto* b = roots[1]->GetComponent<BehaviourTree>();
    auto* c = roots[2]->GetComponent<BehaviourTree>();
    ASSERT_TRUE(a->IsBuilt() && b->IsBuilt() && c->IsBuilt());
    EXPECT_NE(a->FindTask<Idle>(), nullptr);
    // The variable comes from the file along with the nodes, so the whole document is read and not
    // just the root.
    EXPECT_FLOAT_EQ(a->GetVariable<float>("post"), 7.0f);
    EXPECT_FLOAT_EQ(b->FindTask<Wait>()->Seconds(), 2.0f);
    EXPECT_NE(c->FindTask<Patrol>(), nullptr);
    EXPECT_FALSE(c->restartWhenComplete);
    EXPECT_EQ(a->Tick(), Status::Running);  // nothing ticks the trees but the caller
    EXPECT_EQ(a->TickCount(), 1);

    // A tree that does not build, inline or in its file, is broken content: the scene does not
    // load, and the message points into the tree.
    content.Write("ai/Broken.json", "{\"root\": {\"type\": \"Sequence\", \"children\": [\n  {\"type\": \"Patorl\"}]}}");
    struct Case {
        const char* component;
        const char* message;
    };
    // An inline mistake is located in the scene's own text, one in a file within that file. Column
    // 117 also counts the wrapper put round the component below, so changing the wrapper moves it.
    const Case cases[] = {
        {R"({"type": "BehaviourTree", "treeJson": {"root": {"type": "Wait", "secnds": 2}}})", "scenes/Broken.json:1:117: \"Wait\" has no parameter \"secnds\""},
        {R"({"type": "BehaviourTree", "tree": "ai/Broken.json"})", "ai/Broken.json:2:12: unknown node type \"Patorl\""},
    };
    for (const Case& k : cases) {
        engine::SceneDocument broken;
        // Preparing the scene succeeds, since the text is well formed; the tree is built, and
        // fails, only when the scene is instantiated.
        ASSERT_TRUE(engine::PrepareSceneText(std::string(R"({"objects": [{"name": "D", "components": [)") + k.component + "]}]}", "scenes/Broken.json", broken,
                                             error))
            << error;
        try {
            engine::InstantiateScene(broken);
            // Reached only if nothing was thrown, which would mean that a broken tree was
            // accepted.
            ADD_FAILURE() << k.component << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }

    // A malformed inline text is a content error of the scene itself.
    engine::SceneDocument bad;
    EXPECT_FALSE(engine::PrepareSceneText(R"({"objects": [{"components": [{"type": "BehaviourTree", "treeJson": "{oops"}]}]})",
                                          "scenes/Bad.json", bad, error));
    // Two positions are given: 1:68 is where the string starts in the scene, and 1:2 is the place
    // inside that string.
    EXPECT_NE(error.find("scenes/Bad.json:1:68: treeJson: 1:2:"), std::string::npos) << error;
}

}  // namespace
