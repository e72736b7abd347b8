/*
 * Checks how behaviour tree ticks are spread over frames and how patrol routes are handed to
 * robots. The first fixture puts robots at chosen distances from a player and compares tick counts
 * around each frame; the updater is added after the trees, since its close and distant lists are
 * read right away. The second spawns whole levels from JSON, lets a frame pass and reads the
 * waypoints that reached the patrol tasks. Both meet in the updater, which the assigner adds to
 * the level once the routes are given out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/AssignPatrolPoints.h"
#include "game/gameplay/BehaviourUpdater.h"
#include "game/gameplay/PatrolPointsGroup.h"
#include "game/gameplay/PlayerCharacter.h"
#include "game/gameplay/Robot.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/MovementTasks.h"
#include "tests/game/gameplay/FightFixture.h"

using namespace engine;
using behaviourtree::BehaviourTree;

namespace {

class BehaviourUpdaterTest : public gametest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        player_ = SceneObject::Create("Player");
        player_->AddComponent<game::PlayerCharacter>();
        root_ = SceneObject::Create("Robots");
    }
    // A robot `distance` units from the player along x, with a tree that keeps running.
    BehaviourTree* Tree(const std::string& name, float distance) {
        // Robots hang under the object that later gets the updater.
        auto* robot = SceneObject::Create(name, root_);
        robot->GetTransform().SetPosition(Vector3(distance, 0, 0));
        auto* tree = robot->AddComponent<BehaviourTree>();
        tree->SetTreeText(R"({"root": {"type": "Idle"}})");
        trees_.push_back(tree);
        return tree;
    }
    game::BehaviourUpdater* Updater() { return root_->AddComponent<game::BehaviourUpdater>(); }
    // Per frame, which trees were ticked ("" for none), by name.
    std::vector<std::string> Ticks(int frames) {
        // A tick is seen as a change in a tree's counter across one frame. Names are joined in the
        // order the trees were made, so "AX" says that both ran in that frame, not which ran
        // first.
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            std::vector<long long> before;
            // A destroyed tree, set to null by the test, still takes a slot so that `before` and
            // `trees_` keep the same indexes.
            for (BehaviourTree* t : trees_) before.push_back(t ? t->TickCount() : 0);
            Frame();
            std::string ticked;
            for (size_t k = 0; k < trees_.size(); ++k)
                if (trees_[k] && trees_[k]->TickCount() != before[k]) ticked += trees_[k]->Object().Name();
            out.push_back(ticked);
        }
        return out;
    }

    SceneObject* player_ = nullptr;
    SceneObject* root_ = nullptr;
    std::vector<BehaviourTree*> trees_;
};

TEST_F(BehaviourUpdaterTest, CloseTreesAreTickedOnePerFrameWithAClosingFrameAndNoPause) {
    Tree("A", 5);
    Tree("B", 10);
    // Just under the limit of 40 units, so still close.
    Tree("C", 39.9f);
    game::BehaviourUpdater* updater = Updater();
    EXPECT_EQ(updater->Close().size(), 3u);
    // Three trees and a closing frame make a cycle of four, so nine frames cover two cycles and
    // the start of a third.
    EXPECT_EQ(Ticks(9), (std::vector<std::string>{"A", "B", "C", "", "A", "B", "C", "", "A"}));
}

TEST_F(BehaviourUpdaterTest, DistantTreesWaitTwoSecondsThenOnePerFrameAndTheClosingFrameSplitsAgain) {
    for (const char* name : {"P", "Q", "R", "S", "T"}) Tree(name, 40.0f);  // exactly 40 units: distant
    Tree("N", 3);
    game::BehaviourUpdater* updater = Updater();
    ASSERT_EQ(updater->Distant().size(), 5u);
    ASSERT_EQ(updater->Close().size(), 1u);

    // 2 s of pause: nothing distant for 120 frames (the frame times add up in floats, so the
    // pause may take one frame more).
    std::vector<std::string> frames = Ticks(120);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].find_first_of("PQRST"), std::string::npos) << "frame " << i + 1;
    // Meanwhile a robot walks up to the player: it changes lists only at the re-split.
    trees_[0]->Object().GetTransform().SetPosition(Vector3(20, 0, 0));
    // Seven frames hold one possible late frame, the five distant trees and the closing frame.
    frames = Ticks(7);
    std::vector<std::string> distant;
    for (std::string f : frames) {
        // N runs in its own close cycle during these frames, so its ticks are taken out before the
        // distant order is compared.
        std::erase(f, 'N');
        // Leading empty frames belong to the pause and are dropped. After the first distant tick
        // empty frames are kept, because the closing frame must show up as "".
        if (!distant.empty() || !f.empty()) distant.push_back(f);
    }
    if (distant.size() > 6) distant.resize(6);  // the next pause
    // P still comes first among the distant trees although it already stands 20 units away.
    EXPECT_EQ(distant, (std::vector<std::string>{"P", "Q", "R", "S", "T", ""}));
    EXPECT_EQ(updater->Close().size(), 2u);  // re-split on the closing frame
    EXPECT_EQ(updater->Distant().size(), 4u);
    // Then the next pause, with the walked-up robot among the close trees.
    frames = Ticks(60);
    bool pTickedClose = false;
    for (const std::string& f : frames) {
        // Sixty frames are one second, only half of the pause, so no distant tree is due yet.
        EXPECT_EQ(f.find_first_of("QRST"), std::string::npos);
        EXPECT_LE(f.size(), 1u);  // at most one close tree in a frame, and no distant one
        pTickedClose = pTickedClose || f == "P";
    }
    EXPECT_TRUE(pTickedClose);
}

TEST_F(BehaviourUpdaterTest, ATreeDestroyedBetweenSweepsIsNeitherMeasuredNorTickedAndTheSweepGoesOn) {
    Tree("A", 5);
    Tree("B", 6);
    Tree("C", 7);
    Tree("X", 50);
    Tree("Y", 60);
    game::BehaviourUpdater* updater = Updater();
    // Without the pause both sweeps advance from the first frame on, which puts a close and a
    // distant tree in the same frame.
    updater->SetDistantUpdateTime(0.0f);
    EXPECT_EQ(Ticks(2), (std::vector<std::string>{"AX", "BY"}));
    // Gone between two frames: C, next in the close sweep, and A, the first of the next one.
    World::Get().DestroyImmediate(&trees_[2]->Object());
    World::Get().DestroyImmediate(&trees_[0]->Object());
    // Clears the pointers, as Ticks would otherwise read destroyed trees. In the next four frames
    // both sweeps close, then B runs with X, then Y runs while the close sweep closes, then B runs
    // while the distant sweep closes.
    trees_[2] = trees_[0] = nullptr;
    // The close sweep closes without C; the distant one closes and splits without them.
    EXPECT_EQ(Ticks(4), (std::vector<std::string>{"", "BX", "Y", "B"}));
    EXPECT_EQ(updater->Close().size(), 1u);
    // B, X and Y are left.
    EXPECT_EQ(updater->Behaviors().size(), 3u);
    // Gone before its turn in a sweep: the next tree takes its frame.
    World::Get().DestroyImmediate(&trees_[3]->Object());
    trees_[3] = nullptr;
    // X is gone, so Y runs at once while the close sweep closes. Then B runs while the distant
    // sweep closes, and then Y is due again.
    EXPECT_EQ(Ticks(3), (std::vector<std::string>{"Y", "B", "Y"}));
}

TEST_F(BehaviourUpdaterTest, WithoutAPlayerEveryTreeIsDistant) {
    World::Get().DestroyImmediate(player_);
    // One unit from the origin would be close if there were a player to measure from.
    Tree("A", 1);
    game::BehaviourUpdater* updater = Updater();
    EXPECT_TRUE(updater->Close().empty());
    EXPECT_EQ(updater->Distant().size(), 1u);
}

class PatrolAssignmentTest : public gametest::FightTest {
protected:
    // The "%s" is a placeholder that RobotNode replaces by plain text search; no formatting
    // function is involved.
    static constexpr const char* ROBOT = R"({"name": "%s", "components": [{"type": "Robot"},
        {"type": "BehaviourTree", "treeJson": {"root": {"type": "Patrol", "waypoints": "route"}}}]})";
    static std::string RobotNode(const std::string& name, bool tree = true) {
        if (!tree) return R"({"name": ")" + name + R"(", "components": [{"type": "Robot"}]})";
        std::string node = ROBOT;
        node.replace(node.find("%s"), 2, name);
        return node;
    }
    static std::string Group(const std::string& name, const std::string& children) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "PatrolPointsGroup"}], "children": [)" + children + "]}";
    }
    static std::string Point(const std::string& name, const std::string& children = "") {
        return R"({"name": ")" + name + R"(", "children": [)" + children + "]}";
    }
    // Gives the waypoint names in route order. The robot must exist and have a tree with a patrol
    // task, since neither is checked here.
    static std::vector<std::string> Route(SceneObject* level, const std::string& robot) {
        std::vector<std::string> names;
        auto* patrol = level->Find(robot)->GetComponent<BehaviourTree>()->FindTask<behaviourtree::Patrol>();
        for (const auto& ref : *patrol->Waypoints()) names.push_back(ref ? ref->Name() : "(gone)");
        return names;
    }
};

TEST_F(PatrolAssignmentTest, RobotITakesGroupIsObjectsInHierarchyOrderThenTheUpdaterTakesTheTrees) {
    // In hierarchy order the robots are R0, R1, R2 and the groups G0, G1, G2. Being nested under
    // Squad does not change a robot's turn.
    SceneObject* level = Spawn(R"({"root": {"name": "Level", "components": [{"type": "AssignPatrolPoints"}], "children": [)" +
                               RobotNode("R0") + ", " + Group("G0", Point("a", Point("a1") + ", " + Point("a2")) + ", " + Point("b")) + ", " +
                               R"({"name": "Squad", "children": [)" + RobotNode("R1") + ", " + RobotNode("R2") + "]}, " + Group("G1", "") + ", " +
                               Group("G2", Point("c")) + "]}}");
    EXPECT_EQ(level->GetComponent<game::BehaviourUpdater>(), nullptr);  // not before the first frame
    Frame();
    // The route goes depth first, a point before its children, and leaves out the group object
    // itself.
    EXPECT_EQ(Route(level, "R0"), (std::vector<std::string>{"a", "a1", "a2", "b"}));
    // G1 has no points, yet it still uses up R1's turn, so R2 gets G2 and not G1.
    EXPECT_EQ(Route(level, "Squad/R1"), std::vector<std::string>{});
    EXPECT_EQ(Route(level, "Squad/R2"), (std::vector<std::string>{"c"}));
    auto* updater = level->GetComponent<game::BehaviourUpdater>();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->Behaviors().size(), 3u);

    // Handed out once: a robot on its way keeps its place when the assigner comes back.
    auto* patrol = level->Find("R0")->GetComponent<BehaviourTree>()->FindTask<behaviourtree::Patrol>();
    // Puts the robot on its first waypoint and ticks until it moves on to the next. The limit of
    // four tries lets a robot that stays put fail at the assert instead of looping forever.
    for (int i = 0; i < 4 && patrol->CurrentIndex() == 0; ++i) {
        level->Find("R0")->GetTransform().SetPosition(level->Find("G0/a")->GetTransform().Position());
        level->Find("R0")->GetComponent<BehaviourTree>()->Tick();
    }
    // The index has to be off 0 here, or a route handed out again and restarted at 0 could not be
    // told from one left alone.
    ASSERT_EQ(patrol->CurrentIndex(), 1u);
    level->SetActive(false);
    level->SetActive(true);
    Frame(2);
    // Tries the direct call as well as the switching off and on, as both could start the
    // assignment again.
    level->GetComponent<game::AssignPatrolPoints>()->AssignPatrolPointsToRobots();
    EXPECT_EQ(patrol->CurrentIndex(), 1u);
    size_t updaters = 0;
    // Counts through the whole component list, because GetComponent returns a single match and
    // would hide a second updater.
    for (const auto& c : level->Components()) updaters += dynamic_cast<game::BehaviourUpdater*>(c.get()) ? 1 : 0;
    EXPECT_EQ(updaters, 1u);
}

TEST_F(PatrolAssignmentTest, RobotsWithoutAGroupATreeOrAPatrolAreReportedAndSkipped) {
    // The robots below are meant to cause reports in the log.
    allowErrors_ = true;
    // R0 is complete, R1 has no tree, R2 has a tree without a patrol task, and R3 is one robot
    // more than there are groups.
    SceneObject* level = Spawn(R"({"root": {"name": "Level", "components": [{"type": "AssignPatrolPoints"}], "children": [)" + RobotNode("R0") + ", " +
                               RobotNode("R1", false) + ", " +
                               R"({"name": "R2", "components": [{"type": "Robot"}, {"type": "BehaviourTree", "treeJson": {"root": {"type": "Idle"}}}]}, )" +
                               RobotNode("R3") + ", " + Group("G0", Point("a")) + ", " + Group("G1", Point("b")) + ", " + Group("G2", Point("c")) + "]}}");
    Frame();
    EXPECT_EQ(Route(level, "R0"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Route(level, "R3"), std::vector<std::string>{});  // fourth robot, three groups
    // The number counts from 0, so robot 3 is R3. R1 and R2 keep their turns although they are
    // skipped, which leaves no group for it.
    EXPECT_TRUE(log_.Contains("no patrol group for robot 3"));
    EXPECT_TRUE(log_.Contains("no behaviour tree"));
    EXPECT_TRUE(log_.Contains("no patrol task"));
    // The skipped robots do not keep the updater from being added.
    EXPECT_NE(level->GetComponent<game::BehaviourUpdater>(), nullptr);
}

}  // namespace
