/*
 * Keeps the list of loadable scenes and replaces the running scene with another. Load only notes
 * an index, while LoadAsync starts a thread that reads the scene's document and leaves creating
 * the objects to the thread that runs EndOfFrame. EndOfFrame handles the background loads first
 * and then the noted one, and both ways meet in Switch. The shared state is a single SceneState,
 * which hears of frame ends and world resets as a WorldSystem.
 */
#include "engine/scene/Scenes.h"

#include <algorithm>

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct SceneState : WorldSystem {
    std::vector<std::pair<std::string, std::string>> build;
    SceneInfo active;
    int nextHandle = 2;
    int startIndex = 0;
    // The scene asked for by Load, or -1 for none. There is one slot, so the last request of a
    // frame wins.
    int pendingIndex = -1;
    // Background loads not yet switched to or failed, in the order they were asked for.
    std::vector<std::shared_ptr<AsyncLoad>> loads;
    uint32_t loadsAsked = 0;
    LoadSync* loadSync = nullptr;
    Notification<const SceneInfo&> loaded;
    SwitchCost lastCost;
    bool registered = false;

    void OnEndFrame() override { Scenes::EndOfFrame(); }
    // The build list, the start index and the load sync survive a reset. Dropping the last
    // reference to a load waits for its worker, through the destructor.
    void OnWorldReset() override {
        pendingIndex = -1;
        loads.clear();
        loadsAsked = 0;
    }
};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

SceneState& State() {
    static SceneState state;
    // Registers with the world on first use, so no scene is switched at a frame's end until
    // something has called State.
    if (!state.registered) {
        state.registered = true;
        World::Get().AddSystem(&state);
    }
    return state;
}

}  // namespace

AsyncLoad::~AsyncLoad() {
    // The worker writes into this object through a plain pointer, so the object must outlive it.
    // Destroying a std::thread that is still joinable would also end the program.
    if (_worker.joinable()) _worker.join();
}

bool Scenes::LoadBuildList(std::string& error) {
    std::filesystem::path file;
    if (!Assets::Resolve("build.json", file, error)) return false;
    JsonValue doc;
    JsonError jerr;
    if (!ParseJsonFile(file, doc, jerr)) {
        error = FormatPos("build.json", jerr.pos) + ": " + jerr.message;
        return false;
    }
    const JsonValue& scenes = doc.Get("scenes");
    if (!doc.IsObject() || !scenes.IsArray()) {
        error = FormatPos("build.json", doc.Pos()) + ": expected {\"scenes\": [...]}";
        return false;
    }
    // Collected apart from the live list, so an error anywhere in the file leaves the current list
    // and start index as they were.
    std::vector<std::pair<std::string, std::string>> list;
    for (const JsonValue& entry : scenes.Items()) {
        std::string name, path;
        if (entry.IsString()) {
            // A plain string "Menu" stands for the file scenes/Menu.json; an object may name
            // another file.
            name = entry.AsString();
            path = "scenes/" + name + ".json";
        } else if (entry.IsObject() && entry.Get("name").IsString()) {
            name = entry.Get("name").AsString();
            path = entry.Get("file").IsString() ? entry.Get("file").AsString() : "scenes/" + name + ".json";
        } else {
            error = FormatPos("build.json", entry.Pos()) + ": expected a scene name or {\"name\", \"file\"}";
            return false;
        }
        // Names must be unique because BuildIndexOf returns the first match.
        for (const auto& [existing, p] : list) {
            if (existing == name) {
                error = FormatPos("build.json", entry.Pos()) + ": scene \"" + name + "\" is listed twice";
                return false;
            }
        }
        std::filesystem::path resolved;
        // Resolved only to report a bad path now; the list keeps the unresolved path.
        if (!Assets::Resolve(path, resolved, error)) {
            error = FormatPos("build.json", entry.Pos()) + ": " + error;
            return false;
        }
        list.emplace_back(std::move(name), std::move(path));
    }
    // Without "start" the first scene is used. With scenes A, B, C and "start": "C" the index
    // becomes 2; a name not in the list, or a value that is no string, leaves -1 and is refused.
    int start = 0;
    if (const JsonValue* startName = doc.Find("start")) {
        start = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (startName->IsString() && list[i].first == startName->AsString()) start = static_cast<int>(i);
        if (start < 0) {
            error = FormatPos("build.json", startName->Pos()) + ": \"start\" must name a scene of the list";
            return false;
        }
    }
    for (const auto& [key, value] : doc.Members()) {
        if (key != "scenes" && key != "start") {
            error = FormatPos("build.json", value.Pos()) + ": unknown property \"" + key + "\"";
            return false;
        }
    }
    SetBuildList(std::move(list));
    // Must follow SetBuildList, which puts the start index back to 0.
    State().startIndex = start;
    return true;
}

int Scenes::StartIndex() { return State().startIndex; }

