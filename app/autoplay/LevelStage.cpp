#include "app/autoplay/LevelStage.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/BotInput.h"
#include "app/autoplay/GameView.h"
#include "app/autoplay/Steering.h"
#include "app/autoplay/Walker.h"
#include "engine/content/Json.h"
#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/ThirdPersonCamera.h"

namespace autoplay {
namespace {

// Closer than this with a clear line, the bot stops and shoots; further, it walks on. Short of
// the laser's range, so a robot is not a few pixels wide when aimed at.
constexpr float ENGAGE_RANGE = 18.0f;
constexpr float CLOSEST_ENGAGE_RANGE = 4.0f;
// After each death in a level the bot keeps further off, as a player learns to, up to the
// furthest a robot still reads on screen.
constexpr float ENGAGE_RANGE_PER_DEATH = 4.0f;
constexpr float FURTHEST_ENGAGE_RANGE = 30.0f;
// Aimed this long without a shot that would land (a robot below a ledge, a post in the way):
// walk closer and try again.
constexpr double AIM_PATIENCE = 4.0;
// A robot the bot could not walk to is left alone this long.
constexpr double SET_ASIDE_SECONDS = 15.0;
// While walking up to a robot, stop this far from it.
constexpr float APPROACH_RADIUS = 2.5f;
constexpr float AIM_TURN_PER_FRAME = 6.0f;
constexpr float SETTLED_DEGREES = 2.0f;
// Below this share of its health the bot fetches a health pickup it knows of within reach
// before fighting on.
constexpr float LOW_HEALTH = 0.5f;
constexpr float PICKUP_REACH = 30.0f;
// Hits closer to the camera than this lie between it and the character, never in the shot.
constexpr float CAMERA_NEAR = 1.0f;

// Whether the weapon's shots go where the camera's centre looks (the crosshair) rather than
// along its fire point: read from its designer fields, as the game's content sets them.
bool AimsFromCamera(const character::HitscanWeapon& weapon) {
    const engine::TypeInfo* type = weapon.Type();
    if (!type) return false;
    if (const engine::FieldInfo* f = type->FindField("aimFromCamera")) {
        const engine::JsonValue v = f->write(weapon);
        if (v.IsBool() && v.AsBool()) return true;
    }
    if (const engine::FieldInfo* f = type->FindField("aimCamera")) {
        const engine::JsonValue v = f->write(weapon);
        if (v.IsString() && !v.AsString().empty()) return true;
    }
    return false;
}

float OpeningRange(const BotContext& ctx) {
    return std::min(FURTHEST_ENGAGE_RANGE, ENGAGE_RANGE + ENGAGE_RANGE_PER_DEATH * static_cast<float>(ctx.progress.deathsThisLevel));
}

bool BelongsTo(const engine::SceneObject& o, const engine::SceneObject& robot) {
    return &o == &robot || o.IsDescendantOf(robot) || GameView::HealthOf(o) == GameView::HealthOf(robot);
}

}  // namespace

bool LevelStage::Handles(const BotContext& ctx, const std::string&) const { return ctx.view.Player() != nullptr; }

void LevelStage::Enter(BotContext& ctx) {
    PlayStage::Enter(ctx);
    const std::string scene = ctx.view.Scene();
    if (scene != ctx.progress.lastLevel) ctx.progress.deathsThisLevel = 0;
    ctx.progress.lastLevel = scene;
    ctx.progress.levelInPlay = true;
    _target = nullptr;
    _pickup = nullptr;
    _setAside.clear();
    _lastCured = -1;
    _endNoted = false;
    _weaponWasReady = false;
    _fireReleased = true;
    _engagedSince = _lastShotAt = -1.0;
    _engageRange = OpeningRange(ctx);
    _status = "looking for robots";
}

void LevelStage::WatchCures(BotContext& ctx) {
    std::optional<std::pair<int, int>> count = ctx.view.CureCount();
    if (!count) return;
    const auto [cured, total] = *count;
    if (_lastCured >= 0 && cured > _lastCured)
        ctx.report.Milestone("robot cured: " + std::to_string(cured) + " of " + std::to_string(total));
    _lastCured = cured;
}

// A shot was fired in the frame just run when the weapon, ready before it, is cooling down
// now; it hit if it took a character. Watching the weapon rather than the trigger counts every
// shot, however many frames a device takes to pass the pull on.
void LevelStage::WatchShot(BotContext& ctx) {
    character::HitscanWeapon* weapon = ctx.view.Weapon();
    const bool ready = weapon && weapon->CanFire();
    if (_weaponWasReady && !ready && weapon && weapon->IsActiveAndEnabled() && ctx.view.PlayerAlive()) {
        ctx.report.CountShot(weapon->LastTarget() != nullptr);
        _lastShotAt = ctx.now;
    }
    _weaponWasReady = ready;
}

void LevelStage::Tick(BotContext& ctx) {
    WatchCures(ctx);
    WatchShot(ctx);
    PlayStage::Tick(ctx);
}

const RobotSighting* LevelStage::Choose(BotContext& ctx, const std::vector<RobotSighting>& robots) {
    const engine::Vector3 at = ctx.view.Player()->GetTransform().Position();
    const RobotSighting* best = nullptr;
    float bestScore = 0.0f;
    for (const RobotSighting& r : robots) {
        auto aside = _setAside.find(r.robot);
        if (aside != _setAside.end() && aside->second > ctx.now) continue;
        // Stay on the robot being fought; otherwise the nearest, one in sight counting nearer.
        float score = FlatDistance(at, r.position) * (r.inSight ? 0.6f : 1.0f);
        if (r.robot == _target) score *= 0.5f;
        if (!best || score < bestScore) best = &r, bestScore = score;
    }
    return best;
}

// The first thing along a line past the player (and, from the camera, past what lies between it
// and the player), or null.
const engine::SceneObject* LevelStage::FirstAlong(BotContext& ctx, const engine::Vector3& from, const engine::Vector3& direction, float length,
                                                  float skipNearerThan) const {
    static thread_local std::vector<engine::RaycastHit> hits;
    engine::Physics::RaycastAll(from, direction, length, hits);
    const engine::SceneObject* player = ctx.view.Player();
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider || hit.distance < skipNearerThan) continue;
        const engine::SceneObject& o = hit.collider->Object();
        if (player && (&o == player || o.IsDescendantOf(*player))) continue;
        return &o;
    }
    return nullptr;
}

