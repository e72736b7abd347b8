#pragma once
// A player made of code: it plays the whole game from a first start as a person would, through
// device input only, and says how far it got.
//
// After every frame (AfterFrame) it looks at the game through its GameView, hands the frame to
// the stage whose scene is up, and queues the input that stage asked for; the next frame sees
// that input as a player's. It reads the world (what is on screen, where things stand) and
// writes nothing but input: no fields set, no methods called, no bodies moved.
//
// Each visit of a scene has a budget in seconds of the game's unscaled clock; a stage that
// overruns it, or finds the game in a state it cannot play, ends the run with the reason. The
// run succeeds once the victory credits have led back to the main menu with continue shown.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/BotInput.h"
#include "app/autoplay/GameView.h"
#include "app/autoplay/InputBindings.h"
#include "app/autoplay/MenuDriver.h"
#include "app/autoplay/NavGrid.h"
#include "app/autoplay/Stage.h"
#include "app/autoplay/Walker.h"

namespace autoplay {

class AutoplayBot {
public:
    AutoplayBot(AutoplayOptions options, AutoplayReport& report);
    ~AutoplayBot();

    // Reads the input maps from the content; false with the reason.
    bool Prepare(const std::filesystem::path& contentDir, std::string& error);
    // Before the engine starts: the pad goes in, so the game starts on it.
    void BeforeStart();
    // After each frame: look, decide, queue the next frame's input.
    void AfterFrame();
    // Lets go of every control and unplugs the pad.
    void Stop();

    bool Done() const { return _report.Done(); }
    const Progress& GetProgress() const { return _progress; }

private:
    Stage* StageFor(const std::string& scene, BotContext& ctx) const;
    void ObserveCamera();

    AutoplayOptions _options;
    AutoplayReport& _report;
    InputBindings _bindings;
    BotInput _hands;
    GameView _view;
    MenuDriver _menus;
    Walker _walker;
    NavGrid _grid;
    Progress _progress;
    std::vector<std::unique_ptr<Stage>> _stages;

    Stage* _stage = nullptr;
    std::string _scene;
    double _sceneStart = 0.0;
    bool _sawCamera = false;
    float _lastYaw = 0.0f, _lastPitch = 0.0f;
};

}  // namespace autoplay
