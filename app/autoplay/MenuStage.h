#pragma once
// The main menu scene: past the title screen, the language choice on a first start, then a new
// game; after the victory credits, past the title again to the main menu, where the continue
// button has to be showing for the run to count as played through. Pages the bot did not ask
// for (options, credits, ...) are left with cancel.
#include "app/autoplay/Stage.h"

namespace autoplay {

class MenuStage : public Stage {
public:
    const char* Name() const override { return "main menu"; }
    bool Handles(const BotContext& ctx, const std::string& scene) const override;
    double Budget(const AutoplayOptions& options) const override { return options.menuSeconds; }
    void Enter(BotContext& ctx) override;
    void Tick(BotContext& ctx) override;

private:
    bool _languageChosen = false;
    bool _sawMainMenu = false;
    double _shownAt = -1.0;  // when the panel now up appeared
    int _lastPanel = -1;
};

}  // namespace autoplay
