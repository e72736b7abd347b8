#pragma once
// Start-up and the frame loop around the world.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Backend.h"

namespace engine {

struct EngineOptions {
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir;  // empty: the default data directory
    std::string firstScene;         // empty: build index 0
    bool validateContent = true;    // check every scene of the build list before starting
    // Runs once content and preferences are set up, before the first scene loads.
    std::function<void()> beforeFirstScene;
};

// A tool that follows a run frame by frame (recording a session, replaying one). It sees every
// frame that Engine::Frame runs, whichever loop drives it (the window, headless, a scenario).
class FrameTap {
public:
    virtual ~FrameTap() = default;
    // Before input is polled, with the backend's time step; the frame runs the step returned.
    virtual double BeginFrame(double backendSeconds) = 0;
    // After the frame has been presented.
    virtual void EndFrame() = 0;
};

class Engine {
public:
    // Sets up content and preferences, checks the content and loads the first scene. Returns false
    // with a message (a content error names file:line:column).
    static bool Start(const EngineOptions& options, std::string& error);
    // Checks every scene of the build list and the templates they use, without creating objects,
    // then the files registered with ContentChecks (input maps, term table).
    static bool ValidateContent(std::string& error);

    // One frame: poll input, tick the world, present.
    static void Frame(Backend& backend);
    // Runs frames until `frames` have run (negative: until quit). Returns the number run.
    static long Run(Backend& backend, long frames, const std::function<bool()>& keepGoing = {});

    static void RequestQuit() { _quit = true; }
    static bool QuitRequested() { return _quit; }
    // Per-frame hooks for tools (scenario runner, screenshots) after each frame.
    static void SetAfterFrame(std::function<void()> hook) { _afterFrame = std::move(hook); }
    // One tap at a time (null removes it); whoever sets it takes it away, Reset leaves it.
    static void SetFrameTap(FrameTap* tap) { _tap = tap; }
    // Shuts down: every object goes, content caches are emptied.
    static void Shutdown();
    // Forgets a quit request and the after-frame hook, for another run in the same process.
    static void Reset() {
        _quit = false;
        _afterFrame = nullptr;
    }

private:
    static inline bool _quit = false;
    static inline std::function<void()> _afterFrame;
    static inline FrameTap* _tap = nullptr;
};

}  // namespace engine
