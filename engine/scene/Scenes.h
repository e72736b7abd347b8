#pragma once
// Scenes: the build list (content/build.json), loading a scene as the only one, background loads
// with the switch held back, and the scene-loaded notification.
//
// A load switches at the end of the frame: the old scene's objects (not the kept ones) are destroyed,
// the new scene's objects are created and wake, then SceneLoaded is raised; first-frame hooks run in
// the next update phase. A background load parses the file and loads its assets on a worker thread,
// reporting 0..0.9; with activation allowed it switches at the end of the frame in which it is
// ready, after which it reports 1 and IsDone().
//
// What the worker has done reaches the game only at one point of the frame: at its end, just
// before the switch is decided, every load in flight is sampled (progress, ready, failed), and
// Progress() and Failed() give that sample until the next frame's end. So a frame reads one value
// from start to end, and the frame a load switches on is a fact of the run rather than of thread
// timing: a session recording keeps the samples, and its replay hands them back through a
// LoadSync in place of the worker's (waiting for the worker where it is behind).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/scene/World.h"

namespace engine {

struct SceneDocument;

// A background load as a frame sees it.
struct LoadSample {
    uint32_t load = 0;  // the run's background loads, numbered from 0 in the order they were asked for
    float progress = 0.0f;
    bool ready = false;   // the worker is done: the scene is read, or it failed
    bool failed = false;  // only with ready
    bool operator==(const LoadSample&) const = default;
};

// Decides what each frame sees of its background loads (see above); the default is what the
// worker says at that moment.
class LoadSync {
public:
    virtual ~LoadSync() = default;
    // Once a frame for every load in flight, in the order they were asked for, with what the
    // worker says now. Returning ready while the worker is not makes the frame wait for it (a
    // replay at a load that took longer this time); `failed` is the worker's own in either case.
    virtual LoadSample Publish(const LoadSample& worker) = 0;
};

// What the last switch cost on the wall clock, for benchmarks: reading the scene file and loading
// its assets (on the worker for a background load, where it runs beside the frames), then the
// switch itself (the old objects destroyed, the new created and woken, the loaded notification).
struct SwitchCost {
    int handle = 0;  // the scene it made active
    bool background = false;
    double readMs = 0.0;
    double switchMs = 0.0;
    std::chrono::steady_clock::time_point ended;
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

class AsyncLoad {
public:
    ~AsyncLoad();
    // As sampled at the end of the last frame (main thread).
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Failed() const { return _failed; }
    void SetAllowSceneActivation(bool allow) { _allow.store(allow); }
    // Blocks until the worker has read the scene (the switch itself still waits for a frame's
    // end) or `timeout` passes; true once it has. For tools and tests, which must not depend
    // on how fast the worker thread happens to run.
    bool WaitUntilPrepared(std::chrono::milliseconds timeout) const;

private:
    friend class Scenes;
    void MarkPrepared();
    mutable std::mutex _mutex;
    mutable std::condition_variable _prepared;
    int _buildIndex = -1;
    uint32_t _number = 0;
    // The worker's side: written on its thread (the error before it is ready).
    std::atomic<float> _workerProgress{0.0f};
    std::atomic<bool> _ready{false};
    std::atomic<bool> _workerFailed{false};
    std::string _error;
    // The frames' side: the last sample.
    float _progress = 0.0f;
    bool _sampledReady = false;
    long long _askedInFrame = -1;  // the frame count when it was asked for
    bool _done = false;
    bool _failed = false;
    std::atomic<bool> _allow{true};
    std::unique_ptr<SceneDocument> _document;
    double _readMs = 0.0;  // the worker's, written before it is ready
    std::thread _worker;
};

class Scenes {
public:
    // Reads content/build.json. Entries are scene names (file scenes/<Name>.json) or
    // {"name": ..., "file": ...}. Returns false with a file:line:column error.
    static bool LoadBuildList(std::string& error);
    static bool SetBuildList(std::vector<std::pair<std::string, std::string>> scenes);  // name, content path
    // The scene a run starts in when none is asked for: build.json's "start", else build index 0.
    static int StartIndex();

    static int SceneCount();
    static std::string SceneName(int buildIndex);
    static std::string SceneFile(int buildIndex);
    static int BuildIndexOf(std::string_view name);

    // Loads as the only scene, at the end of this frame. An unknown scene is logged and ignored.
    static void Load(int buildIndex);
    static void Load(std::string_view name);
    static std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);
    static std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);
    // AsyncLoad::WaitUntilPrepared for every background load in flight; true when all are.
    static bool WaitForBackgroundLoads(std::chrono::milliseconds timeout);

    // Loads at once, inside this call (the start of a run).
    static bool LoadNow(int buildIndex, std::string& error);

    static const SceneInfo& ActiveScene();
    static Notification<const SceneInfo&>& SceneLoaded();
    static const SwitchCost& LastSwitchCost();

    // Called at the end of every frame by the world.
    static void EndOfFrame();
    // Null: the worker's own state. Whoever sets one takes it away again.
    static void SetLoadSync(LoadSync* sync);
    static void Reset();

private:
    static bool Switch(int buildIndex, const SceneDocument& document, bool background, double readMs, std::string& error);
    static void Sample(AsyncLoad& op);
};

}  // namespace engine
