#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Template.h"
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
        packages::RegisterBtCompassFpsTypes();
        camera_ = SceneObject::Create("Camera");
        bar_ = SceneObject::Create("Hud")->AddComponent<CompassBar>();
        bar_->viewer.Reset(camera_);
    }

    PointOfInterest* Point(const std::string& id, Vector3 at) {
        SceneObject* o = SceneObject::Create(id);
        o->GetTransform().SetPosition(at);
        auto* point = o->AddComponent<PointOfInterest>();
        point->id = id;
        return point;
    }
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
    const Case cases[] = {
        {{0, 0, 10}, 0.0f}, {{10, 0, 0}, 90.0f}, {{-10, 0, 0}, -90.0f}, {{10, 0, 10}, 45.0f},
        {{-10, 5, 10}, -45.0f},  // height does not matter
        {{0, 0, -10}, 180.0f},   {{-1, 0, -10}, -174.2894f},
    };
    camera_->GetTransform().SetPosition({0, 2, 0});
    for (const Case& c : cases)
        EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), c.at + Vector3(0, 2, 0)), c.bearing, 1e-3f) << c.at.x << "," << c.at.z;

    // Turned to face +x while looking down 60 degrees; and straight down, where its up direction
    // gives the facing.
    camera_->GetTransform().SetEulerAngles({60, 90, 0});
    EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), {10, 2, 0}), 0.0f, 1e-3f);
    EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), {0, 2, 10}), -90.0f, 1e-3f);
    camera_->GetTransform().SetEulerAngles({90, 90, 0});
    EXPECT_NEAR(CompassBar::Bearing(camera_->GetTransform(), {10, 2, 0}), 0.0f, 1e-2f);
}

TEST_F(CompassBarTest, ListsCountedPointsSortedByBearingWithDistances) {
    camera_->GetTransform().SetEulerAngles({0, 90, 0});  // facing +x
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
    EXPECT_NEAR(e[2].barPosition, 0.5f, 1e-4f);
    EXPECT_FALSE(e[3].inView);
    EXPECT_FLOAT_EQ(e[3].barPosition, 1.0f);

    right->Object().GetTransform().SetPosition({-5, 0, -5});
    Frames(1);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"left", "ahead", "right", "behind"}));
    EXPECT_NEAR(bar_->Entries()[2].bearing, 135.0f, 1e-3f);
}

TEST_F(CompassBarTest, InactiveDisabledHiddenAndDestroyedPointsAreNotListed) {
    PointOfInterest* character = Point("character", {0, 0, 5});
    PointOfInterest* bike = Point("bike", {5, 0, 5});
    PointOfInterest* hidden = Point("hidden", {-5, 0, 5});
    PointOfInterest* off = Point("off", {-5, 0, 6});
    bike->Object().SetActive(false);
    hidden->shown = false;
    off->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"character"}));
    EXPECT_EQ(PointOfInterest::All().size(), 4u);

    // The marker moves from the character to the bike.
    character->Object().SetActive(false);
    bike->Object().SetActive(true);
    Frames(1);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"bike"}));

    engine::Destroy(&bike->Object());  // gone at the end of the frame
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
    auto roots = engine::InstantiateScene(doc);
    auto* point = roots[2]->GetComponent<PointOfInterest>();
    EXPECT_EQ(point->label, "Talk to the engineer");
    EXPECT_EQ(point->IconPath(), "");
    Frames(1);
    const auto& entries = roots[1]->GetComponent<CompassBar>()->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].bearing, 180.0f, 1e-3f);
    EXPECT_FALSE(entries[0].inView);
}

}  // namespace
