/*
 * Runs the frame-by-frame routine shared by scenes in which the bot walks, leaving the actual play
 * to a subclass. Tick first records health loss, then deals with a screen that interrupts play,
 * then makes sure the walking grid exists, and calls Play after all three have let it through.
 * Enter clears the per-visit flags, the grid and the walker, while death and win totals live in
 * the shared progress and survive a restart. The grid is built once per visit from the player's
 * own capsule, and WalkTo steers over it.
 */
#include "app/autoplay/PlayStage.h"

#include <chrono>
#include <cstdio>

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/BotInput.h"
#include "app/autoplay/GameView.h"
#include "app/autoplay/MenuDriver.h"
#include "app/autoplay/NavGrid.h"
#include "engine/content/Reflection.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "packages/character/CharacterHealth.h"

namespace autoplay {
namespace {

using game::Panels;

// The player lands on its feet in the first moments of a scene; the map is drawn after that.
constexpr double SETTLE_SECONDS = 0.3;
// A player looks at an end screen for a moment before pressing on.
constexpr double END_SCREEN_SECONDS = 1.0;
// Hazards are known by the type their volume is registered under.
constexpr std::string_view HAZARD_TYPE = "PlayerKillVolume";

// Climbs from the collider's object through its parents, since a character's collider may sit on a
// child of the object that carries the mover or the health.
bool IsCharacter(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<engine::CharacterMover>() || GameView::HealthOf(*o)) return true;
    return false;
}

// Looks at the collider's own object only, not its parents, and skips components already being
// destroyed.
bool IsHazard(const engine::Collider& collider) {
    for (const auto& c : collider.Object().Components())
        if (!c->IsDestroying() && c->Type() && c->Type()->name == HAZARD_TYPE) return true;
    return false;
}

}  // namespace

void PlayStage::Enter(BotContext& ctx) {
    _mapped = false;
    _deathCounted = false;
    _winCounted = false;
    _lastPanel = -1;
    _lastHealth = -1.0f;
    ctx.grid.Clear();
    ctx.walker.Reset();
}

// Returns false while there is no player or the scene is younger than SETTLE_SECONDS, which keeps
// Play from running without a grid. Later calls return at once.
bool PlayStage::EnsureMap(BotContext& ctx) {
    if (_mapped) return true;
    engine::SceneObject* player = ctx.view.Player();
    if (!player || ctx.sceneTime < SETTLE_SECONDS) return false;
    NavSettings settings;
    // Without a mover the NavSettings defaults stand; cell size and range keep their defaults
    // either way.
    if (auto* mover = player->GetComponent<engine::CharacterMover>()) {
        settings.radius = mover->radius;
        settings.height = mover->height;
        settings.stepHeight = mover->stepOffset;
        settings.slopeLimit = mover->slopeLimit;
    }
    const auto started = std::chrono::steady_clock::now();
    ctx.grid.Build(
        player->GetTransform().Position(), settings, [](const engine::Collider& c) { return !IsCharacter(c.Object()); }, IsHazard);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    char line[160];
    // The line is cut to 159 characters if the scene name is very long.
    std::snprintf(line, sizeof line, "mapped %s: %zu walkable cells of %.2g m (%zu rays, %.0f ms)", ctx.view.Scene().c_str(), ctx.grid.WalkableCells(),
                  static_cast<double>(settings.cellSize), ctx.grid.RaysCast(), ms);
    ctx.report.Milestone(line);
    _mapped = true;
    if (ctx.grid.Empty()) _status = "the player stands where nothing can be walked";
    return true;
}

WalkStatus PlayStage::WalkTo(BotContext& ctx, const engine::Vector3& goal, float arriveRadius) {
    // The walker's timers run on ctx.now, the unscaled clock, so sceneTime must not be passed in
    // its place.
    return ctx.walker.Step(ctx.view, ctx.grid, goal, arriveRadius, ctx.hands, ctx.now);
}

