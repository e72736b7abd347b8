#pragma once
// One stretch of the game the bot knows how to play: the start-up screens, a loading screen,
// the main menu, the headquarters, the hub, a level, the victory credits. The bot hands each
// frame to the stage whose scene is up; a stage reads the game through the view, acts through
// the hands (directly, through the menu driver or the walker) and reports what happened.
//
// A stage is entered afresh on every visit of its scene (Enter), so a restarted level starts
// with a clean slate; what must outlive a visit (the game has been won, deaths in a level) sits
// in the shared Progress.
#include <string>

#include "app/autoplay/AutoplayOptions.h"

namespace autoplay {

class AutoplayReport;
class BotInput;
class GameView;
class MenuDriver;
class NavGrid;
class Walker;

// What the bot has seen of the whole run so far.
struct Progress {
    bool newGameStarted = false;
    bool questAccepted = false;
    bool creditsSeen = false;  // the victory credits have played
    int levelsWon = 0;
    int deathsThisLevel = 0;
    std::string lastLevel;     // the level scene played last
    bool levelInPlay = false;  // a level was entered and has shown no win screen yet
};

struct BotContext {
    const AutoplayOptions& options;
    const GameView& view;
    BotInput& hands;
    MenuDriver& menus;
    Walker& walker;
    NavGrid& grid;
    AutoplayReport& report;
    Progress& progress;
    double now = 0.0;        // the game's unscaled clock, seconds
    double sceneTime = 0.0;  // since this visit of the scene began
};

class Stage {
public:
    virtual ~Stage() = default;
    // For the log and for giving up: "main menu", "level", ...
    virtual const char* Name() const = 0;
    virtual bool Handles(const BotContext& ctx, const std::string& scene) const = 0;
    // Seconds one visit may take before the bot gives up.
    virtual double Budget(const AutoplayOptions& options) const = 0;
    virtual void Enter(BotContext&) {}
    virtual void Tick(BotContext& ctx) = 0;
    // What the stage is trying to do or what holds it up, for a timeout's message.
    const std::string& Status() const { return _status; }

protected:
    std::string _status;
};

}  // namespace autoplay
