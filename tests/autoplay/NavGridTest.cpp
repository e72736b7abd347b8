/*
 * Builds navigation grids over small worlds of box colliders and checks which places count as
 * walkable and which paths join them. Each test adds its boxes to the fixture's floor, calls
 * Build, then queries the shared grid; boxes added after Build are not in it until the next one.
 * Walks ties the two path queries together by testing each leg of FindPath's answer with
 * StraightWalk. Coordinates are in metres, with y up and the default start at z = -8.
 */
#include "app/autoplay/NavGrid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "support/EngineFixture.h"

namespace autoplay {
namespace {

using engine::Vector3;

// Small worlds of boxes on a 20 x 20 floor whose top is at y = 0.
class NavGridTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }

    // The position is the box's centre, so a box resting on the floor needs y at half its height.
    // Refresh comes after the size and trigger flag are set.
    engine::SceneObject* Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false, Vector3 rotation = {}) {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(rotation);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->SetIsTrigger(trigger);
        box->Refresh();
        return o;
    }

    // A character standing somewhere: the rays look through it.
    void Character(const std::string& name, Vector3 feet) {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(feet);
        // The mover's centre sits 0.9 above the object's origin, which makes the origin the feet.
        o->AddComponent<engine::CharacterMover>()->center = {0, 0.9f, 0};
    }

    // A frame runs first, so objects just created have been through one before the grid is built.
    // The range of 25 exceeds the distance from the default start to the farthest floor corner,
    // about 20.6 (10 across, 18 along). The first callback leaves out colliders on objects with a
    // CharacterMover; the second picks hazards by the object name "Hazard".
    void Build(Vector3 start = {0, 0, -8}) {
        Frames(1);
        NavSettings settings;
        settings.range = 25.0f;
        grid.Build(
            start, settings, [](const engine::Collider& c) { return !c.Object().GetComponent<engine::CharacterMover>(); },
            [](const engine::Collider& c) { return c.Object().Name() == "Hazard"; });
    }

    // Every corner of the path can be walked to from the one before, and it ends near `to`.
    ::testing::AssertionResult Walks(Vector3 from, Vector3 to) {
        std::vector<Vector3> path = grid.FindPath(from, to);
        if (path.empty()) return ::testing::AssertionFailure() << "no path";
        for (size_t i = 1; i < path.size(); ++i)
            if (!grid.StraightWalk(path[i - 1], path[i]))
                return ::testing::AssertionFailure() << "corner " << i << " cannot be walked to from the one before";
        // Only the horizontal distance counts, so the height at which the path ends is not
        // compared with the target's.
        const float dx = path.back().x - to.x, dz = path.back().z - to.z;
        if (std::sqrt(dx * dx + dz * dz) > 0.5f) return ::testing::AssertionFailure() << "the path ends " << std::sqrt(dx * dx + dz * dz) << " m short";
        return ::testing::AssertionSuccess();
    }

    NavGrid grid;
};

TEST_F(NavGridTest, TheOpenFloorIsWalkableUpToWhereACapsuleWouldHangOverTheEdge) {
    Build();
    EXPECT_TRUE(grid.Walkable({0, 0, 0}));
    // The floor ends at x = 10: this point has 0.8 m to spare, the next only 0.2 m.
    EXPECT_TRUE(grid.Walkable({9.2f, 0, 0}));
    EXPECT_FALSE(grid.Walkable({9.8f, 0, 0})) << "the capsule would stand half over the drop";
    EXPECT_FALSE(grid.Walkable({11, 0, 0})) << "beyond the floor";
    EXPECT_TRUE(Walks({0, 0, -8}, {5, 0, 8}));
    // Floor heights are the floor's, wherever the point asked about is.
    ASSERT_TRUE(grid.NearestWalkable({3, 5, 3}, 1.0f));
    // The point asked about hangs 5 m up with a search distance of 1, so height does not count
    // against that distance.
    EXPECT_NEAR(grid.NearestWalkable({3, 5, 3}, 1.0f)->y, 0.0f, 1e-3f);
}

