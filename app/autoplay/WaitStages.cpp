#include "app/autoplay/WaitStages.h"

#include "app/autoplay/AutoplayReport.h"

namespace autoplay {

// The scenes of the game's flow, by the names the build list gives them.
bool StartupStage::Handles(const BotContext&, const std::string& scene) const {
    return scene == "Logo" || scene == "TarnSplash" || scene == "OmbrikSplash";
}

void StartupStage::Tick(BotContext&) {}

bool LoadingStage::Handles(const BotContext&, const std::string& scene) const { return scene == "TransitionScene"; }

void LoadingStage::Tick(BotContext&) {}

bool CreditsStage::Handles(const BotContext&, const std::string& scene) const { return scene == "GameWonScene"; }

void CreditsStage::Enter(BotContext& ctx) {
    // The last level shows no win screen: its last cure goes straight to the credits.
    if (ctx.progress.levelInPlay) {
        ctx.progress.levelInPlay = false;
        ++ctx.progress.levelsWon;
        ctx.report.Milestone("level won: " + ctx.progress.lastLevel + " (the last robot cured, on to the credits)");
    }
    ctx.progress.creditsSeen = true;
    ctx.report.Milestone("victory credits rolling");
}

void CreditsStage::Tick(BotContext&) {}

}  // namespace autoplay
