/*
 * Tests how the quest manager counts the characters of a scene and reports their cures. Small
 * levels are generated with a chosen number of robots, deaths are caused directly through the
 * health component, and the manager's counters, its two events and the robots' markers are then
 * read. A cure is a counted character's death; one player is left out of the count. Counting
 * starts over with each scene load, so listeners are attached after the scene has started.
 */
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/gameplay/PlayerCharacter.h"
#include "game/gameplay/QuestManager.h"
#include "game/gameplay/Robot.h"
#include "packages/character/CharacterHealth.h"

using namespace game;

namespace {

// Both events write into one list, so a test can check their order relative to each other as well
// as how often each came.
class QuestListener : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    void Cured(int curedSoFar) { heard.push_back(std::to_string(curedSoFar)); }
    void AllCured() { heard.push_back("all"); }
};

// The marker is saved inactive, so a marker that shows has been switched on by the game.
constexpr const char* ROBOT = R"({"root": {"name": "Robot", "tag": "Enemy", "components": [{"type": "CharacterHealth"},
    {"type": "Robot", "_target": "Robot/Marker"}, {"type": "CharacterHealthPointer", "_characterHealth": "Robot"}],
    "children": [{"name": "Marker", "active": false}]}})";

// A level with the player (tagged and with health unless told otherwise) and `robots` robots "R0", "R1", ...
std::string Level(int robots, const std::string& extra = R"({"name": "Player", "tag": "Player", "components": [{"type": "CharacterHealth"}, {"type": "PlayerCharacter"}]})") {
    std::string objects = R"({"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"})";
    // With an empty `extra` the comma has to be left out too, or the scene would not be valid
    // JSON. That is how a level without a player is made.
    if (!extra.empty()) objects += ", " + extra;
    for (int i = 0; i < robots; ++i) objects += R"(, {"template": "templates/Robot.json", "name": "R)" + std::to_string(i) + "\"}";
    return "{\"objects\": [" + objects + "]}";
}

class QuestManagerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The robot template must exist before a scene that names it is started.
        content_.Write("templates/Robot.json", ROBOT);
    }
    static QuestManager& Quests() { return *QuestManager::Instance(); }
    static void Kill(const std::string& name) { Find(name)->GetComponent<character::CharacterHealth>()->Kill(); }
    // Call it after the scene has started: it needs the manager's instance, and cures from before
    // the call are not in the list.
    QuestListener* Listen() {
        auto* l = engine::SceneObject::Create("Listener")->AddComponent<QuestListener>();
        Quests().OnEnemyCuredEvent().AddListener(l, &QuestListener::Cured);
        Quests().OnAllCuredEvent().AddListener(l, &QuestListener::AllCured);
        return l;
    }
};

TEST_F(QuestManagerTest, EveryCharacterButOnePlayerCountsAndEachSceneLoadCountsAfresh) {
    const std::string player = R"({"name": "Player", "tag": "Player", "components": [{"type": "CharacterHealth"}]})";
    const std::string playerWithoutHealth = R"({"name": "Player", "tag": "Player"})";
    struct Case {
        const char* scene;
        std::string content;
        int count;
    };
    // Level3 gives 2 from one robot and a second player, since one player alone is exempt. In the
    // HUB the player has no health, so nothing is subtracted and both robots count; in HQ there is
    // no player and again both count.
    const Case cases[] = {{"Level1", Level(0, player), 0},
                          {"Level2", Level(3, player), 3},
                          {"Level3", Level(1, player + ", " + R"({"name": "Second", "tag": "Player", "components": [{"type": "CharacterHealth"}]})"), 2},
                          {"HUB", Level(2, playerWithoutHealth), 2},
                          {"HQ", Level(2, ""), 2}};
    for (const Case& c : cases) Scene(c.scene, c.content);
    Start("MainMenu");
    for (const Case& c : cases) {
        engine::Scenes::Load(c.scene);
        Frame();
        EXPECT_EQ(Quests().InitialCount(), c.count) << c.scene;
        EXPECT_EQ(Quests().Cured(), 0) << c.scene;
        // The cure leaves the counter at 1, so the check for 0 after the next load would catch a
        // count carried over.
        if (c.count > 0) Kill("R0");  // left half done: the next load starts over
        EXPECT_EQ(Quests().Cured(), c.count > 0 ? 1 : 0) << c.scene;
    }
}

