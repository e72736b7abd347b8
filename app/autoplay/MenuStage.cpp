/*
 * Carries the run through the main menu scene, doing one small piece of work per frame. Each tick
 * settles on a single panel, starts a reading pause if that panel is new, and then sends at most
 * one input through the shared menu driver, which refuses presses until its wait is over. The
 * progress record shared through the context decides what the main menu means: a place to start a
 * game, or the end of the run.
 */
#include "app/autoplay/MenuStage.h"

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/BotInput.h"
#include "app/autoplay/GameView.h"
#include "app/autoplay/MenuDriver.h"
#include "engine/ui/Selectable.h"

namespace autoplay {
namespace {

using game::Panels;

// A player takes in a page before pressing on it.
constexpr double READ_SECONDS = 0.5;

// The page a player deals with when several are up: a language choice covers the title screen.
game::Panel* TopPanel(const GameView& view) {
    // The order is the priority: with the language choice and the title screen both up, the
    // language choice is returned. Other panels count only when none of these three is shown.
    for (Panels p : {Panels::LanguageSelection, Panels::TitleScreenPanel, Panels::MainMenu})
        if (game::Panel* panel = view.Shown(p)) return panel;
    std::vector<game::Panel*> shown = view.ShownPanels();
    return shown.empty() ? nullptr : shown.front();
}

}  // namespace

bool MenuStage::Handles(const BotContext&, const std::string& scene) const { return scene == "MainMenu"; }

void MenuStage::Enter(BotContext& ctx) {
    // No panel has been handled yet, so the first one seen counts as new and gets its reading
    // pause, even on a second visit. The language flag is not reset here, so its milestone is
    // reported once per stage object.
    _lastPanel = -1;
    _shownAt = ctx.now;
    _sawMainMenu = false;
    _status = "waiting for the title screen";
}

void MenuStage::Tick(BotContext& ctx) {
    game::Panel* panel = TopPanel(ctx.view);
    if (!panel) return;
    const int id = static_cast<int>(panel->PanelName());
    if (id != _lastPanel) {
        _lastPanel = id;
        _shownAt = ctx.now;
        // Only on a change of panel: pausing every frame would keep moving the ready time ahead
        // and no press would ever go out. A panel first seen at 10.0 gets its first press at 10.5
        // or later.
        ctx.menus.Pause(ctx.now, READ_SECONDS);
    }

    switch (panel->PanelName()) {
        case Panels::TitleScreenPanel: {
            _status = "pressing past the title screen";
            // A finger taps the screen; keys and pads press to start.
            if (ctx.hands.GetDevice() == Device::Touch) {
                if (engine::Selectable* start = ctx.view.Widget(*panel, "Start")) ctx.menus.Activate(ctx.view, *start, ctx.hands, ctx.now);
            } else {
                ctx.menus.Press(Control::Submit, ctx.hands, ctx.now);
            }
            break;
        }
        case Panels::LanguageSelection: {
            _status = "choosing " + ctx.options.language + " on the language panel";
            engine::Selectable* choice = ctx.view.Widget(*panel, ctx.options.language);
            if (!choice) {
                ctx.report.GiveUp(Name(), "the language panel offers no \"" + ctx.options.language + "\"");
                return;
            }
            // True only in the frame the press is sent; steps of navigation towards the choice
            // return false.
            if (ctx.menus.Activate(ctx.view, *choice, ctx.hands, ctx.now) && !_languageChosen) {
                _languageChosen = true;
                ctx.report.Milestone("language chosen: " + ctx.options.language);
            }
            break;
        }
        case Panels::MainMenu: {
            if (!_sawMainMenu) {
                _sawMainMenu = true;
                ctx.report.Milestone("main menu shown");
            }
            // Has to come before the new game branch, or the bot would start over after winning.
            // Continue is only looked for, not pressed.
            if (ctx.progress.creditsSeen) {
                engine::Selectable* next = ctx.view.Widget(*panel, "Continue");
                if (next) ctx.report.Finish("back in the main menu after the credits, with continue shown");
                else ctx.report.GiveUp(Name(), "the main menu shows no continue button after the game was won");
                return;
            }
            _status = "starting a new game";
            engine::Selectable* newGame = ctx.view.Widget(*panel, "NewGame");
            if (!newGame) {
                ctx.report.GiveUp(Name(), "the main menu shows no new game button");
                return;
            }
            if (ctx.menus.Activate(ctx.view, *newGame, ctx.hands, ctx.now) && !ctx.progress.newGameStarted) {
                ctx.progress.newGameStarted = true;
                ctx.report.Milestone("new game started");
            }
            if (!ctx.menus.Trouble().empty()) _status = ctx.menus.Trouble();
            break;
        }
        default:
            // A page the bot did not ask for: back out of it.
            _status = "leaving a page it did not ask for";
            if (ctx.hands.GetDevice() != Device::Touch) ctx.menus.Press(Control::Cancel, ctx.hands, ctx.now);
            else if (engine::Selectable* back = ctx.view.Widget(*panel, "Back")) ctx.menus.Activate(ctx.view, *back, ctx.hands, ctx.now);
            break;
    }
}

}  // namespace autoplay
