#pragma once
// The stretches where a player only watches: the start-up screens, the loading screen between
// scenes and the victory credits. The bot keeps its hands still and lets them run their course;
// each has a budget, so a screen that never hands over ends the run with its name.
#include "app/autoplay/Stage.h"

namespace autoplay {

class StartupStage : public Stage {
public:
    const char* Name() const override { return "start-up screens"; }
    bool Handles(const BotContext& ctx, const std::string& scene) const override;
    double Budget(const AutoplayOptions& options) const override { return options.startupSeconds; }
    void Tick(BotContext& ctx) override;
};

class LoadingStage : public Stage {
public:
    const char* Name() const override { return "loading screen"; }
    bool Handles(const BotContext& ctx, const std::string& scene) const override;
    double Budget(const AutoplayOptions& options) const override { return options.loadingSeconds; }
    void Tick(BotContext& ctx) override;
};

class CreditsStage : public Stage {
public:
    const char* Name() const override { return "victory credits"; }
    bool Handles(const BotContext& ctx, const std::string& scene) const override;
    double Budget(const AutoplayOptions& options) const override { return options.creditsSeconds; }
    void Enter(BotContext& ctx) override;
    void Tick(BotContext& ctx) override;
};

}  // namespace autoplay
