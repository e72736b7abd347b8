#pragma once
// What every scene the player walks in has in common: the map of where the player can walk,
// built once the player stands in the scene; the screens that interrupt play (the lose screen,
// with a restart; the win screen, with the next level; a pause page, left at once); and walking
// to a place. The headquarters, the hub and the levels build on it.
#include "app/autoplay/Stage.h"
#include "app/autoplay/Walker.h"
#include "engine/math/Vector.h"

namespace autoplay {

class PlayStage : public Stage {
public:
    void Enter(BotContext& ctx) override;
    void Tick(BotContext& ctx) override;

protected:
    // Play proper, once no other screen is up and the map is built.
    virtual void Play(BotContext& ctx) = 0;
    WalkStatus WalkTo(BotContext& ctx, const engine::Vector3& goal, float arriveRadius);

private:
    // True when a screen other than the HUD is up and was dealt with this frame.
    bool HandleScreens(BotContext& ctx);
    bool EnsureMap(BotContext& ctx);
    void WatchHealth(BotContext& ctx);

    bool _mapped = false;
    bool _deathCounted = false;
    bool _winCounted = false;
    int _lastPanel = -1;
    float _lastHealth = -1.0f;  // the player's, as of the last frame; below 0: not seen yet
};

}  // namespace autoplay