bool LevelStage::ShotWouldLand(BotContext& ctx, const RobotSighting& sighting) const {
    const engine::SceneObject& robot = *sighting.robot;
    character::HitscanWeapon* weapon = ctx.view.Weapon();
    if (!weapon) return false;
    engine::Transform& point = weapon->FirePoint();
    if (!AimsFromCamera(*weapon)) {
        // What the sights say: the first thing along the fire point's line.
        const engine::SceneObject* first = FirstAlong(ctx, point.Position(), point.Forward(), weapon->range, 0.0f);
        return first && BelongsTo(*first, robot);
    }
    // The crosshair is on the robot, and nothing stands between the gun and where it looks.
    character::ThirdPersonCamera* camera = ctx.view.Camera();
    if (!camera) return false;
    const engine::Transform& eye = camera->GetTransform();
    const engine::SceneObject* seen = FirstAlong(ctx, eye.Position(), eye.Forward(), weapon->range + 10.0f, CAMERA_NEAR);
    if (!seen || !BelongsTo(*seen, robot)) return false;
    return ctx.view.ClearLine(point.Position(), robot, sighting.position);
}

void LevelStage::Engage(BotContext& ctx, const RobotSighting& robot) {
    engine::SceneObject* player = ctx.view.Player();
    character::ThirdPersonCamera* camera = ctx.view.Camera();
    if (!player || !camera) return;
    const engine::Vector3 at = player->GetTransform().Position();
    const float distance = FlatDistance(at, robot.position);
    if (robot.robot != _target) {
        _target = robot.robot;
        _engagedSince = -1.0;
        _engageRange = OpeningRange(ctx);
    }

    if (!robot.inSight || distance > _engageRange) {
        _engagedSince = -1.0;
        _status = "walking to " + robot.robot->Name() + " (" + std::to_string(static_cast<int>(distance)) + " m)";
        const WalkStatus walk = WalkTo(ctx, robot.position, APPROACH_RADIUS);
        if (walk == WalkStatus::NoPath || walk == WalkStatus::Stuck) {
            _setAside[robot.robot] = ctx.now + SET_ASIDE_SECONDS;
            _status = "set " + robot.robot->Name() + " aside: " + ctx.walker.LastTrouble();
            ctx.walker.Reset();
        } else if (walk == WalkStatus::Arrived && !robot.inSight) {
            // Beside it and still no line: something stands between; come at it another way.
            _setAside[robot.robot] = ctx.now + SET_ASIDE_SECONDS * 0.3;
        }
        return;
    }

    // In sight and in range: stand, aim, fire.
    if (_engagedSince < 0) _engagedSince = ctx.now;
    Walker::Stop(ctx.hands);
    ctx.walker.Reset();
    ctx.hands.Hold(Control::Aim);
    character::HitscanWeapon* weapon = ctx.view.Weapon();
    // The crosshair goes on the robot where the shots follow it; else the gun's line does.
    const engine::Vector3 eye = camera->GetTransform().Position();
    const engine::Vector3 from = weapon && !AimsFromCamera(*weapon) ? weapon->FirePoint().Position() : eye;
    const float yaw = BearingTo(from, robot.position);
    const float pitch = PitchTo(eye, robot.position);
    const engine::Vector2 turn = TurnToward(camera->yaw, camera->pitch, yaw, pitch, AIM_TURN_PER_FRAME);
    ctx.hands.Look(turn.x, turn.y);
    _status = "aiming at " + robot.robot->Name() + " (" + std::to_string(static_cast<int>(distance)) + " m)";

    // Fired while the camera still swings, the shot leaves before the character has turned.
    const bool settled = std::fabs(AngleBetween(camera->yaw, yaw)) < SETTLED_DEGREES;
    if (!_fireReleased) {
        _fireReleased = true;  // a frame off the trigger between shots, so each is a pull
    } else if (weapon && weapon->CanFire() && settled && ShotWouldLand(ctx, robot)) {
        ctx.hands.Hold(Control::Fire);
        _fireReleased = false;
        _engagedSince = ctx.now;
    }
    const double since = std::max(_engagedSince, _lastShotAt);
    if (ctx.now - since > AIM_PATIENCE) {
        _engageRange = std::max(CLOSEST_ENGAGE_RANGE, distance - 5.0f);
        _engagedSince = -1.0;
    }
}

