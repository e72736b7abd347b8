// Models, sky, particles, themed surfaces and the gathered ambient, as they show in a window.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/animation/AnimationTypes.h"
#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/EnvironmentLighting.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using engine::Color;
using engine::Vector3;

const std::string CONTENT = std::string(IB_TEST_DIR) + "/../content";

// Sums the gap in every channel byte, alpha included. It stops at the end of the shorter buffer,
// so pictures of unequal size are compared only over the bytes both have. One pixel turning from
// opaque black to opaque white adds 3 * 255 = 765.
long Difference(const platform::Image& a, const platform::Image& b) {
    long total = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) total += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return total;
}

// Distinct colours at 5 bits a channel: a flat picture has a handful, a textured scene hundreds.
size_t Colours(const platform::Image& shot, int fromRow = 0, int toRow = HEIGHT) {
    // Each pixel becomes one integer key, five bits for each of red, green and blue. For (200,
    // 100, 50) the shifted channels are 25, 12 and 6, and the key is 25 * 1024 + 12 * 32 + 6 =
    // 25990. Values 200 to 207 all shift to 25, so slight shading noise adds few keys.
    std::set<int> seen;
    // toRow is exclusive, and its default of HEIGHT needs a picture at least that tall.
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < shot.width; ++x) seen.insert((shot.At(x, y, 0) >> 3) << 10 | (shot.At(x, y, 1) >> 3) << 5 | (shot.At(x, y, 2) >> 3));
    return seen.size();
}

// Does nothing unless IB_TEST_SHOTS is set. The save error is dropped, so a picture that can't be
// written doesn't fail the test.
void Keep(const platform::Image& shot, const std::string& name) {
    if (const char* dir = std::getenv("IB_TEST_SHOTS")) {
        std::string error;
        platform::SavePng(shot, std::filesystem::path(dir) / (name + ".png"), error);
    }
}

// A window with one camera near the origin, one directional light and a grey ambient. Tests add
// objects through Place() or directly, draw with Shot(), then check the returned pixels or the
// frame's counters through Info().
class ModelRenderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Place() names component types as strings in its JSON, so the types are registered here,
        // before a test body runs.
        engine::RegisterRenderTypes();
        engine::RegisterAnimationTypes();
        engine::Assets::SetContentRoot(CONTENT);
        auto* camObj = engine::SceneObject::Create("Camera");
        camObj->GetTransform().SetPosition({0, 1.2f, -3.2f});
        camObj->GetTransform().LookAt(Vector3{0, 1.0f, 0});
        camera_ = camObj->AddComponent<engine::Camera>();
        // Black, so a pixel nothing draws on reads 0 in each colour channel; the sky test relies
        // on that for its first check.
        camera_->clearColor = Color(0, 0, 0);
        auto* sun = engine::SceneObject::Create("Sun");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        auto* light = sun->AddComponent<engine::Light>();
        light->type = engine::LightType::Directional;
        engine::RenderSettings::SetAmbientLight(Color(0.3f, 0.3f, 0.3f));
    }
    void TearDown() override {
        // The render settings and the asset store are reached through static calls and outlive the
        // fixture, so sky, ambient and loaded assets are dropped here rather than leaking into the
        // next test.
        engine::RenderSettings::Reset();
        engine::Assets::Clear();
        WindowTest::TearDown();
    }
    // Wraps the JSON of one object in a scene document and returns the first object built from it.
    // The text must describe a valid object, because front() needs a non-empty result.
    engine::SceneObject* Place(const std::string& object) {
        engine::SceneDocument doc;
        std::string error;
        // EXPECT rather than ASSERT: the fatal form returns without a value, which a function
        // returning a pointer can't do.
        EXPECT_TRUE(engine::PrepareSceneText("{\"objects\": [" + object + "]}", "scenes/Test.json", doc, error)) << error;
        return engine::InstantiateScene(doc).front();
    }
    // Describes the latest frame only, so read it before another Shot() replaces the numbers.
    const platform::SceneFrameInfo& Info() { return Backend().GetRenderer().Scene().LastFrame(); }
    // Set in SetUp and attached to the scene object created there; the fixture only borrows it.
    engine::Camera* camera_ = nullptr;
};

