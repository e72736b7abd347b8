#include "app/CommandLine.h"

#include <charconv>

#include "engine/input/Platform.h"

namespace app {

std::string UsageText() {
    return "usage: ironbloom [options]\n"
           "  --headless          run without a window on a simulated clock\n"
           "  --scene NAME        start in scene NAME (default: the first scene of content/build.json)\n"
           "  --frames N          with --headless: stop after N frames\n"
           "  --content DIR       content directory (default: the game's own content/)\n"
           "  --data-dir DIR      where preferences are kept (default: $XDG_DATA_HOME/ironbloom;\n"
           "                      with --scenario: a fresh temporary directory)\n"
           "  --scenario FILE     with --headless: play a scripted session (tests/scenarios/README.md);\n"
           "                      exit 0 when it passes, 1 when a step fails, 2 when the file is wrong\n"
           "  --platform ID       run as on another platform: LinuxPlayer, WindowsPlayer, OSXPlayer,\n"
           "                      Android, IPhonePlayer, WebGL\n"
           "  --help              show this text\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (!engine::ParsePlatform(out.platform)) {
                error = "--platform: unknown platform \"" + out.platform + "\"";
                return false;
            }
        } else if (a == "--lang") {
            if (!value(out.language)) return false;
            if (out.language != "English" && out.language != "Arabic") {
                error = "--lang takes English or Arabic, not \"" + out.language + "\"";
                return false;
            }
        } else if (a == "--debug") {
            out.debug = true;
        } else if (a == "--touch") {
            out.touch = true;
        } else if (a == "--frames") {
            std::string n;
            if (!value(n)) return false;
            long frames = 0;
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), frames);
            if (ec != std::errc() || p != n.data() + n.size() || frames < 0) {
                error = "--frames needs a whole number of at least 0, not \"" + n + "\"";
                return false;
            }
            out.frames = frames;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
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