TEST_F(NavGridTest, AWallIsWalkedRoundThroughItsGap) {
    // A wall across the floor at z = 0 with a 2 m gap at x = 6..8.
    Box("Wall West", {-2, 1.5f, 0}, {16, 3, 0.6f});
    Box("Wall East", {9, 1.5f, 0}, {2, 3, 0.6f});
    Build();
    EXPECT_FALSE(grid.Walkable({0, 0, 0}));
    // The wall's face is at z = 0.3, so this point is 0.4 m from it and the next one 0.9 m.
    EXPECT_FALSE(grid.Walkable({0, 0, 0.7f})) << "too close to the wall for the capsule";
    EXPECT_TRUE(grid.Walkable({0, 0, 1.2f}));
    std::vector<Vector3> path = grid.FindPath({0, 0, -8}, {0, 0, 8});
    ASSERT_TRUE(Walks({0, 0, -8}, {0, 0, 8}));
    bool throughGap = false;
    // A leg crosses the wall line when its ends have z of different sign. Both ends must then lie
    // at least 0.2 m inside the gap's edges; with no crossing at all the flag stays false.
    for (size_t i = 1; i < path.size(); ++i)
        if ((path[i - 1].z < 0) != (path[i].z < 0)) throughGap = path[i].x > 6.2f && path[i].x < 7.8f && path[i - 1].x > 6.2f && path[i - 1].x < 7.8f;
    EXPECT_TRUE(throughGap) << "the crossing of z = 0 is not in the gap";
}

