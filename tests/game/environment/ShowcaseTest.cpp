/*
 * Builds two small scenes from JSON text, feeds them keys, mouse moves and frames, and reads back
 * what the components did. The first half runs a town with a walker, two cameras and text labels
 * under one SceneControl; the second runs an armour stand with a spawner and an orbiting camera.
 * Input is queued and takes effect when a frame runs, so most checks follow a Frame or Press. The
 * armour half also depends on two static values that outlive a scene, so its fixture puts them
 * back around each test.
 */
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/environment/CharControlSimple.h"
#include "game/environment/EnvironmentFixture.h"
#include "game/environment/OrbitCamera2.h"
#include "game/environment/SpawnArmor.h"
#include "game/environment/TownManager.h"

namespace {

using engine::Key;
using engine::Vector3;

// ---- The town showcase controller ----

constexpr const char* TOWN = R"({"objects": [
  {"name": "Town", "components": [{"type": "TownManager", "Buildings": [{"BuildingTarget": "House"}]}]},
  {"name": "House", "components": [{"type": "BuildingControl", "BuildingName": "House", "TownManagerScript": "Town",
      "Floors": [{"TargetGo": "House/F0", "FloorNum": 0}, {"TargetGo": "House/F1", "FloorNum": 1}]}],
   "children": [{"name": "F0"}, {"name": "F1"},
     {"name": "Stairs", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "BuildingTrigger", "Building": "House", "Dynamic": false, "TargetFloor": 1}]}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Walker", "tag": "GameController", "position": [0, 1, -20], "components": [{"type": "CharacterMover", "center": [0, 0.9, 0]},
     {"type": "CharControlSimple", "Camera": "Handheld", "jumpEffect": "Walker/Dust", "CharacterMesh": "Walker/Body"}],
   "children": [{"name": "Dust", "active": false}, {"name": "Body"}]},
  {"name": "Handheld", "tag": "MainCamera", "position": [0, 3, -26], "components": [{"type": "Camera"}]},
  {"name": "Above", "tag": "MainCamera", "position": [0, 30, -10], "rotation": [70, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.2}]},
  {"name": "Music", "components": [{"type": "AudioSource", "volume": 0.6, "playOnAwake": false}]},
  {"name": "Fx"},
  {"name": "Hud", "children": [
    {"name": "Location", "components": [{"type": "Text"}]}, {"name": "CameraLabel", "components": [{"type": "Text"}]},
    {"name": "Help", "active": false, "components": [{"type": "Text", "text": "help"}]},
    {"name": "Volume", "active": false, "components": [{"type": "Slider"}]},
    {"name": "SunYaw", "active": false, "components": [{"type": "Slider", "minValue": -180, "maxValue": 180}]},
    {"name": "SunPower", "active": false, "components": [{"type": "Slider", "minValue": 0, "maxValue": 3}]}]},
  {"name": "Control", "components": [{"type": "SceneControl", "SunLight": "Sun", "BackgroundMusic": "Music", "Fxs": "Fx", "EnableFx": "G",
     "Town": "Town", "PlayerCharacter": "Walker", "FPSCamera": "Handheld", "TopDownCamera": "Above",
     "DoorKey": "E", "LocationGUI": "Hud/Location", "CameraGUI": "Hud/CameraLabel", "HelpText": "Hud/Help", "VolSlider": "Hud/Volume",
     "SunRotation": "Hud/SunYaw", "SunIntensity": "Hud/SunPower", "myCursor": "textures/arrow.json", "hotSopot": [3, 2])";

class SceneControlTest : public envtest::EnvironmentTest {
protected:
    // TOWN breaks off inside the SceneControl component, so it is not valid JSON until this method
    // has closed it. controlFields is raw JSON for more fields of that component, without a comma
    // at either end. The closing text ends the component, its list, the Control object, the object
    // list and the root, in that order.
    void Start(const std::string& controlFields = "") {
        content_.Write("textures/arrow.json", R"({"width": 8, "height": 8, "color": "#FFFFFF"})");
        // Camera mode is on unless the caller names the field, so that the key does not appear
        // twice in one JSON object.
        const bool cameraMode = controlFields.find("EnableCameraMode") == std::string::npos;
        Build(std::string(TOWN) + (cameraMode ? R"(, "EnableCameraMode": true)" : "") + (controlFields.empty() ? "" : ", " + controlFields) + "}]}]}");
        Frame();
    }
    static const std::string& TextOf(const std::string& path) { return Get<engine::Text>(path).text; }
    // Has to work for hidden objects too: Hud/Help starts inactive, and Find must still return it
    // or this would dereference null.
    static bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
    game::TownManager& Town() { return Get<game::TownManager>("Town"); }
};

// The second press has to be read while the time scale is 0, so the key handling cannot wait for
// scaled time.
TEST_F(SceneControlTest, HelpKeyTwicePausesWithTheHelpShownThenResumesWithItHidden) {
    Start();
    ASSERT_FALSE(Shown("Hud/Help"));
    Press(Key::F1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    for (const char* part : {"Hud/Help", "Hud/Volume", "Hud/SunYaw", "Hud/SunPower"}) EXPECT_TRUE(Shown(part)) << part;
    Press(Key::F1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    for (const char* part : {"Hud/Help", "Hud/Volume", "Hud/SunYaw", "Hud/SunPower"}) EXPECT_FALSE(Shown(part)) << part;
}

TEST_F(SceneControlTest, HelpSlidersDriveTheSunAndTheMusic) {
    Start();
    // Before the first frame the sliders took the sun's and the music's values.
    EXPECT_NEAR(Get<engine::Slider>("Hud/SunPower").Value(), 1.2f, 1e-5f);
    EXPECT_NEAR(Get<engine::Slider>("Hud/Volume").Value(), 0.6f, 1e-5f);
    Get<engine::Slider>("Hud/SunYaw").SetValue(40);
    Get<engine::Slider>("Hud/SunPower").SetValue(2);
    Get<engine::Slider>("Hud/Volume").SetValue(0.25f);
    Frame();
    EXPECT_NEAR(Get<engine::Light>("Sun").intensity, 1.2f, 1e-5f);  // not while the help is hidden
    Press(Key::F1);
    Frame();  // the help shows at the end of the frame that read the key
    // The sun starts at rotation (50, 30, 0). The yaw becomes 30 + 40 = 70 and the pitch stays at
    // 50, so the slider adds to one axis.
    const Vector3 sun = Find("Sun")->GetTransform().EulerAngles();
    EXPECT_NEAR(sun.y, 70.0f, 0.01f);  // its starting yaw + the slider
    EXPECT_NEAR(sun.x, 50.0f, 0.01f);
    EXPECT_NEAR(Get<engine::Light>("Sun").intensity, 2.0f, 1e-5f);
    EXPECT_NEAR(Get<engine::AudioSource>("Music").volume, 0.25f, 1e-5f);
}

TEST_F(SceneControlTest, GivesTheTownThePlayerAndTheKeyAndReadsOutTheLocation) {
    Start();
    EXPECT_EQ(Town().PlayerCollider(), &Get<engine::CharacterMover>("Walker"));
    EXPECT_EQ(Town().DoorKeyCode(), game::KeyCode(Key::E));
    // The walker starts at z = -20, outside the house, so the building name is blank and the label
    // begins with the space before the floor.
    EXPECT_EQ(TextOf("Hud/Location"), " [Floor 0]");
    // The stairs trigger is a box of size 2 centred on (0, 1, 0): x and z run from -1 to 1, y from
    // 0 to 2. This target lies inside it, and entering it selects its TargetFloor, 1.
    Walk("Walker", Vector3(0, 0.2f, 0));
    EXPECT_EQ(TextOf("Hud/Location"), "House [Floor 1]");
}

// Both cameras carry the MainCamera tag, so the tag alone cannot tell them apart. One press has to
// change the label, the town's FPS flag and the active camera together.
TEST_F(SceneControlTest, CameraKeySwitchesBetweenHandheldAndTopDown) {
    Start();
    EXPECT_EQ(TextOf("Hud/CameraLabel"), "Handheld Camera (FPS)");
    EXPECT_TRUE(Town().FPSMode());
    EXPECT_TRUE(Shown("Handheld"));
    EXPECT_FALSE(Shown("Above"));
    Press(Key::F5);
    EXPECT_EQ(TextOf("Hud/CameraLabel"), "Top Down Camera");
    EXPECT_FALSE(Town().FPSMode());
    EXPECT_EQ(engine::Camera::Main(), &Get<engine::Camera>("Above"));
    Press(Key::F5);
    EXPECT_EQ(TextOf("Hud/CameraLabel"), "Handheld Camera (FPS)");
    EXPECT_TRUE(Shown("Handheld"));
}

TEST_F(SceneControlTest, StartsFromAboveInTopDownModeAndKeepsItsCameraWithoutCameraMode) {
    // Naming EnableCameraMode here keeps Start from adding its own true value. With it false, F5
    // leaves the view from above in place.
    Start(R"("TopDownMode": true, "EnableCameraMode": false)");
    EXPECT_EQ(TextOf("Hud/CameraLabel"), "Top Down Camera");
    EXPECT_FALSE(Shown("Handheld"));
    Press(Key::F5);
    EXPECT_EQ(TextOf("Hud/CameraLabel"), "Top Down Camera");
}

TEST_F(SceneControlTest, DecorationEffectsAndCursor) {
    Start();
    EXPECT_TRUE(Town().CheapDecoration());
    Press(Key::F2);
    EXPECT_FALSE(Town().CheapDecoration());
    Press(Key::G);
    EXPECT_FALSE(Shown("Fx"));
    Press(Key::G);
    EXPECT_TRUE(Shown("Fx"));

    EXPECT_EQ(engine::Cursor::ImagePath(), "textures/arrow.json");
    EXPECT_EQ(engine::Cursor::HotSpot(), (engine::InputVector2{3, 2}));
    engine::Destroy(Find("Control"));
    Frame();
    EXPECT_EQ(engine::Cursor::ImagePath(), "");  // the showcase's arrow stays in the showcase
}

// ---- The walking character ----

TEST_F(SceneControlTest, WalkerWalksRunsAndTurnsWithKeysAndCamera) {
    Start();
    engine::Transform& walker = Find("Walker")->GetTransform();
    Frame(30);  // settle on the ground
    const Vector3 start = walker.Position();
    engine::InputDevices::QueueKey(Key::W, true);
    // Sixty frames make one second: 5 units a second for 1 second, then 10 for half a second, give
    // 5 and then 10 units in all. W stays down until it is queued as up.
    Frame(60);
    EXPECT_NEAR(walker.Position().z - start.z, 5.0f, 0.2f);  // WalkSpeed for a second
    engine::InputDevices::QueueKey(Key::LeftShift, true);
    Frame(30);
    EXPECT_NEAR(walker.Position().z - start.z, 10.0f, 0.3f);  // then RunSpeed for half a second
    engine::InputDevices::QueueKey(Key::W, false);
    engine::InputDevices::QueueKey(Key::LeftShift, false);
    Frame();

    engine::InputDevices::QueueKey(Key::D, true);
    Frame(10);
    engine::InputDevices::QueueKey(Key::D, false);
    Frame();
    EXPECT_NEAR(walker.EulerAngles().y, 30.0f, 0.01f);  // 3 degrees a frame

    // Following the camera across north turns the short way: 10 degrees of camera, 30 of walker.
    engine::Transform& camera = Find("Handheld")->GetTransform();
    // The frame at 355 gives the next step a known yaw to start from. From 355 to 5 is 10 degrees
    // across north, and the walker turns three times that. DeltaAngle compares the yaws because
    // the walker's may wrap too.
    camera.SetEulerAngles(Vector3(0, 355, 0));
    Frame();
    const float before = walker.EulerAngles().y;
    camera.SetEulerAngles(Vector3(0, 5, 0));
    Frame();
    EXPECT_NEAR(engine::MathUtil::DeltaAngle(before, walker.EulerAngles().y), 30.0f, 0.01f);

    Press(Key::K);  // stop following
    camera.SetEulerAngles(Vector3(0, 90, 0));
    const float still = walker.EulerAngles().y;
    Frame();
    EXPECT_NEAR(walker.EulerAngles().y, still, 0.01f);
}

TEST_F(SceneControlTest, WalkerJumpsWhileHeldAndHidesItsMeshOnItsKey) {
    Start();
    Frame(30);
    const float ground = Find("Walker")->GetTransform().Position().y;
    // The lift lasts as long as the key is down, so Space is held for all 30 frames. The dust is
    // inactive in TOWN and has to be gone again one frame after the release.
    engine::InputDevices::QueueKey(Key::Space, true);
    Frame(30);
    EXPECT_TRUE(Shown("Walker/Dust"));
    EXPECT_GT(Find("Walker")->GetTransform().Position().y, ground + 1.0f);  // lifted at JumpSpeed less a frame of gravity
    engine::InputDevices::QueueKey(Key::Space, false);
    Frame();
    EXPECT_FALSE(Shown("Walker/Dust"));

    Press(Key::I);
    EXPECT_FALSE(Shown("Walker/Body"));
    EXPECT_TRUE(Get<game::CharControlSimple>("Walker").Invisible());
    Press(Key::I);
    EXPECT_TRUE(Shown("Walker/Body"));
}

// ---- The armour showcase ----

constexpr const char* ARMOUR = R"({"objects": [
  {"name": "Stand", "position": [0, 1, 0]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -6], "components": [{"type": "Camera"}, {"type": "OrbitCamera2", "target": "Stand"}]},
  {"name": "Spawner", "components": [{"type": "SpawnArmor"}]},
  {"name": "Canvas", "children": [
    {"name": "Turntable", "components": [{"type": "Toggle"}]},
    {"name": "AutoReset", "components": [{"type": "Toggle"}]},
    {"name": "Speed", "components": [{"type": "Slider", "minValue": 0, "maxValue": 90}]}]}]})";

class ArmourShowcaseTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // Both values are static and carry over from one scene to the next. They are set before
        // Build because currentName decides which armour is shown first.
        game::GameManager::currentName = "Armor6";
        game::OrbitCamera2::setReset = false;
        for (int i = 1; i <= 6; ++i) {
            const std::string name = "Armor" + std::to_string(i);
            content_.Write("templates/armor/" + name + ".json", R"({"root": {"name": ")" + name + R"(", "children": [{"name": "Plate"}]}})");
        }
        Build(ARMOUR);
        Frame();
    }
    void TearDown() override {
        game::GameManager::currentName = "Armor6";
        game::OrbitCamera2::setReset = false;
        EnvironmentTest::TearDown();
    }
    game::SpawnArmor& Spawner() { return Get<game::SpawnArmor>("Spawner"); }
    game::OrbitCamera2& Orbit() { return Get<game::OrbitCamera2>("Main Camera"); }
    static engine::Transform& Camera() { return Find("Main Camera")->GetTransform(); }
    // Drags with a mouse button from the middle of the screen by (dx, dy) pixels a frame.
    void Drag(int button, float dx, float dy, int frames) {
        float x = 640, y = 360;
        engine::InputDevices::QueueMouseMove(x, y);  // back to the middle before the button goes down
        Frame();
        // Press and release get frames of their own without movement, so the button is down for
        // exactly the moves of the loop. Positions are absolute, hence the running x and y:
        // Drag(1, 30, 0, 10) goes from x = 640 to 940.
        engine::InputDevices::QueueMouseButton(button, true);
        Frame();
        for (int i = 0; i < frames; ++i) {
            x += dx;
            y += dy;
            engine::InputDevices::QueueMouseMove(x, y);
            Frame();
        }
        engine::InputDevices::QueueMouseButton(button, false);
        Frame();
    }
};