void LevelStage::LeaveByEndVolume(BotContext& ctx) {
    engine::SceneObject* player = ctx.view.Player();
    const Place* end = GameView::Nearest(ctx.view.Places(), PlaceKind::EndVolume, player->GetTransform().Position());
    if (!end) {
        _status = "no robot to be seen and no end volume";
        Walker::Stop(ctx.hands);
        return;
    }
    if (!_endNoted) {
        _endNoted = true;
        ctx.report.Milestone("no robot to cure here: heading for the end volume");
    }
    _status = "walking to the end volume";
    const WalkStatus walk = WalkTo(ctx, end->position, 0.4f);
    if (walk == WalkStatus::NoPath || walk == WalkStatus::Stuck) _status = "cannot reach the end volume: " + ctx.walker.LastTrouble();
}

// Walks to the nearest health pickup within reach while the health bar is low; false when
// there is none to fetch (or health is fine).
bool LevelStage::FetchHealth(BotContext& ctx) {
    if (ctx.view.PlayerHealth() >= LOW_HEALTH) return false;
    const engine::Vector3 at = ctx.view.Player()->GetTransform().Position();
    const Place* best = nullptr;
    float bestDistance = PICKUP_REACH;
    const std::vector<Place> places = ctx.view.Places();
    for (const Place& p : places) {
        if (p.kind != PlaceKind::HealthPickup) continue;
        auto aside = _setAside.find(p.object);
        if (aside != _setAside.end() && aside->second > ctx.now) continue;
        const float d = FlatDistance(at, p.position);
        if (d < bestDistance) best = &p, bestDistance = d;
    }
    if (!best) return false;
    if (_pickup != best->object) {
        _pickup = best->object;
        ctx.walker.Reset();
        ctx.report.Milestone("health low: fetching " + best->label + " (" + std::to_string(static_cast<int>(bestDistance)) + " m)");
    }
    _status = "walking to " + best->label + " for health";
    const WalkStatus walk = WalkTo(ctx, best->position, 0.4f);
    if (walk == WalkStatus::NoPath || walk == WalkStatus::Stuck) {
        _setAside[best->object] = ctx.now + SET_ASIDE_SECONDS;
        _pickup = nullptr;
        ctx.walker.Reset();
    }
    return true;
}

void LevelStage::Play(BotContext& ctx) {
    if (!ctx.view.IsShown(game::Panels::IngameUi) || !ctx.view.PlayerAlive()) {
        Walker::Stop(ctx.hands);
        return;
    }
    if (FetchHealth(ctx)) {
        _target = nullptr;
        return;
    }
    if (_pickup) {
        _pickup = nullptr;
        ctx.walker.Reset();
    }
    const std::vector<RobotSighting> robots = ctx.view.Robots();
    if (const RobotSighting* robot = Choose(ctx, robots)) {
        Engage(ctx, *robot);
        return;
    }
    _target = nullptr;
    if (!robots.empty()) {
        // Every robot known is set aside for now: shoot whichever is in sight, else wait it out.
        _status = "every robot in view is out of reach for now";
        Walker::Stop(ctx.hands);
        return;
    }
    LeaveByEndVolume(ctx);
}

}  // namespace autoplay
