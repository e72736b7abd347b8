#pragma once
// A level: every robot is hunted down and cured with the laser, then the win screen's next
// button leads back to the hub (after the last level, the game goes to the victory credits).
//
// Robots are found the way a player finds them: on the compass, under their target markers
// near the end, or in plain sight. The bot picks the nearest, walks until it has a clear line
// within range, stops, aims (the character faces where the camera looks while aiming) and fires
// whenever the shot would land on the robot. A robot it cannot reach is set aside for a while.
// A level with no robot to be seen is left by its end volume, if it has one. With the health bar
// low, a health pickup lying within reach is fetched first.
#include <map>

#include "app/autoplay/PlayStage.h"

namespace engine {
class SceneObject;
}

namespace autoplay {

struct RobotSighting;

class LevelStage : public PlayStage {
public:
    const char* Name() const override { return "level"; }
    // Any other scene the player walks in: the stages before it claim the headquarters and hub.
    bool Handles(const BotContext& ctx, const std::string& scene) const override;
    double Budget(const AutoplayOptions& options) const override { return options.levelSeconds; }
    void Enter(BotContext& ctx) override;
    void Tick(BotContext& ctx) override;

protected:
    void Play(BotContext& ctx) override;

private:
    void WatchCures(BotContext& ctx);
    void WatchShot(BotContext& ctx);
    const RobotSighting* Choose(BotContext& ctx, const std::vector<RobotSighting>& robots);
    void Engage(BotContext& ctx, const RobotSighting& robot);
    bool ShotWouldLand(BotContext& ctx, const RobotSighting& robot) const;
    const engine::SceneObject* FirstAlong(BotContext& ctx, const engine::Vector3& from, const engine::Vector3& direction, float length,
                                          float skipNearerThan) const;
    void LeaveByEndVolume(BotContext& ctx);
    bool FetchHealth(BotContext& ctx);

    engine::SceneObject* _target = nullptr;
    engine::SceneObject* _pickup = nullptr;                  // the health pickup being fetched
    std::map<const engine::SceneObject*, double> _setAside;  // robot or pickup, until when
    int _lastCured = -1;
    bool _endNoted = false;
    bool _weaponWasReady = false;
    bool _fireReleased = true;
    double _engagedSince = -1.0;
    double _lastShotAt = -1.0;
    float _engageRange = 0.0f;
};

}  // namespace autoplay