TEST_F(ArmourShowcaseTest, ShowsTheCurrentArmourAndSwitchesToAnother) {
    EXPECT_NE(Find("Armor6(Clone)"), nullptr);
    EXPECT_EQ(Spawner().Current(), Find("Armor6(Clone)"));
    Spawner().SelectAlien("Armor2");
    Frame();
    EXPECT_EQ(Find("Armor6(Clone)"), nullptr);
    EXPECT_NE(Find("Armor2(Clone)"), nullptr);
    EXPECT_EQ(Spawner().Current(), Find("Armor2(Clone)"));
    EXPECT_EQ(game::GameManager::currentName, "Armor2");
}

TEST_F(ArmourShowcaseTest, SelectingTheArmourShownDoesNotReloadIt) {
    engine::SceneObject* shown = Find("Armor6(Clone)");
    // The same pointer shows that the armour was not swapped; the same count shows that no second
    // copy was added beside it.
    const size_t objects = engine::World::Get().ObjectCount();
    Spawner().SelectAlien("Armor6");
    Frame();
    EXPECT_EQ(Find("Armor6(Clone)"), shown);
    EXPECT_EQ(engine::World::Get().ObjectCount(), objects);
    EXPECT_FALSE(game::OrbitCamera2::setReset);  // auto reset is off
}