TEST_F(ModelRenderTest, ASkinnedModelsPixelsMoveBetweenFrames) {
    Place(R"({"name": "Robot", "rotation": [0, 180, 0], "components": [{"type": "Model", "asset": "models/characters/robot.glb", "clip": "PatrolWalk"}]})");
    Drain(2);
    const platform::Image a = Shot();
    EXPECT_EQ(Info().skinned, 1);
    EXPECT_GT(Colours(a), 20u) << "the robot's atlas shows";
    // Frames take the window's own time: watch for the stride, up to a deadline.
    platform::Image b;
    // The condition does the work: each pass takes a new picture into b and compares it with the
    // fixed a. The limit is 51000, which 67 pixels going from black to white would pass (67 * 765
    // = 51255). The loop stops at the first picture over it, or after 60.
    for (int i = 0; i < 60 && Difference(a, b = Shot()) <= 255L * 200; ++i) {
    }
    Keep(a, "model_walk_a");
    Keep(b, "model_walk_b");
    // Repeats the loop's limit because the loop also ends when its 60 tries run out.
    EXPECT_GT(Difference(a, b), 255L * 200) << "the legs moved";
}

TEST_F(ModelRenderTest, AStillModelHoldsStillAndAShadowlessOneStillDraws) {
    Place(R"({"name": "Crate", "components": [{"type": "Model", "asset": "models/env/yard/crate.glb", "castShadows": false}]})");
    Drain(2);
    const platform::Image a = Shot();
    const platform::Image b = Shot();
    // With no skinning and no clip, two successive frames must match byte for byte, so anything in
    // the shading that varied with time would show up here.
    EXPECT_EQ(Info().skinned, 0);
    EXPECT_GE(Info().meshes, 1);
    EXPECT_EQ(Difference(a, b), 0);
}

TEST_F(ModelRenderTest, TheSkyFillsWhatTheMeshesLeave) {
    // In order: overhead, horizon, ground. Three distinct colours let each check below tell which
    // band it hit.
    engine::RenderSettings::SetSkyColors(Color(0, 0, 1), Color(1, 1, 1), Color(0, 1, 0));
    camera_->GetTransform().LookAt(Vector3{0, 1.2f, 10});  // level: the horizon across the middle
    platform::Image shot = Shot();
    EXPECT_FALSE(Info().sky);
    // Sky colours are already set at this point; they must not reach the background until
    // SetSkyBackground turns it on.
    EXPECT_EQ(shot.At(5, 5, 2), 0) << "the clear colour without the sky";
    engine::RenderSettings::SetSkyBackground(true);
    shot = Shot();
    Keep(shot, "sky");
    EXPECT_TRUE(Info().sky);
    EXPECT_GT(shot.At(WIDTH / 2, 2, 2), shot.At(WIDTH / 2, 2, 0) + 20) << "blue overhead";
    EXPECT_GT(shot.At(WIDTH / 2, HEIGHT / 2 - 3, 0), 180) << "pale at the horizon";
    EXPECT_GT(shot.At(WIDTH / 2, HEIGHT - 2, 1), shot.At(WIDTH / 2, HEIGHT - 2, 2) + 20) << "the ground colour below";
    camera_->clearMode = engine::CameraClear::DepthOnly;  // an overlay camera keeps what is under it
    // Drawn only to refresh Info(); the picture itself isn't used.
    Shot();
    EXPECT_FALSE(Info().sky);
}

