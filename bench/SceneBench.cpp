// Parsing and creating a generated scene of 5,000 objects; raising a notification with 100 listeners.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

#include "AllocationCounter.h"

namespace {

// Serves both benchmarks: the scene text fills its three reflected fields, and the notification
// calls Heard. The heard counter is not reflected, so scene data has no field to set it through.
class BenchSpinner : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<BenchSpinner>& t) {
        t.Field("speed", &BenchSpinner::speed).Field("axis", &BenchSpinner::axis).Field("label", &BenchSpinner::label);
    }
    float speed = 1.0f;
    engine::Vector3 axis{0, 1, 0};
    std::string label;
    int heard = 0;
    void Heard() { ++heard; }
};

// Each group is one parent with 49 children, 50 objects in all, so 5,000 gives 100 groups. The
// division drops a remainder: 5,020 still yields 5,000 objects, and fewer than 50 yields an empty
// list.
std::string GenerateScene(int objects) {
    std::string s = "{\"objects\": [\n";
    int groups = objects / 50;
    for (int g = 0; g < groups; ++g) {
        s += "{\"name\": \"Group " + std::to_string(g) + "\", \"position\": [" + std::to_string(g) + ", 0, 0], \"children\": [\n";
        for (int i = 0; i < 49; ++i) {
            s += "  {\"name\": \"Item " + std::to_string(i) + "\", \"position\": [0, " + std::to_string(i) +
                 ", 1.5], \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"BenchSpinner\", \"speed\": 2.5, \"axis\": [1, 0, 0], "
                 "\"label\": \"item\"}]}";
            // Items 0 to 47 end with a comma and item 48 without one, since JSON allows no
            // trailing comma; the groups follow the same rule.
            s += i + 1 < 49 ? ",\n" : "\n";
        }
        s += "]}";
        s += g + 1 < groups ? ",\n" : "\n";
    }
    s += "]}\n";
    return s;
}

void BM_ParseAndCreateScene5000(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // The registered name has to match the "type" that GenerateScene writes, and registration has
    // to come before the text is prepared.
    engine::TypeRegistry::Get().Register<BenchSpinner>("BenchSpinner");
    const std::string text = GenerateScene(5000);
    // Counted while the scene stands: each iteration's reset empties the world again.
    size_t created = 0;
    for (auto _ : state) {
        engine::SceneDocument doc;
        std::string error;
        if (!engine::PrepareSceneText(text, "scenes/Generated.json", doc, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto roots = engine::InstantiateScene(doc);
        benchmark::DoNotOptimize(roots.data());
        // Counting and tearing down the world stay out of the timing, so an iteration measures
        // parsing and creation, plus the release of its locals.
        state.PauseTiming();
        created = engine::World::Get().ObjectCount();
        engine::World::Reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(created);
}
BENCHMARK(BM_ParseAndCreateScene5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RaiseNotification100Listeners(benchmark::State& state) {
    engine::World::Reset();
    std::vector<BenchSpinner*> listeners;
    engine::Notification<> n;
    for (int i = 0; i < 100; ++i) {
        auto* b = engine::SceneObject::Create("L")->AddComponent<BenchSpinner>();
        n.AddListener(b, &BenchSpinner::Heard);
        listeners.push_back(b);
    }
    // One raise before counting starts keeps any first-call allocation out of the total.
    n.Raise();
    long before = AllocationCount();
    for (auto _ : state) n.Raise();
    long allocations = AllocationCount() - before;
    // This is the total over all iterations, not a per-raise average, so a single allocation
    // anywhere in the loop fails the benchmark.
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("raising allocated");
    engine::World::Reset();
}
BENCHMARK(BM_RaiseNotification100Listeners);

}  // namespace