TEST_F(ArmourShowcaseTest, SelectingTheArmourShownWithAutoResetResetsTheCameraAndStopsTheTurntable) {
    Get<engine::Toggle>("Canvas/AutoReset").SetIsOn(true);
    Get<engine::Toggle>("Canvas/Turntable").SetIsOn(true);
    // Panning makes the target offset non-zero; without it the reset below would have nothing to
    // undo.
    Drag(1, 30, 0, 10);
    ASSERT_NE(Orbit().TargetOffset(), Vector3::Zero());
    Spawner().SelectAlien("Armor6");
    // SelectAlien raises the flag at once and the camera takes it down in the next frame, so it
    // has to be read before Frame runs.
    EXPECT_TRUE(game::OrbitCamera2::setReset);
    Frame();
    EXPECT_FALSE(game::OrbitCamera2::setReset);
    EXPECT_EQ(Orbit().TargetOffset(), Vector3::Zero());
    EXPECT_NEAR(Vector3::Distance(Camera().Position(), Vector3(0, 2, -6)), 0.0f, 1e-4f);
    EXPECT_FALSE(Get<engine::Toggle>("Canvas/Turntable").IsOn());
}

TEST_F(ArmourShowcaseTest, UnknownOrUnsafeNamesLeaveTheArmourShown) {
    // Armor9 has no template, and the two names with dots would lead out of the armour folder.
    // Both the object shown and currentName have to stay as they were.
    for (const char* name : {"Armor9", "../scenes/HQ", "armor/../../x", ""}) {
        Spawner().SelectAlien(name);
        Frame();
        EXPECT_NE(Find("Armor6(Clone)"), nullptr) << name;
        EXPECT_EQ(game::GameManager::currentName, "Armor6") << name;
    }
    EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 4u);
}

