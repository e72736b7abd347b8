/*
 * Turns the program's arguments into a CommandLine in two passes. A loop reads the options from
 * left to right and checks each value on its own; the checks after the loop then refuse options
 * that contradict one another. Those checks wait until everything is read, so the order in which
 * options were typed does not matter to them. The first problem found ends the parse with false
 * and a message, and the result then keeps whatever had been stored up to that point.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/input/Gamepad.h"
#include "engine/input/Platform.h"

namespace app {
namespace {

// Reads all of n as a decimal number into out, which is written only on success, so a caller's
// default survives a refusal. The message names the flag and the minimum, since callers ask for
// different ones.
bool ParseWhole(const std::string& flag, const std::string& n, long minimum, long& out, std::string& error) {
    long v = 0;
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    // from_chars skips no spaces and takes no plus sign, and it reports empty or overflowing text
    // through ec. The pointer test catches trailing characters: "12x" parses as 12 but leaves p on
    // the x, one short of the end.
    if (ec != std::errc() || p != n.data() + n.size() || v < minimum) {
        error = flag + " needs a whole number of at least " + std::to_string(minimum) + ", not \"" + n + "\"";
        return false;
    }
    out = v;
    return true;
}

}  // namespace

// The match is exact: "english" is refused, and so is an empty name. Where empty means that no
// language was chosen, the caller has to test for that first, as RunSession::Prepare does.
bool IsGameLanguage(const std::string& name) { return name == "English" || name == "Arabic"; }

// The text is kept by hand: defaults such as 1280x720 and the lists of accepted names repeat what
// CommandLine and the parser hold, so a change there needs one here too.
std::string UsageText() {
    return "usage: ironbloom [options]\n"
           "  --headless          run without a window on a simulated clock\n"
           "  --scene NAME        start in scene NAME (default: build.json's \"start\", else its first scene)\n"
           "  --frames N          stop after N frames\n"
           "  --content DIR       content directory (default: the game's own content/)\n"
           "  --data-dir DIR      where preferences are kept (default: $XDG_DATA_HOME/ironbloom;\n"
           "                      with --scenario: a fresh temporary directory)\n"
           "  --scenario FILE     with --headless: play a scripted session (tests/scenarios/README.md);\n"
           "                      exit 0 when it passes, 1 when a step fails, 2 when the file is wrong\n"
           "  --platform ID       run as on another platform: LinuxPlayer, WindowsPlayer, OSXPlayer,\n"
           "                      Android, IPhonePlayer, WebGL\n"
           "  --lang LANGUAGE     English or Arabic in place of the saved choice\n"
           "  --autoplay          a bot plays the whole game from a first start (a fresh data\n"
           "                      directory unless --data-dir is given) and prints its milestones;\n"
           "                      --lang is the language it picks; exit 0 once the credits are back\n"
           "                      at the main menu, 1 when it gives up\n"
           "  --pad KIND          with --autoplay: play with a pad of this kind (XboxOne, Xbox360,\n"
           "                      DualShock4, DualSense, SwitchPro, Generic)\n"
           "  --touch             show the on-screen touch controls; the mouse acts as a finger\n"
           "  --debug             the game's debug tools\n"
           "  --size WxH          window size in pixels, kept for the run (default: the player's resolution, 1280x720)\n"
           "  --screenshot FILE   save a PNG of the frame after --after seconds of play, then exit\n"
           "  --after SECONDS     with --screenshot: seconds to wait, counted also while the game's\n"
           "                      time stands still (a pause, a won level; default: 0)\n"
           "  --bench-frames N    render N frames without vsync, then print the median and\n"
           "                      99th-percentile frame time beside an empty frame's, and what\n"
           "                      each scene switch cost as it happens\n"
           "  --record FILE       write the session's input and frame times to FILE as it plays\n"
           "                      (with or without --headless, also with --scenario)\n"
           "  --replay FILE       play a recorded session again, frame for frame (headless: as fast as\n"
           "                      it can; in the window: in real time); exit 1 with where it drifted when\n"
           "                      it no longer plays the same, 2 when the file is damaged\n"
           "  --seed N            seed of the game's random numbers (default: a fixed one headless, a new\n"
           "                      one each run in the window; a recording keeps it)\n"
           "  --help              show this text\n";
}

// The first element is already read as an option, so args must come without the program's name.
// Pass a freshly made out: the checks after the loop tell whether an option was given by its
// default, such as an empty string or -1 frames. When an option with a value is repeated, the last
// one wins.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option and moves i onto it, so the loop's own step
        // then passes it. Text starting with two dashes counts as the next option: "--scene
        // --debug" fails with "--scene needs a value". One dash is let through, so "--frames -5"
        // gets ParseWhole's message about the minimum instead.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--content") {
            if (!value(out.contentDir)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--scenario") {
            if (!value(out.scenario)) return false;
        } else if (a == "--platform") {
            if (!value(out.platform)) return false;
            // The parsed platform is dropped and the text kept; parsing here makes a misspelled
            // name fail at the command line.
            if (!engine::ParsePlatform(out.platform)) {
                error = "--platform: unknown platform \"" + out.platform + "\"";
                return false;
            }
        } else if (a == "--lang") {
            if (!value(out.language)) return false;
            if (!IsGameLanguage(out.language)) {
                error = "--lang takes English or Arabic, not \"" + out.language + "\"";
                return false;
            }
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--pad") {
            if (!value(out.pad)) return false;
            auto kind = engine::ParseJoystickKind(out.pad);
            // A name can parse and still give Unknown, which is no pad the bot could play with, so
            // it is refused like a name that does not parse.
            if (!kind || *kind == engine::JoystickKind::Unknown) {
                error = "--pad takes XboxOne, Xbox360, DualShock4, DualSense, SwitchPro or Generic, not \"" + out.pad + "\"";
                return false;
            }
        } else if (a == "--debug") {
            out.debug = true;
        } else if (a == "--touch") {
            out.touch = true;
        } else if (a == "--frames" || a == "--bench-frames") {
            std::string n;
            if (!value(n)) return false;
            long v = 0;
            // Zero is allowed for --frames only. The checks below treat frames >= 0 as given, so
            // "--frames 0" still differs from the default of -1, while benchFrames counts as given
            // from 1 up.
            if (!ParseWhole(a, n, a == "--frames" ? 0 : 1, v, error)) return false;
            (a == "--frames" ? out.frames : out.benchFrames) = v;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--replay") {
            if (!value(out.replay)) return false;
        } else if (a == "--seed") {
            std::string n;
            if (!value(n)) return false;
            unsigned long long v = 0;
            // For an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of
            // wrapping round to the largest seed. One more than the largest value overflows and is
            // refused through ec.
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
            if (n.empty() || ec != std::errc() || p != n.data() + n.size()) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + n + "\"";
                return false;
            }
            out.seed = v;
            // Zero is a valid seed, so the value alone could not tell whether --seed was given.
            out.seedGiven = true;
        } else if (a == "--after") {
            std::string n;
            if (!value(n)) return false;
            char* end = nullptr;
            const double seconds = std::strtod(n.c_str(), &end);
            // strtod also accepts "inf" and "nan", and turns "1e999" into infinity; isfinite
            // refuses all three. The empty test is needed because strtod leaves end at the start
            // of an empty string, which is its end as well, and the text would pass as 0.
            if (n.empty() || end != n.c_str() + n.size() || !std::isfinite(seconds) || seconds < 0) {
                error = "--after needs a number of seconds of at least 0, not \"" + n + "\"";
                return false;
            }
            out.after = seconds;
            out.afterGiven = true;
        } else if (a == "--size") {
            std::string n;
            if (!value(n)) return false;
            // The split is at the first small x: "1280x720" gives "1280" and "720", while
            // "1280x720x2" leaves "720x2" for the height, which ParseWhole refuses.
            const size_t x = n.find('x');
            long w = 0, h = 0;
            // ParseWhole's message would speak of a single number, so it is discarded for one that
            // shows the whole WIDTHxHEIGHT form.
            std::string ignored;
            // The missing x is tested first, so the substr calls run only with a real position.
            // The upper limit also keeps both numbers within int for the casts below.
            if (x == std::string::npos || !ParseWhole(a, n.substr(0, x), 1, w, ignored) || !ParseWhole(a, n.substr(x + 1), 1, h, ignored) ||
                w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, like 1280x720, not \"" + n + "\"";
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
            out.sizeGiven = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Tests the flag and not the value, so "--after 0" without --screenshot is refused too.
    if (out.afterGiven && out.screenshot.empty()) {
        error = "--after goes with --screenshot";
        return false;
    }
    // When both window options are given, the message names --screenshot.
    if (out.headless && (!out.screenshot.empty() || out.benchFrames > 0)) {
        error = std::string(out.screenshot.empty() ? "--bench-frames" : "--screenshot") + " needs the window; leave out --headless";
        return false;
    }
    if (!out.replay.empty() && !out.help) {
        // The recording says how its run started; a flag that changed it would only make it drift.
        const std::pair<bool, const char*> fixed[] = {
            {!out.scenario.empty(), "--scenario"}, {!out.record.empty(), "--record"}, {!out.scene.empty(), "--scene"},
            {!out.language.empty(), "--lang"},     {out.touch, "--touch"},            {out.debug, "--debug"},
            {!out.platform.empty(), "--platform"}, {out.seedGiven, "--seed"},         {!out.dataDir.empty(), "--data-dir"},
            {out.autoplay, "--autoplay"},
        };
        // The first entry given, in table order, is the one named. Options missing from the table,
        // such as --headless, --content, --size and --frames, may go with a replay. A new option
        // that changes how a run starts belongs in the table.
        for (const auto& [given, flag] : fixed) {
            if (given) {
                error = std::string(flag) + " cannot be used with --replay: the recording says how its run started";
                return false;
            }
        }
    }
    if (!out.pad.empty() && !out.autoplay) {
        error = "--pad goes with --autoplay";
        return false;
    }
    if (out.autoplay) {
        if (!out.pad.empty() && out.touch) {
            error = "--pad and --touch are two ways to play: choose one";
            return false;
        }
        // --lang and --data-dir are not refused, because the bot's run makes use of both. As
        // above, frames >= 0 means that even "--frames 0" counts as given.
        for (auto [given, flag] : {std::pair{!out.scenario.empty(), "--scenario"}, std::pair{!out.scene.empty(), "--scene"},
                                   std::pair{out.frames >= 0, "--frames"}, std::pair{out.benchFrames > 0, "--bench-frames"}}) {
            if (given) {
                error = std::string(flag) + " cannot be used with --autoplay: the bot plays the whole game from the first screen";
                return false;
            }
        }
    }
    // --bench-frames needs no test here: a scenario must be headless, and that pair has already
    // been refused above.
    if (!out.scenario.empty() && !out.help) {
        if (!out.headless) {
            error = "--scenario needs --headless";
            return false;
        }
        if (out.frames >= 0) {
            error = "--frames cannot be used with --scenario: the scenario decides how long the run is";
            return false;
        }
    }
    return true;
}

}  // namespace app
