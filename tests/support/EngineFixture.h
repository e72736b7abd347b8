/*
 * Lets tests drive the engine's world frame by frame and check which hooks ran, and in what order,
 * as a list of strings. Probe components append "label.hook" entries to the one list behind
 * Events(); a test advances time with Frames() and drains the list with TakeEvents(). EngineTest
 * resets the process and empties that list before and after each test. TempContent stands apart
 * from the fixture: it points the content root at its own directory, and clears the assets and
 * deletes the files when it goes.
 */
#pragma once
// A clean process per test (see ResetProcessState), plus a probe behaviour that records its hooks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"

namespace testsupport {

// Inline with a local static, so all source files of a test program share one list, created on
// first use.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Probe : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("other", &Probe::other)
            .Field("peer", &Probe::peer)
            .Field("onPoke", &Probe::onPoke)
            .Method("Poke", &Probe::Poke)
            .Method("Add", &Probe::Add);
    }

    std::string label = "probe";
    int count = 0;
    float speed = 1.0f;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> peer;
    engine::Callbacks<> onPoke;
    // Turn off to keep long runs from filling the list with frame entries.
    bool logFrames = true;

    void Poke() { Record("poke"); }
    // Leaves no event; its effect shows in count.
    void Add(int n) { count += n; }

    // The label is read at the moment of the event, so entries made before a rename keep the old
    // label.
    void Record(const std::string& what) { Events().push_back(label + "." + what); }

protected:
    void OnWake() override { Record("wake"); }
    void OnEnabled() override { Record("enabled"); }
    void OnFirstFrame() override { Record("first"); }
    void OnFrame() override {
        if (logFrames) Record("frame");
    }
    void OnDisabled() override { Record("disabled"); }
    void OnDestroyed() override { Record("destroyed"); }
};

inline void RegisterProbe() { engine::TypeRegistry::Get().Register<Probe>("Probe"); }

// Writes files under a fresh temporary content root.
class TempContent {
public:
    TempContent() {
        // The process id keeps tests that run side by side apart: object addresses repeat from
        // one process to the next (they do under AddressSanitizer).
        root_ = std::filesystem::temp_directory_path() / ("ib-content-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(counter_++) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        // Process ids get reused, so a directory left by an earlier run may have this name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::Assets::SetContentRoot(root_);
    }
    ~TempContent() {
        engine::Assets::Clear();
        std::error_code ec;
        // The error code overload reports failure without throwing, which in a destructor would
        // end the process.
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps line endings as given; the temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
    static inline int counter_ = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        Events().clear();
        RegisterProbe();
    }
    void TearDown() override {
        engine::ResetProcessState();
        // Cleared after the reset, so events recorded during it are dropped too.
        Events().clear();
    }
    // Runs frames of 1/60 s.
    void Frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(seconds);
    }
    std::vector<std::string> TakeEvents() {
        // Copied before clearing, so the next call returns only later events.
        auto e = Events();
        Events().clear();
        return e;
    }
    engine::LogCapture log_;
};

}  // namespace testsupport
