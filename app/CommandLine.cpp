#include "app/CommandLine.h"

#include <charconv>

namespace app {

std::string UsageText() {
    return "usage: ironbloom [options]\n"
           "  --headless          run without a window on a simulated clock\n"
           "  --scene NAME        start in scene NAME (default: the first scene of content/build.json)\n"
           "  --frames N          with --headless: stop after N frames\n"
           "  --content DIR       content directory (default: the game's own content/)\n"
           "  --data-dir DIR      where preferences are kept (default: $XDG_DATA_HOME/ironbloom)\n"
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
    return true;
}

}  // namespace app