TEST_F(ArmourShowcaseTest, PanningNeverTakesThePivotBeyondTwentyUnits) {
    const Vector3 startCamera = Camera().Position();
    // Each drag starts from the middle again, so the six add up to 1200 moves in one direction.
    // The offset has to come to rest on the limit of 20.
    for (int i = 0; i < 6; ++i) Drag(1, 3, 1.5f, 200);  // long drags with the right button
    EXPECT_NEAR(Orbit().TargetOffset().Magnitude(), 20.0f, 1e-3f);
    EXPECT_LE(Vector3::Distance(Orbit().Pivot(), Vector3(0, 1, 0)), 20.0f + 1e-3f);
    // The camera moved with the pivot.
    EXPECT_NEAR(Vector3::Distance(Camera().Position() - Orbit().TargetOffset(), startCamera), 0.0f, 1e-3f);
    // This drag goes the other way, back inside the limit. A length below 20 proves that the
    // middle button had an effect, while pushing outwards would have left it at 20.
    Drag(2, -5, 0, 20);  // the middle button pans too
    EXPECT_LT(Orbit().TargetOffset().Magnitude(), 20.0f);

    Press(Key::Space);
    EXPECT_EQ(Orbit().TargetOffset(), Vector3::Zero());
    EXPECT_NEAR(Vector3::Distance(Camera().Position(), startCamera), 0.0f, 1e-4f);
}

