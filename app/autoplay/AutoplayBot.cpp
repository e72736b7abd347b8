/*
 * Plays the game one frame at a time: AfterFrame looks at the scene, picks the stage that handles
 * it, lets that stage ask for input and queues the input for the next frame. The stages share
 * their view, hands, walker and progress through a BotContext rebuilt each frame. Prepare loads
 * the bindings and BeforeStart connects the device, so both come before the first AfterFrame; Stop
 * disconnects it.
 */
#include "app/autoplay/AutoplayBot.h"

#include <cstdio>

#include "app/autoplay/HqStage.h"
#include "app/autoplay/HubStage.h"
#include "app/autoplay/LevelStage.h"
#include "app/autoplay/MenuStage.h"
#include "app/autoplay/Steering.h"
#include "app/autoplay/WaitStages.h"
#include "engine/core/Time.h"
#include "packages/character/ThirdPersonCamera.h"

namespace autoplay {

// _hands is built from the members _options and _bindings, which must stay declared before it; the
// options parameter has been moved from by then.
AutoplayBot::AutoplayBot(AutoplayOptions options, AutoplayReport& report)
    : _options(std::move(options)), _report(report), _hands(_options, _bindings) {
    // In the order they are asked: the level stage takes any other scene with a player in it.
    _stages.push_back(std::make_unique<StartupStage>());
    _stages.push_back(std::make_unique<LoadingStage>());
    _stages.push_back(std::make_unique<MenuStage>());
    _stages.push_back(std::make_unique<HqStage>());
    _stages.push_back(std::make_unique<HubStage>());
    _stages.push_back(std::make_unique<CreditsStage>());
    _stages.push_back(std::make_unique<LevelStage>());
}

AutoplayBot::~AutoplayBot() = default;

bool AutoplayBot::Prepare(const std::filesystem::path& contentDir, std::string& error) { return _bindings.Load(contentDir, error); }

void AutoplayBot::BeforeStart() {
    _hands.Connect();
    char line[160];
    std::snprintf(line, sizeof line, "playing with %s in %s", DeviceName(_options.device), _options.language.c_str());
    _report.Milestone(line);
}

void AutoplayBot::Stop() { _hands.Disconnect(); }

Stage* AutoplayBot::StageFor(const std::string& scene, BotContext& ctx) const {
    for (const auto& s : _stages)
        if (s->Handles(ctx, scene)) return s.get();
    return nullptr;
}

// What the camera turned in the frame just run teaches the hands how far a push turns it.
void AutoplayBot::ObserveCamera() {
    character::ThirdPersonCamera* camera = _view.Camera();
    if (!camera) {
        _sawCamera = false;
        return;
    }
    // A turn needs two sightings of the camera, so the first one only stores its angles.
    if (_sawCamera) _hands.ObserveLook(AngleBetween(_lastYaw, camera->yaw), camera->pitch - _lastPitch);
    _sawCamera = true;
    _lastYaw = camera->yaw;
    _lastPitch = camera->pitch;
}

void AutoplayBot::AfterFrame() {
    if (Done()) return;
    const double now = engine::Time::UnscaledTime();
    _report.SetClock(static_cast<long>(engine::Time::FrameCount()), now);
    _hands.Begin();

    BotContext ctx{_options, _view, _hands, _menus, _walker, _grid, _report, _progress, now, now - _sceneStart};
    const std::string scene = _view.Scene();
    if (scene != _scene) {
        _scene = scene;
        _sceneStart = now;
        // The context was built with the old scene's start. If that was 40 and now is 100, it
        // holds 60, which would count against the new stage's budget.
        ctx.sceneTime = 0.0;
        // The step from one scene's camera to the next is not a turn the hands made, so it must
        // not be learned from.
        _sawCamera = false;
        _report.Milestone("scene entered: " + scene);
        _stage = StageFor(scene, ctx);
        if (!_stage) {
            _report.GiveUp(scene, "the bot does not know how to play this scene");
            return;
        }
        _stage->Enter(ctx);
    }
    // Comes before Tick, because the movement seen now answers the input queued after the previous
    // frame.
    ObserveCamera();

    if (now > _options.totalSeconds) {
        _report.GiveUp(_stage->Name(), "the whole run took longer than " + std::to_string(static_cast<int>(_options.totalSeconds)) + " s");
        return;
    }
    if (ctx.sceneTime > _stage->Budget(_options)) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "stage timeout: %.0f s in %s, ", _stage->Budget(_options), scene.c_str());
        _report.GiveUp(_stage->Name(), reason + (_stage->Status().empty() ? std::string("waiting") : _stage->Status()));
        return;
    }
    _stage->Tick(ctx);
    // Refreshed before Apply, so touches go to where the controls are in this frame.
    if (_options.device == Device::Touch) _hands.SetTouchLayout(_view.Touch(_bindings));
    _hands.Apply();
}

}  // namespace autoplay
