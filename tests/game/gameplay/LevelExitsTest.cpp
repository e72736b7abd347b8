/*
 * Checks the ways out of a level: portals in the hub, end volumes and kill volumes. Scenes are put
 * together as JSON text from small builders, started, and then a walker is pushed five units
 * forward into the trigger in front of it. The outcome is read from the visible panel, the active
 * scene, the level loader or the quest manager. The game manager's current level must be set
 * before the scene loads, since it decides which portal opens and where an exit leads.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameFixture.h"
#include "game/gameplay/LevelEndVolume.h"
#include "game/gameplay/LevelPortal.h"
#include "game/gameplay/PortalsManager.h"
#include "game/gameplay/QuestManager.h"
#include "packages/character/CharacterHealth.h"

using namespace game;

namespace {

// A trigger volume 2 units wide at (x, 0, 5) carrying `component`, and a walker at (x, 0, 0).
std::string Volume(const std::string& name, float x, const std::string& component, bool active = true) {
    const std::string at = "[" + std::to_string(x) + ", 0, 5]";
    // The returned text closes the component list but not the object itself, so a caller can
    // append children. Whoever uses it must add the final brace.
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "position": )" + at +
           R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 2]}, )" + component + "]";
}
// Returns a complete object. Text in `extra` goes inside the component list and so has to begin
// with a comma.
std::string Walker(const std::string& name, float x, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
        {"type": "CharacterMover", "center": [0, 0.9, 0]})" + extra + "]}";
}
// Leaves both the object list and the outer object open: a scene built on it adds its own objects,
// each after a comma, and ends with "]}".
const std::string SCENE_START = R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"})";

class LevelExitsTest : public gametest::GameTest {
protected:
    // Walks `walker` 5 units forward, into the volume in front of it.
    void WalkIn(const std::string& walker) {
        // Ten steps of 0.5 bring the walker from z 0 to z 5, the middle of a volume that spans z 4
        // to 6. A frame follows each step so the trigger is noticed on the way, and the walker is
        // looked up anew each time because that frame may have unloaded it.
        for (int i = 0; i < 10; ++i) {
            engine::SceneObject* o = Find(walker);
            if (!o) return;  // its scene is gone
            o->GetComponent<engine::CharacterMover>()->Move(engine::Vector3(0, 0, 0.5f));
            Frame();
        }
    }
    // From the main menu to `scene` with `current` as the game manager's current level.
    void EnterWithLevel(const std::string& scene, int current) {
        Start("MainMenu");
        // The level is raised while the main menu is up, so the objects of the next scene already
        // find the right number when they start.
        for (int i = 0; i < current; ++i) Gm().IncreamentCurrentLevel();
        engine::Scenes::Load(scene);
        Frame();
    }
};

TEST_F(LevelExitsTest, OnlyTheFirstPortalOfTheCurrentLevelOpensAndInactivePortalsAreStillHandled) {
    // Portal 4 shares level 2 with portal 2; portal 3 is inactive as saved. Every portal is saved open.
    std::string portals = R"({"name": "Portals", "components": [{"type": "PortalsManager"}], "children": [)";
    // Indexed by portal, giving the level number of each: P2 and P4 both carry 2.
    const int numbers[] = {0, 1, 2, 3, 2};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "P" + std::to_string(i);
        portals += (i ? ", " : "") + Volume(name, 3.0f * i,
                                            R"({"type": "LevelPortal", "_portalGo": "Portals/)" + name + R"(/Go", "_portalCollider": "Portals/)" + name +
                                                R"(", "_levelNumber": )" + std::to_string(numbers[i]) + "}",
                                            i != 3) +
                   R"(, "children": [{"name": "Go"}]})";
    }
    Scene("HUB", SCENE_START + ", " + portals + "]}]}");
    Build();
    struct Case {
        int current;
        // An index into the portals, not a level number. With current level 2, P2 is expected open
        // and P4 shut although both match; level 5 matches no portal.
        int open;  // -1: none
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{5, -1}}) {
        Restart();
        EnterWithLevel("HUB", c.current);
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject* portal = Find("Portals/P" + std::to_string(i));
            // Every portal is checked in each case, so one left open from its saved state fails as
            // surely as one that stays shut. For level 3 this covers P3, which is saved inactive.
            EXPECT_EQ(Find("Portals/P" + std::to_string(i) + "/Go")->ActiveSelf(), i == c.open) << "level " << c.current << ", portal " << i;
            EXPECT_EQ(portal->GetComponent<engine::BoxCollider>()->Enabled(), i == c.open) << "level " << c.current << ", portal " << i;
        }
    }
    // The manager's list includes the inactive portal as well.
    EXPECT_EQ(Find("Portals")->GetComponent<PortalsManager>()->Portals().size(), 5u);
}

TEST_F(LevelExitsTest, EnteringTheOpenPortalFadesForFourSecondsThenLoadsItsLevel) {
    std::string portals = R"({"name": "Portals", "components": [{"type": "PortalsManager"}], "children": [)";
    for (int i = 0; i < 2; ++i) {
        const std::string name = "P" + std::to_string(i);
        // The volumes are 2 wide and their centres 3 apart, so walker A at x 0 and walker B at x 3
        // each meet just the portal straight ahead.
        portals += (i ? ", " : "") +
                   Volume(name, 3.0f * i, R"({"type": "LevelPortal", "_portalCollider": "Portals/)" + name + R"(", "_levelNumber": )" + std::to_string(i) + "}") + "}";
    }
    Scene("HUB", SCENE_START + ", " + portals + "]}, " + Walker("A", 0.0f) + ", " + Walker("B", 3.0f) + "]}");
    EnterWithLevel("HUB", 1);
    WalkIn("A");  // into the closed portal of level 0
    // Waits longer than the four-second fade, so a load started by the closed portal would have
    // begun by now.
    Seconds(5);
    EXPECT_FALSE(LevelLoader::Instance()->IsLoading());
    EXPECT_FALSE(Find("UI/Fade")->ActiveSelf());  // the opening fade is long over, no fade to black began

    WalkIn("B");
    // Read after the whole walk, a few frames later than the first touch, since the volume begins
    // at z 4. The tolerance of 0.2 below takes up that difference.
    const double entered = engine::Time::GameTime();
    EXPECT_TRUE(Find("UI/Fade")->ActiveSelf());
    ASSERT_TRUE(RunUntil([] { return LevelLoader::Instance()->IsLoading(); }, 6.0));
    EXPECT_NEAR(engine::Time::GameTime() - entered, 4.0, 0.2);
    EXPECT_EQ(Gm().CurrentLevel(), 1);
    // Current level 1 leads to "Level2": the number counts from zero while the scene names count
    // from one.
    EXPECT_TRUE(RunUntilScene("Level2"));
}

TEST_F(LevelExitsTest, EndVolumesGoToTheHubFromTheHeadquartersAndCompleteLevelsElsewhere) {
    // The placeholder is added as a child in the part of the object that Volume leaves open. Its
    // renderer is saved enabled, so finding it disabled later shows that the end volume hid it.
    const std::string level = SCENE_START + ", " +
                              Volume("End", 0, R"({"type": "LevelEndVolume", "_tempMeshRenderer": "End/Placeholder"})") +
                              R"(, "children": [{"name": "Placeholder", "components": [{"type": "MeshRenderer", "primitive": "Box"}]}]}, )" +
                              Walker("Player", 0) + "]}";
    for (const char* scene : {"HQ", "Level1", "Level3"}) Scene(scene, level);
    Build();
    for (const char* scene : {"HQ", "Level1", "Level3"}) {
        Restart();
        // Level3 is entered with current level 2 so that finishing it counts as finishing the last
        // level; the other two scenes start from 0.
        EnterWithLevel(scene, scene == std::string("Level3") ? 2 : 0);
        ASSERT_NE(Find("End/Placeholder"), nullptr) << scene << Errors();
        EXPECT_FALSE(Find("End/Placeholder")->GetComponent<engine::MeshRenderer>()->Enabled()) << scene;
        WalkIn("Player");
        if (scene == std::string("HQ")) {
            EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
            EXPECT_TRUE(RunUntilScene("HUB"));
        } else if (scene == std::string("Level1")) {
            EXPECT_EQ(Shown(), std::vector<std::string>{"Win"});
        } else {
            // The win scene has already replaced the level here, so WalkIn stopped early when its
            // walker could no longer be found.
            EXPECT_EQ(engine::Scenes::ActiveScene().name, "GameWonScene");  // after the last level
        }
    }
}

TEST_F(LevelExitsTest, SwitchedOffEndVolumesVanishBeforeAnyBodyCanReachThem) {
    std::string managers = gametest::MANAGERS;
    // Replacing zero characters inserts the setting in front of the "_gameSetup" key. If the
    // managers' text lacked that key, find would return npos and replace would throw, so the test
    // cannot go on with the setting missing.
    managers.replace(managers.find("\"_gameSetup\""), 0, "\"_enableEndLevelVolumes\": false, ");
    content_.Write("templates/Managers.json", managers);
    // The player stands in the volume as the level starts, and the first frame is a long one.
    Scene("Level1", SCENE_START + ", " + Volume("End", 0, R"({"type": "LevelEndVolume"})") + "}, " +
                        R"({"name": "Player", "position": [0, 0, 5], "components": [{"type": "CharacterMover", "center": [0, 0.9, 0]}]}]})");
    Build();
    std::string error;
    // Loads at once instead of at the next frame, so that the long frame below is the first the
    // level sees. The build index exists only after Build().
    ASSERT_TRUE(engine::Scenes::LoadNow(engine::Scenes::BuildIndexOf("Level1"), error)) << error;
    Frame(1, 1.0 / 20.0);
    Frame(5);
    EXPECT_EQ(Find("End"), nullptr);
    // The HUD rather than the win panel shows that the volume went without registering the player
    // standing in it.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
}

TEST_F(LevelExitsTest, TheKillVolumeKillsWhatPointsAtAHealthAndACountedEnemyIsCured) {
    const std::string robot = R"(, {"type": "CharacterHealth"}, {"type": "CharacterHealthPointer", "_characterHealth": "Robot"})";
    // A pointer with no health assigned: the kill volume has to cope with it.
    const std::string dangling = R"(, {"type": "CharacterHealthPointer"})";
    // Three lanes at x 0, 3 and 6, one walker to each: a robot with health, a crate without a
    // pointer, and one whose pointer leads nowhere.
    Scene("Level1", SCENE_START + ", " + Volume("Hazard", 0, R"({"type": "PlayerKillVolume"})") + "}, " +
                        Volume("Hazard2", 3, R"({"type": "PlayerKillVolume"})") + "}, " + Volume("Hazard3", 6, R"({"type": "PlayerKillVolume"})") + "}, " +
                        Walker("Robot", 0, robot) + ", " + Walker("Crate", 3) + ", " + Walker("Loose", 6, dangling) + "]}");
    Start("Level1");
    // Just the robot carries a health, so neither the crate nor the loose walker adds to the
    // count.
    ASSERT_EQ(QuestManager::Instance()->InitialCount(), 1);
    // The harmless walkers go first, because the robot's death completes the level and brings up
    // the win panel.
    WalkIn("Crate");
    WalkIn("Loose");
    EXPECT_EQ(QuestManager::Instance()->Cured(), 0);
    WalkIn("Robot");
    EXPECT_FALSE(Find("Robot")->GetComponent<character::CharacterHealth>()->IsAlive());
    EXPECT_EQ(QuestManager::Instance()->Cured(), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Win"});  // it was the only one
}

}  // namespace
