/*
 * Checks a transform's conversions between local and world space on a parent and child whose
 * expected values can be worked out by hand. The fixture turns and scales the parent so that
 * position, rotation and scale each change the result, and a step left out or done in the wrong
 * order shows up as a wrong coordinate.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Compares within a tolerance, since turns computed in floating point seldom land exactly on whole
// numbers, and prints both vectors on failure.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_TRUE(Approximately(actual, expected, 1e-4f))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x << ", " << expected.y << ", " << expected.z
        << ")";
}

// A child one unit along its parent's x; the parent stands at (10, 0, 0), turned a quarter
// about up (its forward is world right, its right world back) and scaled by 2.
class TransformTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent_ = SceneObject::Create("Parent");
        parent_->GetTransform().SetPosition(Vector3(10, 0, 0));
        parent_->GetTransform().SetEulerAngles(Vector3(0, 90, 0));
        parent_->GetTransform().SetLocalScale(Vector3(2, 2, 2));
        child_ = SceneObject::Create("Child", parent_);
        child_->GetTransform().SetLocalPosition(Vector3(1, 0, 0));
    }
    Transform& Child() { return child_->GetTransform(); }

    SceneObject* parent_ = nullptr;
    SceneObject* child_ = nullptr;
};

TEST_F(TransformTest, PointsAndDirectionsGoBetweenLocalAndWorld) {
    // The local offset (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2), then moved by (10,
    // 0, 0).
    ExpectNear(Child().Position(), Vector3(10, 0, -2));
    // Points take position, rotation and scale; directions only the rotation.
    ExpectNear(Child().TransformPoint(Vector3::Forward()), Vector3(12, 0, -2));
    ExpectNear(Child().InverseTransformPoint(Vector3(12, 0, -2)), Vector3::Forward());
    ExpectNear(Child().LocalToWorld().MultiplyPoint(Vector3::Forward()), Vector3(12, 0, -2));
    ExpectNear(Child().WorldToLocal().MultiplyPoint(Vector3(12, 0, -2)), Vector3::Forward());
    ExpectNear(Child().TransformDirection(Vector3::Forward()), Vector3::Right());
    ExpectNear(Child().InverseTransformDirection(Vector3::Right()), Vector3::Forward());
}

TEST_F(TransformTest, RotatingAroundAPointMovesAndTurns) {
    // The offset from the pivot is (1, 0, 0); a quarter turn about up makes it (0, 0, -1), which
    // gives (1, 0, -1).
    Transform& t = SceneObject::Create("Orbiter")->GetTransform();
    t.SetPosition(Vector3(2, 0, 0));
    t.RotateAround(Vector3(1, 0, 0), Vector3::Up(), 90);
    ExpectNear(t.Position(), Vector3(1, 0, -1));
    ExpectNear(t.Forward(), Vector3::Right());
}

TEST_F(TransformTest, LocalEulerAnglesAddToTheParentsTurn) {
    // The parent's 90 degrees and the child's 90 make 180, so forward ends up as world back.
    Child().SetLocalEulerAngles(Vector3(0, 90, 0));
    ExpectNear(Child().LocalEulerAngles(), Vector3(0, 90, 0));
    ExpectNear(Child().Forward(), Vector3::Back());
    ExpectNear(Child().Position(), Vector3(10, 0, -2));  // turning in place
}

}  // namespace
}  // namespace engine