bool PlayStage::HandleScreens(BotContext& ctx) {
    game::Panel* panel = nullptr;
    // The order decides which panel is handled if several are shown: the lose screen comes first.
    for (Panels p : {Panels::LoseScreen, Panels::WinScreen, Panels::PauseMenu, Panels::Options, Panels::HowToPlay})
        if ((panel = ctx.view.Shown(p))) break;
    if (!panel) {
        _lastPanel = -1;
        return false;
    }
    const int id = static_cast<int>(panel->PanelName());
    // The wait starts when a different panel appears, not on every frame it stays up. With no
    // panel shown _lastPanel returns to -1, so the same panel opening again gets a new wait.
    if (id != _lastPanel) {
        _lastPanel = id;
        ctx.menus.Pause(ctx.now, END_SCREEN_SECONDS);
    }
    // Drops the path and stall count, so walking starts with a fresh plan once the screen has
    // gone.
    ctx.walker.Reset();

    // Looks the button up by name on the current panel; a missing one ends in GiveUp, since the
    // bot has no other way off an end screen.
    auto press = [&](const char* name) {
        engine::Selectable* button = ctx.view.Widget(*panel, name);
        if (!button) {
            ctx.report.GiveUp(Name(), std::string("the ") + (panel->PanelName() == Panels::WinScreen ? "win" : "lose") + " screen has no \"" + name + "\" button");
            return;
        }
        ctx.menus.Activate(ctx.view, *button, ctx.hands, ctx.now);
        if (!ctx.menus.Trouble().empty()) _status = ctx.menus.Trouble();
    };

    switch (panel->PanelName()) {
        case Panels::LoseScreen:
            // The lose screen stays up for many frames, so the flag keeps one death from being
            // counted on each of them. Enter clears it for the next visit.
            if (!_deathCounted) {
                _deathCounted = true;
                ctx.report.CountDeath();
                ++ctx.progress.deathsThisLevel;
                ctx.report.Milestone("player died in " + ctx.view.Scene() + " (" + std::to_string(ctx.progress.deathsThisLevel) + " there so far)");
                // The limit itself is still allowed: with a maximum of 3, the third death restarts
                // and the fourth gives up.
                if (ctx.progress.deathsThisLevel > ctx.options.maxDeathsPerLevel) {
                    ctx.report.GiveUp(Name(), "died " + std::to_string(ctx.progress.deathsThisLevel) + " times in " + ctx.view.Scene());
                    return true;
                }
            }
            _status = "restarting after a death";
            press("Restart");
            break;
        case Panels::WinScreen:
            if (!_winCounted) {
                _winCounted = true;
                ++ctx.progress.levelsWon;
                // CreditsStage::Enter counts a win if this is still set, so clearing it here keeps
                // one level from counting twice.
                ctx.progress.levelInPlay = false;
                ctx.report.Milestone("level won: " + ctx.view.Scene());
            }
            _status = "pressing next on the win screen";
            press("Next");
            break;
        default:
            // A pause page: back to play.
            _status = "leaving the pause menu";
            // On touch the page's own button is used instead of Cancel. If it isn't found, nothing
            // is pressed this frame and the next one tries again.
            if (ctx.hands.GetDevice() != Device::Touch) {
                ctx.menus.Press(Control::Cancel, ctx.hands, ctx.now);
            } else {
                engine::Selectable* back = ctx.view.Widget(*panel, panel->PanelName() == Panels::PauseMenu ? "Continue" : "Back");
                if (back) ctx.menus.Activate(ctx.view, *back, ctx.hands, ctx.now);
            }
            break;
    }
    return true;
}

// What the health bar lost since the last frame; a respawn's refill is not a loss.
void PlayStage::WatchHealth(BotContext& ctx) {
    engine::SceneObject* player = ctx.view.Player();
    auto* health = player ? player->GetComponent<character::CharacterHealth>() : nullptr;
    if (!health) return;
    const float value = health->Value();
    // A drop from 80 to 65 counts 15; a refill to 100 counts nothing but becomes the new baseline.
    // The negative start value keeps the first reading from counting.
    if (_lastHealth >= 0.0f && value < _lastHealth) ctx.report.CountHealthLost(_lastHealth - value);
    _lastHealth = value;
}

void PlayStage::Tick(BotContext& ctx) {
    // Comes before the screens, which may return early, so health lost on the frame a screen
    // appears is still counted.
    WatchHealth(ctx);
    if (HandleScreens(ctx)) return;
    if (!EnsureMap(ctx)) return;
    Play(ctx);
}

}  // namespace autoplay
