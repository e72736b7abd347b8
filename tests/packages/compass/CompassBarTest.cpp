/*
 * Places points of interest around a viewer and checks the list the compass bar makes of them:
 * which points it holds, their bearing, distance and place on the bar, and their order. The bar
 * rebuilds the list once a frame, after movement, or at once on Refresh, so tests change the
 * scene, run a frame and then read the entries. Entries refer to their points weakly and can
 * outlive them until the next listing. Order is by bearing, then distance, then the order in which
 * the points woke.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/math/MathUtil.h"
#include "packages/PackageTypes.h"
#include "packages/compass/CompassBar.h"
#include "packages/compass/PointOfInterest.h"
#include "support/EngineFixture.h"

using namespace compass;
using engine::SceneObject;
using engine::Vector3;

namespace {

class CompassBarTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The content test names these component types in its scene text, so they must be
        // registered before it loads.
        packages::RegisterBtCompassFpsTypes();
        camera_ = SceneObject::Create("Camera");
        bar_ = SceneObject::Create("Hud")->AddComponent<CompassBar>();
        bar_->viewer.Reset(camera_);
    }

    // The point wakes when the component is added, so the order of calls to this helper sets the
    // waking order used to break ties.
    PointOfInterest* Point(const std::string& id, Vector3 at) {
        SceneObject* o = SceneObject::Create(id);
        o->GetTransform().SetPosition(at);
        auto* point = o->AddComponent<PointOfInterest>();
        point->id = id;
        return point;
    }
    // Reads through each entry's point, so call it while the listed points still exist; an entry
    // whose point was destroyed holds an empty reference.
    std::vector<std::string> ListedIds() const {
        std::vector<std::string> ids;
        for (const CompassEntry& e : bar_->Entries()) ids.push_back(e.point->id);
        return ids;
    }

    SceneObject* camera_ = nullptr;
    CompassBar* bar_ = nullptr;
};

TEST_F(CompassBarTest, BearingsLeftNegativeRightPositiveBehindAtTheEnds) {
    struct Case {
        Vector3 at;
        float bearing;
    };
    // Offsets from the viewer, which faces +z. Straight behind reads +180, while a little to the
    // left of that reads negative: for (-1, -10) the angle off the back is 5.7106 degrees, giving
    // -174.2894.
    const Case cases[] = {
        {{0, 0, 10}, 0.0f}, {{10, 0, 0}, 90.0f}, {{-10, 0, 0}, -90.0f}, {{10, 0, 10}, 45.0f},
        {{-10, 5, 10}, -45.0f},  // height does not matter
        {{0, 0, -10}, 180.0f},   {{-1, 0, -10}, -174.2894f},
    };
    camera_->GetTransform().SetPosition({0, 2, 0});
    // The viewer stands at height 2, so the same height is added to the offsets.
    for (const Case& c : cases)
        EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), c.at + Vector3(0, 2, 0)), c.bearing, 1e-3f) << c.at.x << "," << c.at.z;

    // Turned to face +x while looking down 60 degrees; and straight down, where its up direction
    // gives the facing.
    camera_->GetTransform().SetEulerAngles({60, 90, 0});
    EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), {10, 2, 0}), 0.0f, 1e-3f);
    // Facing +x puts +z on the left. The downward pitch must not change the result.
    EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), {0, 2, 10}), -90.0f, 1e-3f);
    camera_->GetTransform().SetEulerAngles({90, 90, 0});
    EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), {10, 2, 0}), 0.0f, 1e-2f);
}

TEST_F(CompassBarTest, ListsCountedPointsSortedByBearingWithDistances) {
    camera_->GetTransform().SetEulerAngles({0, 90, 0});  // facing +x
    // Facing +x, these lie at bearings 0, -90, 180 and 45. They are created out of order so that
    // the list has to be sorted.
    Point("ahead", {10, 0, 0});
    Point("left", {0, 0, 5});
    Point("behind", {-3, 0, 0});
    PointOfInterest* right = Point("right", {5, 0, -5});
    Frames(1);  // the bar lists after each frame's movement
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"left", "ahead", "right", "behind"}));
    const auto& e = bar_->Entries();
    EXPECT_NEAR(e[0].bearing, -90.0f, 1e-3f);
    EXPECT_NEAR(e[0].distance, 5.0f, 1e-4f);
    EXPECT_NEAR(e[2].bearing, 45.0f, 1e-3f);
    EXPECT_NEAR(e[3].bearing, 180.0f, 1e-3f);

    // The bar spans 180 degrees: 45 sits halfway to the right end, behind is pinned to it.
    EXPECT_TRUE(e[2].inView);
    // The position is the bearing over half the span: 45 / 90 = 0.5. For the point behind, 180 /
    // 90 = 2 is cut to 1.
    EXPECT_NEAR(e[2].barPosition, 0.5f, 1e-4f);
    EXPECT_FALSE(e[3].inView);
    EXPECT_FLOAT_EQ(e[3].barPosition, 1.0f);

    // The point moves from 45 to 135 degrees, still short of the 180 behind it, so its place in
    // the list stays while its bearing changes.
    right->Object().GetTransform().SetPosition({-5, 0, -5});
    Frames(1);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"left", "ahead", "right", "behind"}));
    EXPECT_NEAR(bar_->Entries()[2].bearing, 135.0f, 1e-3f);
}

TEST_F(CompassBarTest, PointsAtTheSameBearingAndDistanceKeepTheirWakingOrder) {
    // Woken in this order, and listed in it wherever they stand, frame after frame.
    Point("first", {0, 0, 10});
    Point("second", {0, 0, 10});
    // Woken third but listed first, because distance is compared before waking order.
    Point("near", {0, 0, 5});
    Point("third", {0, 0, 10});
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_EQ(ListedIds(), (std::vector<std::string>{"near", "first", "second", "third"})) << "frame " << frame;
    }
}

TEST_F(CompassBarTest, OrderStaysRightWhileTheViewerTurnsAndPointsComeAndGo) {
    // Sixty points round the viewer, some sharing a bearing, and turns from a nudge to half a
    // turn a frame: the points behind cross the ends of the bar together.
    std::vector<PointOfInterest*> points;
    for (int i = 0; i < 60; ++i) {
        // Angles repeat after 45 points, so 0 to 14 share theirs with 45 to 59. Points 0 and 45,
        // for instance, both lie at angle 0, with radii 5 and 8.
        const float angle = static_cast<float>(i % 45) * 8.0f * engine::MathUtil::DEG2RAD;
        const float radius = 5.0f + static_cast<float>(i % 7);
        points.push_back(Point("p" + std::to_string(i), {std::sin(angle) * radius, 0, std::cos(angle) * radius}));
    }
    const float turns[] = {0.5f, 3.0f, 90.0f, 180.0f, -170.0f, 1.0f, 0.0f, 45.0f};
    float yaw = 0.0f;
    int frame = 0;
    for (const float turn : turns) {
        yaw += turn;
        camera_->GetTransform().SetEulerAngles({0, yaw, 0});
        // Hiding, adding, destroying and showing points happen on different frames, so the list
        // has to shrink and grow while it is also being reordered.
        if (frame == 3) points[10]->shown = false;
        if (frame == 4) points.push_back(Point("late", {1, 0, 1}));
        if (frame == 6) points[10]->shown = true;
        Frames(1);
        const auto& entries = bar_->Entries();
        size_t counted = 0;
        // The expected length is worked out from the points themselves, not from the bar.
        for (const PointOfInterest* p : points) counted += p->IsCounted() ? 1 : 0;
        ASSERT_EQ(entries.size(), counted) << "turn " << turn;
        const auto& all = PointOfInterest::All();
        // All() holds the points in waking order, so the index in it serves as the last tie-break.
        auto wakingIndex = [&](const PointOfInterest* p) { return std::find(all.begin(), all.end(), p) - all.begin(); };
        for (size_t i = 0; i < entries.size(); ++i) {
            ASSERT_TRUE(entries[i].point) << "turn " << turn;
            // The bearing is computed again from the current transforms, so a value left over from
            // an earlier frame fails.
            EXPECT_NEAR(entries[i].bearing, CompassBar::Bearing(camera_->GetTransform(), entries[i].point->GetTransform().Position()), 1e-4f);
            if (i == 0) continue;
            const CompassEntry& a = entries[i - 1];
            const CompassEntry& b = entries[i];
            // The comparison is strict down to the waking index, so a point listed twice in a row
            // would fail as well.
            const bool inOrder = a.bearing < b.bearing || (a.bearing == b.bearing && (a.distance < b.distance ||
                                                           (a.distance == b.distance && wakingIndex(a.point.Get()) < wakingIndex(b.point.Get()))));
            EXPECT_TRUE(inOrder) << "turn " << turn << ": " << a.point->id << " before " << b.point->id;
        }
        if (frame == 5) {  // gone before the next frame's listing
            engine::World::Get().DestroyImmediate(&points[20]->Object());
            // The pointer is dropped together with its object, since the count on the next frame
            // reads through this list. Index 20 lies after 10, so points[10] still names the point
            // that is shown again later.
            points.erase(points.begin() + 20);
        }
        ++frame;
    }
}

TEST_F(CompassBarTest, InactiveDisabledHiddenAndDestroyedPointsAreNotListed) {
    PointOfInterest* character = Point("character", {0, 0, 5});
    PointOfInterest* bike = Point("bike", {5, 0, 5});
    PointOfInterest* hidden = Point("hidden", {-5, 0, 5});
    // The four points take one case each: one is listed, and the others have an inactive object, a
    // cleared shown flag or a disabled component.
    PointOfInterest* off = Point("off", {-5, 0, 6});
    bike->Object().SetActive(false);
    hidden->shown = false;
    off->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"character"}));
    // Points that are not listed still belong to All(), which is how they can come back without
    // being made again.
    EXPECT_EQ(PointOfInterest::All().size(), 4u);

    // The marker moves from the character to the bike.
    character->Object().SetActive(false);
    bike->Object().SetActive(true);
    Frames(1);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"bike"}));

    engine::Destroy(&bike->Object());  // gone at the end of the frame
    // The bar lists during the frame and the object goes at its end. The entry therefore remains
    // with an empty point, although All() has already dropped to 3.
    Frames(1);
    EXPECT_EQ(PointOfInterest::All().size(), 3u);
    ASSERT_EQ(bar_->Entries().size(), 1u);
    EXPECT_FALSE(bar_->Entries()[0].point);  // listed while it still stood, read empty since
    Frames(1);
    EXPECT_TRUE(bar_->Entries().empty());

    // Without a viewer the bar measures from its own object.
    bar_->viewer.Reset();
    hidden->shown = true;
    bar_->Refresh();
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"hidden"}));
}

TEST_F(CompassBarTest, PointsAndBarsComeFromContent) {
    engine::SceneDocument doc;
    std::string error;
    ASSERT_TRUE(engine::PrepareSceneText(R"({"objects": [
        {"name": "Player", "rotation": [0, 180, 0]},
        {"name": "Hud", "components": [{"type": "CompassBar", "viewer": "Player", "fieldOfView": 90}]},
        {"name": "Quest", "position": [0, 0, 10], "components": [
            {"type": "PointOfInterest", "id": "quest", "label": "Talk to the engineer", "colour": "#FFCC00"}]}
    ]})",
                                         "scenes/Hq.json", doc, error))
        << error;
    // The roots come in the order of the scene text: Player, Hud, Quest.
    auto roots = engine::InstantiateScene(doc);
    auto* point = roots[2]->GetComponent<PointOfInterest>();
    EXPECT_EQ(point->label, "Talk to the engineer");
    EXPECT_EQ(point->IconPath(), "");
    Frames(1);
    const auto& entries = roots[1]->GetComponent<CompassBar>()->Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The player is turned to face -z, so the quest at +z lies behind. Had the viewer's name not
    // been resolved, the bar would measure from its own object and read 0.
    EXPECT_NEAR(entries[0].bearing, 180.0f, 1e-3f);
    EXPECT_FALSE(entries[0].inView);
}

}  // namespace