TEST_F(NavGridTest, WhatTheCharacterCannotClimbIsNotWalkableAndWhatItCanIs) {
    struct Case {
        const char* what;
        float height;
        bool onTop;  // the top can be walked onto from the floor
    };
    const Case cases[] = {
        {"a kerb within the step height", 0.2f, true},
        {"a crate", 1.5f, false},
        {"a ledge a little over the step height", 0.45f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset clears the previous case's block and the floor from SetUp as well, so the
        // floor is made again.
        engine::World::Reset();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        Box(c.what, {0, c.height * 0.5f, 3}, {4, c.height, 4});
        Build();
        EXPECT_EQ(grid.Walkable({0, 0, 3}), c.onTop);
        // A path to an unreachable goal may still end at the nearest reachable cell, so a
        // non-empty path alone proves nothing; the goal itself must be walkable too.
        EXPECT_EQ(!grid.FindPath({0, 0, -8}, {0, c.height, 3}).empty() && grid.Walkable({0, 0, 3}), c.onTop);
        EXPECT_TRUE(Walks({0, 0, -8}, {0, 0, 8})) << "the way round";
    }
}

TEST_F(NavGridTest, ARampLeadsUpToAPlatformThatHasNoOtherWayUp) {
    // A platform 1 m up at z = 4..8, and a ramp of about 14 degrees from z = -0.2 up to it.
    Box("Platform", {0, 0.5f, 6}, {6, 1, 4});
    const float angle = std::atan2(1.0f, 4.0f) * 180.0f / 3.14159265f;
    // The negative angle about x lifts the +z end. Lowering the centre by half the thickness puts
    // the top surface at about 0.5 at z = 2, midway between floor and platform. The length of 4.2
    // slightly exceeds the slope's 4.12, so no gap is left at the joins.
    Box("Ramp", {0, 0.5f - 0.1f, 2}, {2, 0.2f, 4.2f}, false, {-angle, 0, 0});
    Build();
    ASSERT_TRUE(grid.Walkable({0, 0, 6}));
    EXPECT_NEAR(grid.NearestWalkable({0, 1, 6}, 0.5f)->y, 1.0f, 0.05f);
    EXPECT_TRUE(Walks({0, 0, -8}, {0, 1, 6}));
    // The platform's sides are a metre high: only the ramp leads up.
    EXPECT_FALSE(grid.StraightWalk({2.5f, 0, 2}, {2.5f, 1, 6}));
}

TEST_F(NavGridTest, AClosedRoomHasNoWayIn) {
    Box("North", {0, 1.5f, 5}, {6, 3, 0.5f});
    Box("South", {0, 1.5f, -1}, {6, 3, 0.5f});
    Box("East", {3, 1.5f, 2}, {0.5f, 3, 6});
    Box("West", {-3, 1.5f, 2}, {0.5f, 3, 6});
    Build();
    // The point is 2.75 m from all four inner faces, so nearness to a wall cannot be what rules it
    // out.
    EXPECT_FALSE(grid.Walkable({0, 0, 2})) << "the flood from outside never reaches the inside";
    EXPECT_TRUE(grid.FindPath({0, 0, -8}, {0, 0, 2}).empty() || grid.FindPath({0, 0, -8}, {0, 0, 2}).back().z < -1.0f)
        << "a path may end at the nearest reachable cell, never inside";
}

TEST_F(NavGridTest, HazardsAreKeptOutOfAndOtherVolumesAreNot) {
    // Both boxes are triggers of walkable-looking size; only the name, matched in Build, sets them
    // apart.
    Box("Hazard", {4, 0.1f, 0}, {2, 0.2f, 2}, true);
    Box("End Volume", {-4, 1.5f, 0}, {2, 3, 2}, true);
    Build();
    EXPECT_FALSE(grid.Walkable({4, 0, 0}));
    EXPECT_FALSE(grid.Walkable({5.2f, 0, 0})) << "the capsule's edge would be in it";
    EXPECT_TRUE(grid.Walkable({-4, 0, 0})) << "a volume to walk into";
    // The straight line between these points runs through the hazard's middle, so the path has to
    // bend. The 1.4 below is the hazard's half width of 1 plus 0.4 for the capsule.
    std::vector<Vector3> path = grid.FindPath({4, 0, -6}, {4, 0, 6});
    ASSERT_FALSE(path.empty());
    for (const Vector3& p : path) EXPECT_FALSE(std::fabs(p.x - 4) < 1.4f && std::fabs(p.z) < 1.4f) << "corner in the hazard";
}

TEST_F(NavGridTest, CharactersAreNotScenery) {
    Character("Robot", {0, 0, 0});
    Character("Player", {0, 0, -8});
    Build();
    EXPECT_TRUE(grid.Walkable({0, 0, 0}));
    EXPECT_TRUE(grid.Walkable({0, 0, -8}));
}

TEST_F(NavGridTest, AStartTooNearAWallStillHasAWayOut) {
    Box("Wall", {0, 1.5f, -9.5f}, {20, 3, 1});
    // The wall's face is at z = -9, only 0.3 m from this start, nearer than the 0.4 m that counts
    // as too close in the gap test.
    Build({0, 0, -8.7f});
    EXPECT_TRUE(Walks({0, 0, -8.7f}, {0, 0, 5}));
}

TEST_F(NavGridTest, BlockedCellsAreGoneRoundUntilTheNextBuild) {
    // Walls across z = 0 from x = 2 to 8 and -8 to -2: a gap in the middle and one at each end.
    Box("Wall West", {-5, 1.5f, 0}, {6, 3, 0.5f});
    Box("Wall East", {5, 1.5f, 0}, {6, 3, 0.5f});
    Build();
    // Two points are just the start and the end, with no corner between.
    ASSERT_EQ(grid.FindPath({0, 0, -8}, {0, 0, 8}).size(), 2u) << "the middle gap is straight ahead";
    // The middle gap spans x = -2..2, so blocking 2 m about its centre closes it and leaves the
    // gaps at the ends open.
    grid.Block({0, 0, 0}, 2.0f);
    EXPECT_FALSE(grid.Walkable({0, 0, 0}));
    std::vector<Vector3> round = grid.FindPath({0, 0, -8}, {0, 0, 8});
    ASSERT_TRUE(Walks({0, 0, -8}, {0, 0, 8}));
    for (size_t i = 1; i < round.size(); ++i) {
        if ((round[i - 1].z < 0) == (round[i].z < 0)) continue;
        EXPECT_GT(std::fabs(round[i].x), 8.0f) << "crossed at x = " << round[i].x;
    }
    // A new build forgets blocked cells.
    Build();
    EXPECT_TRUE(grid.Walkable({0, 0, 0}));
}

}  // namespace
}  // namespace autoplay
