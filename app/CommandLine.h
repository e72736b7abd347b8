#pragma once
// The ironbloom command line.
#include <cstdint>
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
    std::string scenario;  // headless: play this scenario file and exit with its result
    std::string platform;  // a RuntimePlatform name the run pretends to be on
    // The bot plays the game from a first start (app/autoplay/AutoplayRun.h); --lang is then the
    // language it picks, and it plays with the keyboard and mouse, a pad of this kind, or touch.
    bool autoplay = false;
    std::string pad;  // a JoystickKind name: XboxOne, DualShock4, ...
    // Kept for the game to read: its debug tools, interface language and on-screen touch controls.
    bool debug = false;
    std::string language;  // "English" or "Arabic"; empty: the player's saved choice
    bool touch = false;
    // Window runs.
    std::string screenshot;  // save this PNG once `after` seconds of game time have passed, then exit
    double after = 0.0;
    bool afterGiven = false;
    long benchFrames = -1;   // render this many frames, then print frame-time figures
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --size: the window keeps it, whatever the player's settings say
    // Sessions: write one as it plays, or play one again; the shared random generator's seed.
    std::string record;
    std::string replay;
    uint64_t seed = 0;
    bool seedGiven = false;
};

// The interface languages the game ships ("English", "Arabic").
bool IsGameLanguage(const std::string& name);

// Parses argv; returns false with a message on an unknown flag or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
std::string UsageText();

}  // namespace app
