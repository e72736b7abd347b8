/*
 * Walks the player to the nearest open portal in the scene called "HUB" and waits there for the
 * level to load. Play looks the portal up again whenever it runs, so only two flags last between
 * calls, and Enter clears both.
 */
#include "app/autoplay/HubStage.h"

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/BotInput.h"
#include "app/autoplay/GameView.h"
#include "app/autoplay/Walker.h"
#include "engine/scene/SceneObject.h"

namespace autoplay {

bool HubStage::Handles(const BotContext&, const std::string& scene) const { return scene == "HUB"; }

void HubStage::Enter(BotContext& ctx) {
    PlayStage::Enter(ctx);
    _portalNoted = false;
    _entered = false;
    _status = "looking for the open portal";
}

void HubStage::Play(BotContext& ctx) {
    if (!ctx.view.IsShown(game::Panels::IngameUi)) return;
    engine::SceneObject* player = ctx.view.Player();
    if (!player) return;
    const std::vector<Place> places = ctx.view.Places();
    const Place* portal = GameView::Nearest(places, PlaceKind::Portal, player->GetTransform().Position());
    if (!portal) {
        // Once the bot is in, the portal closes behind it while the screen fades.
        if (!_entered) _status = "no portal of the hub is open";
        // With no portal to head for, the walker is stopped; after an arrival the "waiting for the
        // level" status is left standing.
        Walker::Stop(ctx.hands);
        return;
    }
    if (!_portalNoted) {
        _portalNoted = true;
        ctx.report.Milestone("walking to the open portal (" + portal->label + ")");
    }
    _status = "walking to " + portal->label;
    const WalkStatus walk = WalkTo(ctx, portal->position, 0.4f);
    if (walk == WalkStatus::Arrived) {
        // Stays set until the next Enter, even if the portal is gone on the next call.
        _entered = true;
        _status = "in " + portal->label + ", waiting for the level to load";
    } else if (walk != WalkStatus::Walking) {
        _status = "cannot reach " + portal->label + ": " + ctx.walker.LastTrouble();
    }
}

}  // namespace autoplay