TEST_F(ModelRenderTest, ThemedSurfacesFollowTheirProperties) {
    // Four panels side by side, each one property apart from the first.
    const char* variants[] = {R"("_BaseColor": "#C0C0C0")", R"("_BaseColor": "#C02020")", R"("_BaseColor": "#C0C0C0", "_BaseDirtColor": "#203080")",
                              R"("_BaseColor": "#C0C0C0", "_DetailColor": "#20C020")"};
    // Paired with variants by index. Each non-empty entry starts with a comma because it is
    // appended after _BaseSmoothness; the third panel's floats become {"_BaseSmoothness": 0.2,
    // "_BaseDirtStrength": 1}.
    const char* floats[] = {"", "", R"(, "_BaseDirtStrength": 1)", R"(, "_DetailEdgeWear": 1)"};
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int i = 0; i < 4; ++i) {
        std::string error;
        auto m = engine::Material::FromText(std::string(R"({"shader": "scifi/base", "colors": {)") + variants[i] + R"(}, "floats": {"_BaseSmoothness": 0.2)" +
                                                floats[i] + "}}",
                                            "materials/Panel.json", error);
        ASSERT_TRUE(m) << error;
        auto* o = engine::SceneObject::Create("Panel");
        // Centres at x = -1.5, -0.5, 0.5 and 1.5; a width scale of 0.9 on a spacing of 1 keeps
        // neighbours apart.
        o->GetTransform().SetPosition({-1.5f + i * 1.0f, 1.0f, 0});
        o->GetTransform().SetLocalScale({0.9f, 0.9f, 0.1f});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->primitive = engine::PrimitiveMesh::Box;
        r->SetSharedMaterial(m);
        // Kept so the first panel's material can be recoloured after it has been drawn.
        materials.push_back(m);
    }
    camera_->GetTransform().SetPosition({0, 1, -4});
    camera_->GetTransform().LookAt(Vector3{0, 1, 0});
    const platform::Image shot = Shot();
    Keep(shot, "themed_panels");
    // Samples just in front of the panel's near face, on the camera's side. Screen y grows upward
    // while picture rows count down from the top, hence the flip: y = 0 is row HEIGHT - 1.
    auto centre = [&](int i, int c) {
        const Vector3 p = camera_->WorldToScreenPoint({-1.5f + i * 1.0f, 1.0f, -0.06f});
        return shot.At(static_cast<int>(p.x), HEIGHT - 1 - static_cast<int>(p.y), c);
    };
    // The same sample moved 0.43 sideways, just short of the panel's half width of 0.45.
    auto edge = [&](int i, int c) {
        const Vector3 p = camera_->WorldToScreenPoint({-1.5f + i * 1.0f + 0.43f, 1.0f, -0.06f});
        return shot.At(static_cast<int>(p.x), HEIGHT - 1 - static_cast<int>(p.y), c);
    };
    EXPECT_GT(centre(1, 0), centre(1, 1) + 40) << "a red base colour";
    EXPECT_GT(centre(2, 2), centre(2, 0) + 20) << "full dirt turns the panel the dirt colour";
    EXPECT_GT(edge(3, 1), edge(3, 0) + 20) << "edge wear shows the detail colour at the edge";
    EXPECT_NEAR(centre(3, 1), centre(0, 1), 12) << "but not in the middle";
    // A theme change shows on the next frame.
    materials[0]->SetColor("_BaseColor", Color(0.1f, 0.1f, 0.8f));
    // centre() reads the earlier picture, so the new one is sampled by hand at the same point.
    const platform::Image after = Shot();
    const Vector3 p = camera_->WorldToScreenPoint({-1.5f, 1.0f, -0.06f});
    // Blue goes from 192/255, about 0.75, to 0.8 and need only hold its level. Red falls from 0.75
    // to 0.1, so the next check is the one that proves the change.
    EXPECT_GT(after.At(static_cast<int>(p.x), HEIGHT - 1 - static_cast<int>(p.y), 2), centre(0, 2) - 5);
    EXPECT_LT(after.At(static_cast<int>(p.x), HEIGHT - 1 - static_cast<int>(p.y), 0), centre(0, 0) - 40);
}