bool Scenes::SetBuildList(std::vector<std::pair<std::string, std::string>> scenes) {
    State().build = std::move(scenes);
    State().startIndex = 0;
    return true;
}

int Scenes::SceneCount() { return static_cast<int>(State().build.size()); }

std::string Scenes::SceneName(int buildIndex) {
    auto& b = State().build;
    // An index outside the list gives an empty string, so callers can build messages from it
    // unchecked.
    return buildIndex >= 0 && buildIndex < static_cast<int>(b.size()) ? b[buildIndex].first : std::string();
}

std::string Scenes::SceneFile(int buildIndex) {
    auto& b = State().build;
    return buildIndex >= 0 && buildIndex < static_cast<int>(b.size()) ? b[buildIndex].second : std::string();
}

int Scenes::BuildIndexOf(std::string_view name) {
    auto& b = State().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].first == name) return static_cast<int>(i);
    return -1;
}

void Scenes::Load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("cannot load scene with build index " + std::to_string(buildIndex) + ": not in the build list");
        return;
    }
    // Nothing is loaded inside the call: the caller's own scene stays until EndOfFrame.
    State().pendingIndex = buildIndex;
}

void Scenes::Load(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("cannot load scene \"" + std::string(name) + "\": not in the build list");
        return;
    }
    Load(index);
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncLoad>();
    op->_buildIndex = buildIndex;
    op->_askedInFrame = Time::FrameCount();
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("cannot load scene with build index " + std::to_string(buildIndex) + ": not in the build list");
        // A bad index still gives an operation, already failed and done, and it never enters the
        // list of loads.
        op->_failed = true;
        op->_done = true;
        return op;
    }
    // Numbered in the order of asking, which identifies the load to the load sync.
    op->_number = State().loadsAsked++;
    op->_document = std::make_unique<SceneDocument>();
    std::string file = SceneFile(buildIndex);
    // The plain pointer does not keep the operation alive; its destructor joins the worker
    // instead.
    AsyncLoad* raw = op.get();
    op->_worker = std::thread([raw, file] {
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        bool ok = PrepareScene(file, *raw->_document, error, [raw](float p) {
            // Held at 0.9 until the switch, as the loader's progress bar expects.
            float value = 0.9f * p;
            // Progress never goes back. Only the worker writes it, so the separate load and store
            // cannot lose a value.
            if (value > raw->_workerProgress.load()) raw->_workerProgress.store(value);
        });
        if (!ok) {
            raw->_error = error;
            raw->_workerFailed = true;
        } else {
            raw->_workerProgress.store(0.9f);
        }
        raw->_readMs = MsSince(started);
        // Comes last: whoever sees the load as ready may then read the error, the failure flag and
        // the read time.
        raw->MarkPrepared();
    });
    State().loads.push_back(op);
    return op;
}

void AsyncLoad::MarkPrepared() {
    {
        // Set under the lock so that a waiter cannot test the flag, miss the notification and then
        // sleep until its timeout.
        std::lock_guard lock(_mutex);
        _ready = true;
    }
    _prepared.notify_all();
}

bool AsyncLoad::WaitUntilPrepared(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    // Returns at once if the load is ready already, and false if the time runs out first. A failed
    // read counts as prepared too.
    return _prepared.wait_for(lock, timeout, [this] { return _ready.load(); });
}

bool Scenes::WaitForBackgroundLoads(std::chrono::milliseconds timeout) {
    // One deadline for all loads: with 100 ms given and 70 ms spent on the first, the second has
    // 30 ms left. Past the deadline the wait is 0, which still accepts a load that is ready.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (const std::shared_ptr<AsyncLoad>& op : State().loads) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!op->WaitUntilPrepared(std::max(left, std::chrono::milliseconds(0)))) return false;
    }
    return true;
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) Log::Error("cannot load scene \"" + std::string(name) + "\": not in the build list");
    // An unknown name goes on as -1, so the caller gets a failed operation and not a null pointer.
    return LoadAsync(index);
}

bool Scenes::LoadNow(int buildIndex, std::string& error) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        error = "no scene with build index " + std::to_string(buildIndex);
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    SceneDocument doc;
    // The document is read before Switch unloads anything, so a scene that cannot be read leaves
    // the current one running.
    if (!PrepareScene(SceneFile(buildIndex), doc, error)) return false;
    return Switch(buildIndex, doc, false, MsSince(started), error);
}

const SceneInfo& Scenes::ActiveScene() { return State().active; }

Notification<const SceneInfo&>& Scenes::SceneLoaded() { return State().loaded; }

const SwitchCost& Scenes::LastSwitchCost() { return State().lastCost; }

