/*
 * Checks how cameras are chosen, how they map between world and screen, and what meshes and render
 * lists they are given to work with. The fixture registers the render types and resets the screen,
 * then tests build scene objects and query the components on them. Projection is checked by going
 * to the screen and back, and triangle winding by projecting real primitives. Scene contents and
 * the screen are global state, which is why the setup must run before a camera is made.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTypes.h"
#include "engine/core/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base setup comes first, and the render types must be registered before tests add
        // components such as Camera.
        EngineTest::SetUp();
        RegisterRenderTypes();
        // The pixel values expected below assume the size this restores, whose centre is (640,
        // 360).
        Screen::Reset();
    }
    // The returned pointer is not the caller's to delete: the camera belongs to its object, which
    // is destroyed through World.
    static Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
        SceneObject* o = SceneObject::Create(name);
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* overview = MakeCamera("Overview");
    Camera* player = MakeCamera("Player", "MainCamera");
    Camera* cutscene = MakeCamera("Cutscene", "MainCamera");
    EXPECT_EQ(Camera::Main(), player);
    // Disabling the component and deactivating its object are tried in turn; either one takes a
    // camera out of the choice.
    player->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), cutscene);
    cutscene->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), overview);  // no tagged camera left: the first enabled one
    player->SetEnabled(true);
    cutscene->Object().SetActive(true);
    EXPECT_EQ(Camera::Main(), player);  // creation order, not the order they came back
    World::Get().DestroyImmediate(&player->Object());
    World::Get().DestroyImmediate(&cutscene->Object());
    // The last camera left is disabled too, so even the untagged fallback finds nothing.
    overview->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    Camera* cam = MakeCamera("Cam");
    Transform& t = cam->GetTransform();
    t.SetPosition({2, 3, -10});
    t.SetRotation(Quaternion::Euler(10, 20, 0));

    const Vector3 ahead = t.Position() + t.Forward() * 7.0f;
    const Vector3 centre = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    // The z of a screen point is the distance along the camera's forward axis in world units, not
    // a depth from 0 to 1. It turns negative behind the camera, which callers need to check before
    // using x and y.
    EXPECT_NEAR(centre.z, 7.0f, 1e-3f);
    EXPECT_LT(cam->WorldToScreenPoint(t.Position() - t.Forward() * 3.0f).z, 0.0f);  // behind

    // Up and right on screen are up and right of the camera.
    const Vector3 upRight = cam->WorldToScreenPoint(ahead + t.Up() + t.Right());
    EXPECT_GT(upRight.x, centre.x);
    EXPECT_GT(upRight.y, centre.y);

    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Vector3 target = t.Position() + t.Forward() * 20.0f + t.Right() * 3.0f - t.Up() * 2.0f;
        const Vector3 screen = cam->WorldToScreenPoint(target);
        const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        const Vector3 toTarget = target - ray.origin;
        // Removing the part of toTarget that lies along the ray leaves its perpendicular offset,
        // which is near zero when the ray passes through the target. This makes no assumption
        // about where the ray starts, so it serves both projections.
        const Vector3 offLine = toTarget - ray.direction * Vector3::Dot(toTarget, ray.direction);
        EXPECT_LT(offLine.Magnitude(), 1e-2f) << (ortho ? "orthographic" : "perspective");
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(ray.direction, t.Forward()), 0.0f);
    }
}

// The window renderer culls back faces with GL's default (counter-clockwise front): every
// primitive triangle that faces the camera has to come out counter-clockwise on screen.
TEST_F(CameraTest, PrimitivesFaceOutwardAndAreCounterClockwiseOnScreen) {
    Camera* cam = MakeCamera("Cam");
    cam->GetTransform().SetPosition({0.3f, 4.0f, -6.0f});
    cam->GetTransform().LookAt(Vector3::Zero());
    const Matrix4 viewProjection = cam->ViewProjectionMatrix(Screen::Aspect());
    const Vector3 eye = cam->GetTransform().Position();
    for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                               PrimitiveMesh::Plane, PrimitiveMesh::Torus}) {
        auto mesh = Mesh::Primitive(kind);
        ASSERT_TRUE(mesh);
        // Compares pointers: a second request must return the same shared mesh.
        EXPECT_EQ(mesh, Mesh::Primitive(kind));  // built once
        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        ASSERT_EQ(n.size(), p.size());
        ASSERT_EQ(mesh->Uvs().size(), p.size());
        ASSERT_GT(mesh->TriangleCount(), 0u);
        int facing = 0;
        for (size_t i = 0; i < mesh->Indices().size(); i += 3) {
            const uint32_t a = mesh->Indices()[i], b = mesh->Indices()[i + 1], c = mesh->Indices()[i + 2];
            ASSERT_LT(std::max({a, b, c}), p.size());
            const Vector3 centre = (p[a] + p[b] + p[c]) / 3.0f;
            // The flat face's own normal, turned to the side the vertex normals point to.
            Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]).Normalized();
            // The sign of the cross product depends on the winding under test, so the vertex
            // normals decide which side is outward. The winding itself is judged separately, on
            // screen.
            if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) face = -face;
            if (Vector3::Dot(face, (eye - centre).Normalized()) < 0.01f) continue;  // edge-on or from behind
            const Vector3 sa = viewProjection.MultiplyPoint(p[a]);
            const Vector3 sb = viewProjection.MultiplyPoint(p[b]);
            const Vector3 sc = viewProjection.MultiplyPoint(p[c]);
            // Twice the signed area, positive for counter-clockwise with y up. For (0,0), (1,0),
            // (0,1) it is 1 * 1 - 0 * 0 = 1.
            const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sc.x - sa.x) * (sb.y - sa.y);
            ASSERT_GT(area, 0.0f) << "primitive " << static_cast<int>(kind) << " triangle " << i / 3;
            ++facing;
        }
        // Without this a primitive whose triangles were all skipped would pass unchecked.
        EXPECT_GT(facing, 0);
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveMesh::None), nullptr);
    EXPECT_TRUE(Approximately(Mesh::Primitive(PrimitiveMesh::Box)->BoundsMax(), Vector3(0.5f, 0.5f, 0.5f)));
}

TEST_F(CameraTest, MeshAssetsFromContentComputeMissingNormals) {
    std::string error;
    auto quad = Mesh::FromText(R"({"positions": [0,0,0, 1,0,0, 1,1,0, 0,1,0], "indices": [0,1,2, 0,2,3]})", "quad.json", error);
    ASSERT_TRUE(quad) << error;
    // The edges (1,0,0) and (1,1,0) have the cross product (0,0,1), so the computed normal is the
    // opposite of the textbook one.
    for (const Vector3& normal : quad->Normals()) EXPECT_TRUE(Approximately(normal, Vector3::Back()));  // facing -z, our winding
    EXPECT_FALSE(Mesh::FromText(R"({"positions": [0,0,0], "indices": [0,0,1]})", "bad.json", error));
    // One vertex allows only index 0. Column 40, counted from 1, is where the offending 1 stands
    // in the text.
    EXPECT_NE(error.find("bad.json:1:40: expected a vertex index from 0 to 0"), std::string::npos) << error;
    EXPECT_FALSE(Mesh::FromText(R"({"positions": [0,0], "indices": []})", "bad.json", error));
    EXPECT_NE(error.find("3 per vertex"), std::string::npos) << error;
}

TEST_F(CameraTest, CollectListsEnabledRenderComponentsInCreationOrderWithoutAllocating) {
    auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
    auto* c = SceneObject::Create("C")->AddComponent<MeshRenderer>();
    auto* sun = SceneObject::Create("Sun")->AddComponent<Light>();
    auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    auto* near = MakeCamera("Near");
    auto* far = MakeCamera("Far");
    near->depth = 5;

    a->SetEnabled(false);
    b->Object().SetActive(false);
    RenderLists lists;
    RenderScene::Collect(lists);
    EXPECT_EQ(lists.renderers, (std::vector<MeshRenderer*>{c}));
    EXPECT_EQ(lists.lights, (std::vector<Light*>{sun}));
    EXPECT_EQ(lists.lines, (std::vector<LineRenderer*>{line}));
    // Collect leaves cameras in creation order; sorting by depth is a separate step, which moves
    // near behind far because its depth was raised to 5.
    EXPECT_EQ(lists.cameras, (std::vector<Camera*>{near, far}));
    RenderScene::SortByDepth(lists.cameras);
    EXPECT_EQ(lists.cameras, (std::vector<Camera*>{far, near}));

    b->Object().SetActive(true);
    a->SetEnabled(true);
    RenderScene::Collect(lists);
    EXPECT_EQ(lists.renderers, (std::vector<MeshRenderer*>{a, b, c}));
    // The list already has room for three renderers, so collecting again must keep the same buffer
    // instead of allocating each frame.
    const MeshRenderer* const* storage = lists.renderers.data();
    RenderScene::Collect(lists);
    EXPECT_EQ(lists.renderers.data(), storage);  // refilled in place

    World::Get().Destroy(&b->Object());
    // Destroy is deferred, unlike DestroyImmediate, so a frame has to pass before the object drops
    // out of the list.
    Frames(1);
    RenderScene::Collect(lists.renderers);
    EXPECT_EQ(lists.renderers, (std::vector<MeshRenderer*>{a, c}));
}

}  // namespace
