/*
 * Plays the scene called "HQ": panels come first, walking second. While ReadPanels finds the story
 * or the quest dialog up, Play holds the walker still; otherwise it picks a goal afresh from the
 * places in view and walks there. The two share ctx.progress.questAccepted, set once the dialog
 * has gone, which turns the goal from the quest giver to the way out. The timers hold -1 while not
 * running, and Enter puts them back to that.
 */
#include "app/autoplay/HqStage.h"

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/BotInput.h"
#include "app/autoplay/GameView.h"
#include "app/autoplay/MenuDriver.h"
#include "app/autoplay/Walker.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace autoplay {
namespace {

using game::Panels;

// The story ends by itself; a player who has read it and still sees it presses on.
constexpr double STORY_PATIENCE = 12.0;
// Time to read the quest giver's words before closing the dialog.
constexpr double DIALOG_READ_SECONDS = 2.0;
// Inside a volume that should have reacted and has not: wait this long, then step out and in.
constexpr double ARRIVED_PATIENCE = 6.0;

}  // namespace

bool HqStage::Handles(const BotContext&, const std::string& scene) const { return scene == "HQ"; }

void HqStage::Enter(BotContext& ctx) {
    PlayStage::Enter(ctx);
    _storyShownAt = _dialogShownAt = _arrivedAt = -1.0;
    _storyNoted = _storyRead = _dialogOpen = false;
    _status = "waiting for the headquarters";
}

// The story and the quest dialog; true while one of them is up.
bool HqStage::ReadPanels(BotContext& ctx) {
    if (game::Panel* story = ctx.view.Shown(Panels::StoryPanel)) {
        // Set on the first sighting only, so patience counts from then and not from the latest
        // call. Seen first at 30.0, the story is left alone up to and including 42.0 and pressed
        // after that.
        if (_storyShownAt < 0) _storyShownAt = ctx.now;
        if (!_storyNoted) {
            _storyNoted = true;
            ctx.report.Milestone("reading the story");
        }
        _status = "reading the story";
        if (ctx.now - _storyShownAt > STORY_PATIENCE) {
            _status = "pressing past the story, which did not end by itself";
            if (engine::Selectable* next = ctx.view.AnyWidget(*story)) ctx.menus.Activate(ctx.view, *next, ctx.hands, ctx.now);
        }
        return true;
    }
    // Needs the story to have been seen first, so a headquarters that shows none never reports it
    // as read.
    if (_storyNoted && !_storyRead) {
        _storyRead = true;
        ctx.report.Milestone("story read");
    }

    if (game::Panel* dialog = ctx.view.Shown(Panels::QuestCharacterDialog)) {
        if (!_dialogOpen) {
            _dialogOpen = true;
            _dialogShownAt = ctx.now;
            ctx.report.Milestone("quest dialog open");
        }
        _status = "reading the quest dialog";
        if (ctx.now - _dialogShownAt >= DIALOG_READ_SECONDS) {
            if (engine::Selectable* close = ctx.view.AnyWidget(*dialog)) ctx.menus.Activate(ctx.view, *close, ctx.hands, ctx.now);
            else ctx.report.GiveUp(Name(), "the quest dialog has nothing to press");
        }
        return true;
    }
    // Acceptance is inferred from a dialog that was up and no longer is, whatever closed it.
    // Clearing the flag lets a reopened dialog get its own reading time, while questAccepted keeps
    // the milestone from repeating.
    if (_dialogOpen) {
        _dialogOpen = false;
        if (!ctx.progress.questAccepted) {
            ctx.progress.questAccepted = true;
            ctx.report.Milestone("quest accepted");
        }
    }
    return false;
}

void HqStage::Play(BotContext& ctx) {
    if (ReadPanels(ctx)) {
        Walker::Stop(ctx.hands);
        return;
    }
    if (!ctx.view.IsShown(Panels::IngameUi)) return;
    engine::SceneObject* player = ctx.view.Player();
    if (!player) return;

    // Kept in a local because goal points into this list until the end of the call.
    const std::vector<Place> places = ctx.view.Places();
    const engine::Vector3 at = player->GetTransform().Position();
    const Place* goal = nullptr;
    if (!ctx.progress.questAccepted) {
        goal = GameView::Nearest(places, PlaceKind::QuestGiver, at);
        if (!goal && !_questSkipNoted) {
            _questSkipNoted = true;
            ctx.report.Milestone("no quest character in the headquarters: the quest is skipped");
        }
    }
    if (!goal) goal = GameView::Nearest(places, PlaceKind::Boarding, at);
    // A compass point counts only once the quest is accepted; before that, with no quest giver and
    // no boarding volume, the choice falls straight to the end volume.
    if (!goal && ctx.progress.questAccepted) goal = GameView::Nearest(places, PlaceKind::CompassPoint, at);
    if (!goal) goal = GameView::Nearest(places, PlaceKind::EndVolume, at);
    if (!goal) {
        _status = "nowhere to go: no quest character, no boarding volume and no end volume";
        Walker::Stop(ctx.hands);
        return;
    }
    if (goal->kind != PlaceKind::QuestGiver && !_boardingNoted) {
        _boardingNoted = true;
        ctx.report.Milestone("walking to the hovercraft (" + goal->label + ")");
    }
    _status = "walking to " + goal->label;

    const WalkStatus walk = WalkTo(ctx, goal->position, 0.4f);
    if (walk == WalkStatus::Arrived) {
        if (_arrivedAt < 0) _arrivedAt = ctx.now;
        _status = "waiting at " + goal->label + " for the game to react";
        // Arrived at 100.0, the bot backs off once past 106.0. Past 106.6 the timer is cleared, so
        // the next arrival starts a new wait; leaving the radius sooner clears it too, in the
        // branch below.
        if (ctx.now - _arrivedAt > ARRIVED_PATIENCE) {
            // Step out and in again: a volume notices bodies entering it.
            ctx.walker.Reset();
            ctx.hands.Move({0.0f, -1.0f});
            if (ctx.now - _arrivedAt > ARRIVED_PATIENCE + 0.6) _arrivedAt = -1.0;
        }
    } else {
        _arrivedAt = -1.0;
        if (walk != WalkStatus::Walking) _status = "cannot reach " + goal->label + ": " + ctx.walker.LastTrouble();
    }
}

}  // namespace autoplay