TEST_F(QuestManagerTest, ThePlayersDeathIsNoCure) {
    Scene("Level1", Level(0));
    Start("Level1");
    QuestListener* l = Listen();
    Kill("Player");
    EXPECT_EQ(Quests().Cured(), 0);
    EXPECT_TRUE(l->heard.empty());
}

TEST_F(QuestManagerTest, CuresCountUpAndAllCuredComesOnceRightAfterTheLast) {
    Scene("Level1", Level(3));
    Start("Level1");
    QuestListener* l = Listen();
    Kill("R2");
    Kill("R0");
    Kill("R0");  // a death is reported once
    Kill("R1");
    auto* health = Find("R1")->GetComponent<character::CharacterHealth>();
    // Revived and killed again, R1 dies a second time, yet the expected list still ends with a
    // single "all" and the total stays 3.
    health->Respawn();
    health->Kill();
    EXPECT_EQ(l->heard, (std::vector<std::string>{"1", "2", "3", "all"}));
    EXPECT_EQ(Quests().Cured(), 3);
}

TEST_F(QuestManagerTest, CountingTheSameSceneAgainCountsEachDeathOnce) {
    Scene("Level1", Level(2));
    Start("Level1");
    // The scene was already counted when it loaded. If this second count left two subscriptions on
    // a robot, its one death would be heard twice.
    Quests().Reset();
    QuestListener* l = Listen();
    Kill("R0");
    Kill("R1");
    EXPECT_EQ(l->heard, (std::vector<std::string>{"1", "2", "all"}));
}

TEST_F(QuestManagerTest, MarkersShowForTheLiveRobotsOnceFourOrFewerAreLeft) {
    // Ten robots cross the limit on the way: the sixth cure leaves 4 and the markers appear. Three
    // are under it from the outset, but their markers still wait for the first cure.
    for (int robots : {10, 3}) {
        Restart();
        // Level1 is rewritten with another number of robots, so it has to be built again instead
        // of reusing the earlier build.
        built_ = false;
        Scene("Level1", Level(robots));
        Start("Level1");
        auto marker = [](int i) { return Find("R" + std::to_string(i) + "/Marker")->ActiveSelf(); };
        for (int i = 0; i < robots; ++i) EXPECT_FALSE(marker(i)) << robots << " robots, at start";
        for (int killed = 1; killed <= robots; ++killed) {
            Kill("R" + std::to_string(killed - 1));
            // Taken after the cure: with 10 robots, 5 killed leaves 5 and gives false, while 6
            // killed leaves 4 and gives true.
            const bool few = robots - killed <= 4;
            // Robots are killed in index order, so those below `killed` are cured and must have
            // their markers off even when few are left.
            for (int i = 0; i < robots; ++i)
                EXPECT_EQ(marker(i), i >= killed && few) << robots << " robots, " << killed << " cured, marker of R" << i;
            EXPECT_EQ(Find("R" + std::to_string(killed - 1))->GetComponent<Robot>()->IsRobotDisabled(), true);
        }
    }
}

TEST_F(QuestManagerTest, ThePlayerCharacterIsFoundAgainInEachScene) {
    Scene("Level1", Level(0));
    Scene("Level2", Level(0));
    Start("Level1");
    // This pointer belongs to Level1 and is not used after the next load; the instance is asked
    // for again instead.
    PlayerCharacter* first = PlayerCharacter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->Object(), Find("Player"));
    engine::Scenes::Load("Level2");
    Frame();
    ASSERT_NE(PlayerCharacter::Instance(), nullptr);
    EXPECT_EQ(&PlayerCharacter::Instance()->Object(), Find("Player"));
}

}  // namespace
