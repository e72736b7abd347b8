#pragma once
// The ironbloom command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string scene;
    long frames = -1;  // frames to run (-1: until quit)
    std::string contentDir;
    std::string dataDir;
    // Window runs.
    std::string screenshot;     // save this PNG once `after` seconds of game time have passed, then exit
    double after = 0.0;
    bool afterGiven = false;
    long benchFrames = -1;      // render this many frames, then print frame-time figures
    bool touch = false;         // on-screen touch controls on a desktop; the mouse acts as a finger
    std::string platform;       // a runtime platform name in place of the one the game runs on
    int width = 1280;
    int height = 720;
};

// Parses argv; returns false with a message on an unknown flag or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
std::string UsageText();

}  // namespace app