TEST_F(ModelRenderTest, AdditiveParticlesGlowWhereTheyAre) {
    engine::SceneObject* fx = Place(R"({"name": "Sparks", "position": [0, 1, 0], "components": [{"type": "ParticleEmitter", "playOnWake": false,
        "maxParticles": 40, "speed": [0, 0], "lifetime": [5, 5], "radius": 0.3, "startSize": 0.5, "endSize": 0.5,
        "startColor": [1, 0.6, 0.1, 1], "endColor": [1, 0.6, 0.1, 1]}]})");
    const platform::Image dark = Shot();
    EXPECT_EQ(Info().particles, 0);
    // Fills the emitter to its maxParticles. With zero speed and a five second lifetime, the
    // particles are still in place when the picture is taken.
    fx->GetComponent<engine::ParticleEmitter>()->Emit(40);
    const platform::Image lit = Shot();
    Keep(lit, "particles");
    EXPECT_EQ(Info().particles, 40);
    const Vector3 c = camera_->WorldToScreenPoint({0, 1, 0});
    const int x = static_cast<int>(c.x), y = HEIGHT - 1 - static_cast<int>(c.y);
    // Compared with the same pixel before the burst, since additive blending can only brighten
    // what is under it.
    EXPECT_GT(lit.At(x, y, 0), dark.At(x, y, 0) + 60);
    EXPECT_GT(lit.At(x, y, 0), lit.At(x, y, 2));
}

TEST_F(ModelRenderTest, TheAmbientIsGatheredWhenAskedAndOnlyThen) {
    // Held by reference so that gathers and the colours show their new values after each Shot().
    const auto& env = Backend().GetRenderer().Scene().Environment();
    Shot();
    // A baseline taken after one frame, so gathers made while starting up don't count.
    const uint64_t first = env.gathers;
    Shot();
    Shot();
    EXPECT_EQ(env.gathers, first) << "no request, no gather";
    engine::EnvironmentLighting::UpdateEnvironment();
    Shot();
    EXPECT_EQ(env.gathers, first + 1);
    auto* probe = engine::SceneObject::Create("Probe")->AddComponent<engine::ReflectionProbe>();
    probe->refreshMode = engine::ProbeRefresh::ViaScripting;
    Shot();
    EXPECT_EQ(env.gathers, first + 1) << "a scripted probe waits to be asked";
    probe->RenderProbe();
    Shot();
    Shot();
    // Two frames but one more gather: the first serves the request and the second has none to
    // serve.
    EXPECT_EQ(env.gathers, first + 2);
    probe->refreshMode = engine::ProbeRefresh::EveryFrame;
    Shot();
    Shot();
    // Two frames in EveryFrame mode add two gathers.
    EXPECT_EQ(env.gathers, first + 4);
    // Sky ambient: the sky's colours by direction.
    probe->refreshMode = engine::ProbeRefresh::ViaScripting;
    engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Sky);
    engine::RenderSettings::SetSkyColors(Color(0, 0, 1), Color(1, 0, 0), Color(0, 1, 0));
    engine::EnvironmentLighting::UpdateEnvironment();
    Shot();
    EXPECT_NEAR(env.top.z, 1.0f, 1e-4f);
    EXPECT_NEAR(env.horizon.x, 1.0f, 1e-4f);
}

