#pragma once
// The headquarters, where a new game begins: the story text is read to its end, the bot walks
// up to the quest character, reads the dialog and closes it (the quest is accepted), then walks
// to the hovercraft and boards it, which takes it to the hub.
//
// Headquarters without a quest character (the quest not built into the scene) are played
// honestly as they are: the skip is said once, and the bot heads for the way out the scene
// offers (the boarding volume, or an end volume by the hovercraft).
#include "app/autoplay/PlayStage.h"

namespace autoplay {

class HqStage : public PlayStage {
public:
    const char* Name() const override { return "headquarters"; }
    bool Handles(const BotContext& ctx, const std::string& scene) const override;
    double Budget(const AutoplayOptions& options) const override { return options.hqSeconds; }
    void Enter(BotContext& ctx) override;

protected:
    void Play(BotContext& ctx) override;

private:
    bool ReadPanels(BotContext& ctx);

    double _storyShownAt = -1.0;
    double _dialogShownAt = -1.0;
    bool _storyNoted = false;
    bool _storyRead = false;
    bool _dialogOpen = false;
    bool _questSkipNoted = false;
    bool _boardingNoted = false;
    double _arrivedAt = -1.0;
};

}  // namespace autoplay