bool Scenes::Switch(int buildIndex, const SceneDocument& document, bool background, double readMs, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    SceneState& s = State();
    World& world = World::Get();
    world.UnloadSceneObjects();
    // The handle is new for every switch, even to the same scene, and is made active before the
    // new objects are created.
    s.active = SceneInfo{SceneName(buildIndex), buildIndex, s.nextHandle++};
    world.SetActiveSceneHandle(s.active.handle);
    try {
        InstantiateScene(document);
    } catch (const ContentError& e) {
        // The early return skips the notification and the cost record, so both tell only of
        // switches that went through.
        error = e.what();
        Log::Error(std::string("scene load failed: ") + e.what());
        return false;
    }
    // What only the old scene used can go now.
    Assets::ReleaseUnused();
    // A copy, so that the listeners' reference does not change under them if the active scene is
    // replaced meanwhile.
    SceneInfo info = s.active;
    s.loaded.Raise(info);
    // Measured after the listeners have run, so their time is part of the switch cost.
    s.lastCost = SwitchCost{info.handle, background, readMs, MsSince(started), std::chrono::steady_clock::now()};
    return true;
}

void Scenes::SetLoadSync(LoadSync* sync) { State().loadSync = sync; }

// Settles what the game sees of a load this frame: the worker's state, changed where needed by the
// load sync.
void Scenes::Sample(AsyncLoad& op) {
    // A replay waits this long for a worker that is behind the recording; past it the load is
    // taken as not ready yet, and the replay reports the drift that follows.
    constexpr auto BEHIND_WAIT = std::chrono::seconds(60);
    LoadSample worker{op._number, op._workerProgress.load(), op._ready.load(), false};
    // The failure flag counts only once the worker is ready.
    worker.failed = worker.ready && op._workerFailed.load();
    // The frame that asked for a load ends while its worker may or may not have begun: what it
    // sees would depend on the machine's speed and load. It sees a load that has just begun, so
    // every run plays the same frames; later frames find the worker done (runs that keep to
    // simulated time wait for it before each frame).
    if (op._askedInFrame == Time::FrameCount()) worker = LoadSample{op._number, 0.0f, false, false};
    LoadSample shown = State().loadSync ? State().loadSync->Publish(worker) : worker;
    // The sync may report a load as ready before this run's worker is; the switch needs the
    // document, so wait for it here.
    if (shown.ready && !worker.ready) {
        if (!op.WaitUntilPrepared(BEHIND_WAIT)) {
            Log::Error("background load of \"" + SceneName(op._buildIndex) + "\" still not read after " +
                       std::to_string(BEHIND_WAIT.count()) + " s; its switch waits");
            shown.ready = false;
        }
    }
    op._progress = shown.progress;
    op._sampledReady = shown.ready;
    // Taken from the worker and not from the shown sample, since this run's own document decides
    // whether it can switch.
    op._failed = shown.ready && op._workerFailed.load();
}

void Scenes::EndOfFrame() {
    SceneState& s = State();
    // A finished background load whose switch is allowed wins over nothing; an ordinary load
    // requested in the same frame comes after it.
    for (size_t i = 0; i < s.loads.size(); ++i) {
        // A reference of its own keeps the operation alive after it is erased from the list below.
        std::shared_ptr<AsyncLoad> op = s.loads[i];
        Sample(*op);
        if (!op->_sampledReady) continue;
        // The worker has already marked itself prepared, so this wait is short.
        if (op->_worker.joinable()) op->_worker.join();
        if (op->_failed) {
            Log::Error("background load of \"" + SceneName(op->_buildIndex) + "\" failed: " + op->_error);
            op->_done = true;
            // Stepping back makes the loop visit the entry that moves into the gap: after erasing
            // index 2, i goes to 1 and then to 2 again. At index 0 the unsigned value wraps round
            // and the increment brings it back to 0.
            s.loads.erase(s.loads.begin() + static_cast<long>(i--));
            continue;
        }
        // A load not yet allowed stays in the list with its document and is looked at again next
        // frame.
        if (!op->_allow.load()) continue;
        std::string error;
        bool ok = Switch(op->_buildIndex, *op->_document, true, op->_readMs, error);
        op->_document.reset();
        op->_progress = 1.0f;
        op->_failed = !ok;
        op->_error = error;
        // Set for a failed switch as well, so done means finished and not succeeded.
        op->_done = true;
        s.loads.erase(s.loads.begin() + static_cast<long>(i--));
    }
    if (s.pendingIndex >= 0) {
        int index = s.pendingIndex;
        // Cleared before loading, so a Load called while the new scene wakes is kept for the next
        // frame's end.
        s.pendingIndex = -1;
        std::string error;
        if (!LoadNow(index, error)) Log::Error("loading scene \"" + SceneName(index) + "\" failed: " + error);
    }
}

void Scenes::Reset() {
    SceneState& s = State();
    for (auto& op : s.loads)
        if (op->_worker.joinable()) op->_worker.join();
    s.loads.clear();
    s.loadsAsked = 0;
    // The build list, the start index, the load sync and the handle counter are left alone, so
    // handles from before the reset are not given out again.
    s.pendingIndex = -1;
    s.active = SceneInfo{};
    s.lastCost = SwitchCost{};
    s.loaded.RemoveAllListeners();
}

}  // namespace engine
