/*
 * Checks the quest line on the HUD: a running count of cures in a level, a fixed instruction in
 * the headquarters and the hub. Cures and the quest event are caused directly, and the tests then
 * read the displayed text or the separate pieces it is made of. The line is also followed through
 * changes of language and through scene changes, where its subscriptions must come and go with the
 * scene. In the headquarters the story has to be ended before the line is read.
 */
#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/StoryPanel.h"
#include "game/gameplay/HeadquartersFixture.h"
#include "game/gameplay/QuestManager.h"
#include "game/gameplay/QuestPanel.h"
#include "packages/character/CharacterHealth.h"
#include "packages/localization/RtlFixer.h"

using namespace game;
using localization::LocalizationManager;

namespace {

class QuestPanelTest : public hqtest::HeadquartersTest {
protected:
    // Relies on the robots being named "R0", "R1" and so on, and must be used once per robot,
    // since a second death adds nothing to the count.
    static void Cure(int robot) { Find("R" + std::to_string(robot))->GetComponent<character::CharacterHealth>()->Kill(); }
    // The headquarters' HUD comes up once the story is over.
    static void EndStory() {
        Find("UI/Story")->GetComponent<StoryPanel>()->SkipSplash();
    }
    static size_t HqQuestListeners() { return EventManager::EventDictionary()[Events::HqQuestAccepted].ListenerCount(); }
};

TEST_F(QuestPanelTest, TheCountLineFollowsEveryCureWhileTheTotalStaysTheInitialCount) {
    // Twelve robots take the count from one digit to two, and the total has two digits throughout.
    Scene("Level1", hqtest::PlainScene(12));
    Start("Level1");
    Frame();
    EXPECT_EQ(Piece(QuestPanel::CURED_INPUT), "0");
    EXPECT_EQ(Piece(QuestPanel::INITIAL_COUNT_INPUT), "12");
    EXPECT_EQ(LineText(), "Robots cured : 0 / 12 ");
    for (int cured = 1; cured <= 12; ++cured) {
        Cure(cured - 1);
        // No frame runs between the cure and this check, so the line has to be updated while the
        // death is being reported.
        EXPECT_EQ(Piece(QuestPanel::CURED_INPUT), std::to_string(cured));
        EXPECT_EQ(Piece(QuestPanel::INITIAL_COUNT_INPUT), "12");
        EXPECT_EQ(LineText(), "Robots cured : " + std::to_string(cured) + " / 12 ");
    }
}

TEST_F(QuestPanelTest, TheCountsShowInArabicIndicDigitsInArabic) {
    Scene("Level1", hqtest::PlainScene(12));
    Start("Level1");
    Frame();
    for (int i = 0; i < 3; ++i) Cure(i);
    // Switching after three cures tests that numbers already on display are converted; the cure
    // further down tests a number that arrives while Arabic is active.
    LocalizationManager::SetCurrentLanguage("Arabic");
    const auto& pieces = Line()->Inputs();
    EXPECT_EQ(pieces[QuestPanel::CURED_INPUT].translatedContent, "\u0663");
    // The digits one and two, in the same order as in "12".
    EXPECT_EQ(pieces[QuestPanel::INITIAL_COUNT_INPUT].translatedContent, "\u0661\u0662");
    Cure(3);
    EXPECT_EQ(pieces[QuestPanel::CURED_INPUT].translatedContent, "\u0664");
    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_EQ(LineText(), "Robots cured : 4 / 12 ");
}

TEST_F(QuestPanelTest, TheHeadquartersAndTheHubShowTheirTermAndNeverHearACure) {
    struct Case {
        const char* scene;
        std::string content;
        const char* shown;
    };
    const Case cases[] = {{"HQ", hqtest::Headquarters(2), "<color=#FFFFFF>Talk to the commander</color> "},
                          {"HUB", hqtest::PlainScene(2), "<color=#FFFFFF>Enter the open portal</color> "}};
    for (const Case& c : cases) Scene(c.scene, c.content);
    Build();
    for (const Case& c : cases) {
        RestartWithTerms();
        Start(c.scene);
        // The hub has no story to end, so this step is for the headquarters alone.
        if (c.scene == std::string("HQ")) EndStory();
        Frame(2);
        EXPECT_EQ(LineText(), c.shown) << c.scene;
        EXPECT_EQ(QuestManager::Instance()->InitialCount(), 2) << c.scene;
        // The manager has counted two robots here as well, but the panel has not subscribed, so
        // the two cures below must leave its text as it was.
        EXPECT_EQ(QuestManager::Instance()->OnEnemyCuredEvent().ListenerCount(), 0u) << c.scene;
        Cure(0);
        Cure(1);
        Frame();
        EXPECT_EQ(LineText(), c.shown) << c.scene;
        // The instruction is a single piece, whereas the counting line has separate pieces for the
        // cures and the total.
        EXPECT_EQ(Line()->Inputs().size(), 1u) << c.scene;
    }
}

TEST_F(QuestPanelTest, AcceptingMovesTheLineOnWithoutABlankFrameAndAcceptingAgainChangesNothing) {
    Scene("HQ", hqtest::Headquarters());
    Start("HQ");
    EndStory();
    Frame(2);
    const std::string first = "<color=#FFFFFF>Talk to the commander</color> ";
    const std::string second = "<color=#FFFFFF>Board the hovercraft</color> ";
    ASSERT_EQ(LineText(), first);
    for (int accepted = 1; accepted <= 2; ++accepted) {
        EventManager::Trigger(Events::HqQuestAccepted);
        // The new line draws from its first frame; until then the old words stay up.
        EXPECT_EQ(LineText(), accepted == 1 ? first : second);
        Frame();
        EXPECT_EQ(LineText(), second) << accepted;
        // Exactly one localizer may remain on the line; a leftover from the previous quest would
        // make it two. The panel must also refer to the one that remains.
        EXPECT_EQ(Find("UI/Hud/Quest/Line")->GetComponents<CustomLocalizer>().size(), 1u) << accepted;
        EXPECT_EQ(Find("UI/Hud/Quest")->GetComponent<QuestPanel>()->QuestDataCustomLocalizer(), Line());
    }
}

TEST_F(QuestPanelTest, AChangeOfLanguageInTheHeadquartersTranslatesTheQuestAgain) {
    Scene("HQ", hqtest::Headquarters());
    Start("HQ");
    EndStory();
    Frame(2);
    LocalizationManager::SetCurrentLanguage("Arabic");
    // The expected text goes through the same right-to-left fixer, because the displayed string is
    // the fixed form and not the plain sentence.
    EXPECT_EQ(Line()->Inputs()[0].translatedContent, localization::RTLFixer::Fix("تحدث إلى القائد", false, true));
    EXPECT_TRUE(Find("UI/Hud/Quest/Line")->GetComponent<richtext::RichText>()->isRightToLeftText);
    // Accepted while Arabic is active, so the new quest must be translated into the current
    // language and not into the one the scene started with.
    EventManager::Trigger(Events::HqQuestAccepted);
    Frame();
    EXPECT_EQ(Line()->Inputs()[0].translatedContent, localization::RTLFixer::Fix("اركب الحوامة", false, true));
    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_EQ(LineText(), "<color=#FFFFFF>Board the hovercraft</color> ");
    // The direction flag has to be reset along with the words, or English would be laid out from
    // right to left.
    EXPECT_FALSE(Find("UI/Hud/Quest/Line")->GetComponent<richtext::RichText>()->isRightToLeftText);
}

TEST_F(QuestPanelTest, TheLineAndTheHeadquartersObjectsStopListeningWhenTheirSceneGoes) {
    Scene("HQ", hqtest::Headquarters());
    Scene("Level1", hqtest::PlainScene(3));
    Start("MainMenu");
    // Measured in the main menu, so listeners that exist outside the headquarters do not affect
    // the comparison.
    const size_t before = HqQuestListeners();
    engine::Scenes::Load("HQ");
    Frame();
    EndStory();
    Frame(2);
    EXPECT_EQ(HqQuestListeners(), before + 3);  // the line, the boarding volume, the markers
    engine::Scenes::Load("Level1");
    Frame(2);
    EXPECT_EQ(HqQuestListeners(), before);
    // The counting line of Level1 is the one listener here, and it must be gone again in the hub.
    EXPECT_EQ(QuestManager::Instance()->OnEnemyCuredEvent().ListenerCount(), 1u);
    engine::Scenes::Load("HUB");
    Frame(2);
    EXPECT_EQ(QuestManager::Instance()->OnEnemyCuredEvent().ListenerCount(), 0u);
    // A listener left behind by the unloaded headquarters would be called on a destroyed object
    // here.
    EventManager::Trigger(Events::HqQuestAccepted);  // nobody left to hear it
}

}  // namespace