TEST_F(ArmourShowcaseTest, OrbitingKeepsTheDistanceAndNeverTipsPastStraightDown) {
    const Vector3 pivot(0, 1, 0);
    // From (0, 2, -6) to the pivot is the square root of 37, about 6.08, and orbiting must not
    // change it.
    const float distance = Vector3::Distance(Camera().Position(), pivot);
    Drag(0, 20, 0, 30);
    EXPECT_NEAR(Vector3::Distance(Camera().Position(), pivot), distance, 1e-3f);
    EXPECT_GT(std::fabs(Camera().Position().x), 1.0f);  // went round
    for (int i = 0; i < 4; ++i) Drag(0, 0, -5, 60);  // dragging down tips the view down, to the limit, and no further
    // Measured from straight up, so 180 would be straight down, where the view is parallel to the
    // up vector and has no yaw. The camera stops POLE_MARGIN degrees short of that, close to its
    // greatest height of 1 + 6.08.
    const float angle = Vector3::Angle(Vector3::Up(), Camera().Forward());
    EXPECT_NEAR(angle, 180.0f - game::OrbitCamera2::POLE_MARGIN, 0.01f);
    EXPECT_GT(Camera().Position().y, 6.0f);  // above the stand, looking down on it
    EXPECT_NEAR(Vector3::Distance(Camera().Position(), pivot), distance, 1e-3f);
}