TEST_F(ModelRenderTest, AProbeCapturesItsSurroundingsForTheShinySurfacesInItsBox) {
    // A mirror ball in a red room: the sky ambient is grey, the probe sees red walls.
    std::string error;
    // The camera stands inside this box, so its walls must also draw from their inner side.
    auto room = engine::Material::FromText(R"({"colors": {"_Color": "#D01010"}, "keywords": ["_DOUBLESIDED_ON"]})", "materials/Room.json", error);
    auto chrome = engine::Material::FromText(R"({"colors": {"_Color": "#FFFFFF"}, "floats": {"_Metallic": 1, "_Glossiness": 1}})", "materials/Chrome.json", error);
    ASSERT_TRUE(room && chrome) << error;
    auto* walls = engine::SceneObject::Create("Room");
    walls->GetTransform().SetLocalScale({12, 12, 12});
    auto* wr = walls->AddComponent<engine::MeshRenderer>();
    wr->primitive = engine::PrimitiveMesh::Box;
    wr->SetSharedMaterial(room);
    auto* ball = engine::SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    ball->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto* br = ball->AddComponent<engine::MeshRenderer>();
    br->primitive = engine::PrimitiveMesh::Sphere;
    br->SetSharedMaterial(chrome);
    engine::RenderSettings::SetAmbientLight(Color(0.5f, 0.5f, 0.5f));
    auto ballCentre = [&](const platform::Image& shot, int c) {
        // The ball's radius is 0.75, so this point lies just behind the surface nearest the
        // camera.
        const Vector3 p = camera_->WorldToScreenPoint({0, 1, -0.74f});
        return shot.At(static_cast<int>(p.x), HEIGHT - 1 - static_cast<int>(p.y), c);
    };
    const platform::Image bare = Shot();
    EXPECT_NEAR(ballCentre(bare, 0), ballCentre(bare, 1), 25) << "no probe: the ball shows the grey ambient";

    auto* probeObj = engine::SceneObject::Create("Probe");
    probeObj->GetTransform().SetPosition({0, 1, 0});
    auto* probe = probeObj->AddComponent<engine::ReflectionProbe>();
    // Centred on the ball, the box reaches 2 units each way: it holds the ball, while the walls 6
    // units from the origin stay outside and are only seen by the capture.
    probe->size = {4, 4, 4};
    probe->resolution = 32;
    Shot();  // the capture
    // Counts the captures of this one frame, unlike env.gathers, which keeps adding up.
    EXPECT_EQ(Info().probeCaptures, 1);
    const platform::Image probed = Shot();
    Keep(probed, "probe");
    EXPECT_EQ(Info().probeCaptures, 0) << "captured once when it came, then only when asked";
    EXPECT_GT(ballCentre(probed, 0), ballCentre(probed, 1) + 40) << "the ball shows the red room";
    probe->RenderProbe();
    Shot();
    EXPECT_EQ(Info().probeCaptures, 1);
}

// A shipped level as the player first sees it.
class LevelRenderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        game::RegisterTypes();
        // The process id keeps test processes running at the same time out of each other's data.
        data_ = std::filesystem::temp_directory_path() / ("ib-level-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_);
        engine::EngineOptions options;
        options.contentDir = CONTENT;
        options.dataDir = data_;
        options.firstScene = "Level1";
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        game::GameOptions run;
        run.language = "English";
        // Set before Engine::Start, which is given Level1 as its first scene, so the language is
        // already chosen by then.
        game::SetGameOptions(run);
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
    }
    void TearDown() override {
        // Shut down first, so the engine is finished with its data directory before that is
        // deleted.
        engine::Engine::Shutdown();
        game::SetGameOptions({});
        engine::RenderPipeline::Reset();
        engine::RenderSettings::Reset();
        std::error_code ec;
        // The error_code form doesn't throw, so a leftover directory can't break the teardown.
        std::filesystem::remove_all(data_, ec);
        WindowTest::TearDown();
    }
    std::filesystem::path data_;
};

TEST_F(LevelRenderTest, ALevelShowsTheSkyTexturedSurfacesAndTheModels) {
    Drain(30);
    const platform::Image shot = Shot();
    Keep(shot, "level1");
    const platform::SceneFrameInfo& info = Backend().GetRenderer().Scene().LastFrame();
    EXPECT_TRUE(info.sky);
    EXPECT_GE(info.skinned, 1) << "the player's model at least";
    EXPECT_GT(Colours(shot), 50u) << "not one flat colour";
    // Sky above, ground below: the top rows and the bottom rows are not alike.
    long top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
    for (int x = 0; x < WIDTH; ++x)
        for (int c = 0; c < 3; ++c) {
            top[c] += shot.At(x, 40, c);
            bottom[c] += shot.At(x, HEIGHT - 10, c);
        }
    // Each sum covers WIDTH pixels, so the rows' average colours must differ by more than 30
    // levels over the three channels together, for example 11 in each.
    EXPECT_GT(std::abs(top[0] - bottom[0]) + std::abs(top[1] - bottom[1]) + std::abs(top[2] - bottom[2]), 30L * WIDTH);
}

}  // namespace
}  // namespace platformtest
