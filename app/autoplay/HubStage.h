#pragma once
// The hub: the bot walks into the one open portal (the gate that shows), which fades the screen
// and loads the level it leads to.
#include "app/autoplay/PlayStage.h"

namespace autoplay {

class HubStage : public PlayStage {
public:
    const char* Name() const override { return "hub"; }
    bool Handles(const BotContext& ctx, const std::string& scene) const override;
    double Budget(const AutoplayOptions& options) const override { return options.hubSeconds; }
    void Enter(BotContext& ctx) override;

protected:
    void Play(BotContext& ctx) override;

private:
    bool _portalNoted = false;
    bool _entered = false;
};

}  // namespace autoplay
