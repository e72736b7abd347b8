/*
 * Plays the headquarters quest from start to finish in a small scene: talk to the commander,
 * accept, board the hovercraft, arrive at the hub. The fixture loads the scene and skips the
 * story, and its helpers then walk the player between the two trigger volumes and press the
 * dialog's accept button in code. Accepting raises an event that opens the boarding collider and
 * swaps the two markers, so the order of walking and accepting decides what each test sees.
 */
#include <gtest/gtest.h>

#include "engine/input/InputDevices.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/StoryPanel.h"
#include "game/gameplay/CloseQuestDialogButton.h"
#include "game/gameplay/HeadquartersFixture.h"
#include "game/gameplay/HoldPlayerInput.h"
#include "packages/character/CharacterInput.h"

using namespace game;

namespace {

class HqQuestTest : public hqtest::HeadquartersTest {
protected:
    // The base SetUp has to run before a scene can be written and started. The story is skipped
    // and two frames run so that each test begins with the HUD showing.
    void SetUp() override {
        HeadquartersTest::SetUp();
        Scene("HQ", hqtest::Headquarters());
        Start("HQ");
        Find("UI/Story")->GetComponent<StoryPanel>()->SkipSplash();
        Frame(2);
    }
    // Calls the button's handler directly, so no pointer click has to be simulated and the effects
    // can be checked on the next statement.
    static void Accept() { Find("UI/Dialog/Accept")->GetComponent<CloseQuestDialogButton>()->CloseQuestDialog(); }
    static bool BoardingOpen() { return Find("Hovercraft/Boarding")->GetComponent<engine::BoxCollider>()->Enabled(); }
    // From the start (0, -10) into the commander's volume (z -6 to -4) and out again; round it to
    // the boarding volume (z 4 to 6).
    void IntoTalkVolume() { WalkTo(0, -5); }
    void OutOfTalkVolume() { WalkTo(0, -8); }
    // Goes round by x = 3, because the straight line along x = 0 from z -8 to z 5 would cross the
    // commander's volume and open the dialog.
    void ToTheHovercraft() {
        WalkTo(3, -8);
        WalkTo(3, 5);
        WalkTo(0, 5);
    }
};

TEST_F(HqQuestTest, TheSceneStartsWithTheQuestOpenTheBoardingShutAndThePlaceholdersHidden) {
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
    EXPECT_FALSE(BoardingOpen());
    EXPECT_TRUE(Find("Commander/POI")->ActiveSelf());
    EXPECT_FALSE(Find("Hovercraft/POI")->ActiveSelf());
    EXPECT_FALSE(Find("Talk")->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(Find("Hovercraft/Boarding")->GetComponent<engine::MeshRenderer>()->Enabled());
}

TEST_F(HqQuestTest, BoardingBeforeTheQuestIsAcceptedDoesNothing) {
    ToTheHovercraft();
    // A second of game time gives a wrongly triggered load the chance to show itself.
    Seconds(1);
    EXPECT_FALSE(LevelLoader::Instance()->IsLoading());
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "HQ");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
}

TEST_F(HqQuestTest, TheDialogCloseAcceptsAndOpensTheWayToTheHub) {
    IntoTalkVolume();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Dialog"});
    // The HUD is back by the time the quest's listeners hear the news.
    std::vector<std::string> shownWhenHeard;
    // Records the visible panels at the moment the event is delivered, which a check after
    // Accept() could not tell apart from a HUD that returns later.
    struct Hearer : engine::Behaviour {
        std::vector<std::string>* into = nullptr;
        void Heard() { *into = HqQuestTest::Shown(); }
    };
    auto* hearer = engine::SceneObject::Create("Hearer")->AddComponent<Hearer>();
    hearer->into = &shownWhenHeard;
    EventManager::StartListening(Events::HqQuestAccepted, hearer, &Hearer::Heard);
    Accept();
    // The hearer stays in the scene and holds a pointer to a local vector, so it must be
    // unsubscribed before the test goes on.
    EventManager::StopListening(Events::HqQuestAccepted, hearer, &Hearer::Heard);
    EXPECT_EQ(shownWhenHeard, std::vector<std::string>{"Hud"});
    EXPECT_TRUE(BoardingOpen());
    EXPECT_FALSE(Find("Commander/POI")->ActiveSelf());
    EXPECT_TRUE(Find("Hovercraft/POI")->ActiveSelf());
    Seconds(1);
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "HQ");  // nothing was inside the opened volume

    OutOfTalkVolume();
    ToTheHovercraft();  // through the level loader's transition
    EXPECT_TRUE(RunUntilScene("HUB"));
}

TEST_F(HqQuestTest, ASecondWalkIntoTheVolumeShowsTheDialogAgainAndAcceptingAgainChangesNothing) {
    IntoTalkVolume();
    Accept();
    Frame(2);
    // The quest line after the first accept is the reference that later accepts must leave
    // unchanged.
    const std::string line = LineText();
    // Counting starts at 2 because the first walk was made above.
    for (int walk = 2; walk <= 3; ++walk) {
        OutOfTalkVolume();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"}) << walk;
        IntoTalkVolume();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Dialog"}) << walk;
        Accept();
        Frame(2);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"}) << walk;
        EXPECT_TRUE(BoardingOpen());
        EXPECT_FALSE(Find("Commander/POI")->ActiveSelf());
        EXPECT_TRUE(Find("Hovercraft/POI")->ActiveSelf());
        EXPECT_EQ(LineText(), line);
    }
}

TEST_F(HqQuestTest, TheCharacterStandsStillWhileTheDialogIsUp) {
    auto* input = Find("Player")->GetComponent<character::CharacterInput>();
    auto* hold = Find("UI/Dialog")->GetComponent<HoldPlayerInput>();
    engine::InputDevices::QueueKey(engine::Key::W, true);
    Frame();
    EXPECT_GT(input->Move().y, 0.5f);
    // Opening the panel directly leaves the player where he is, so the input alone is under test.
    Panels().ShowPanel(Panels::QuestCharacterDialog);
    Frame();
    EXPECT_TRUE(hold->Holding());
    // W is still down here: the zero comes from the hold, and after Accept() the movement returns
    // without a new key press.
    EXPECT_EQ(input->Move().y, 0.0f);
    Accept();
    Frame();
    EXPECT_FALSE(hold->Holding());
    EXPECT_GT(input->Move().y, 0.5f);
    engine::InputDevices::QueueKey(engine::Key::W, false);
    Frame();
}

}  // namespace