TEST_F(ArmourShowcaseTest, TurnKeyTurntableAndWheel) {
    EXPECT_EQ(Get<engine::Slider>("Canvas/Speed").Value(), 30.0f);  // set before the first frame
    const Vector3 pivot(0, 1, 0);
    // Bearing of the camera around the pivot, seen from above. It starts at atan2(0, -6) = 180
    // degrees, where atan2 jumps to -180, so a turn of 15 reads as -165. DeltaAngle turns that
    // back into 15.
    auto yaw = [&] {
        const Vector3 d = Camera().Position() - pivot;
        return std::atan2(d.x, d.z) * engine::MathUtil::RAD2DEG;
    };
    const float start = yaw();
    // Holding the key for 60 frames, one second, turns the camera by 15 degrees. The turntable
    // below does 30 in the same time, which is the slider's value in degrees a second.
    engine::InputDevices::QueueKey(Key::T, true);
    Frame(60);
    engine::InputDevices::QueueKey(Key::T, false);
    Frame();
    EXPECT_NEAR(engine::MathUtil::DeltaAngle(start, yaw()), 15.0f, 0.5f);

    const float beforeTurntable = yaw();
    Get<engine::Toggle>("Canvas/Turntable").SetIsOn(true);  // wired to the camera
    Frame(60);
    Get<engine::Toggle>("Canvas/Turntable").SetIsOn(false);
    EXPECT_NEAR(engine::MathUtil::DeltaAngle(beforeTurntable, yaw()), 30.0f, 0.6f);
    EXPECT_GE(LogCount("30"), 60u);  // the turntable writes its speed as it turns

    const float far = Vector3::Distance(Camera().Position(), pivot);
    engine::InputDevices::QueueWheel(2);
    Frame();
    EXPECT_NEAR(Vector3::Distance(Camera().Position(), pivot), far - 2.0f, 0.05f);
}

}  // namespace
