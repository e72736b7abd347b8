// Reading a large scene must stay far below a frame budget: the editor reloads on save.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Json.h"

namespace {

// A scene of 5,000 entities shaped like the ones designers write: a name, a transform and
// a few components with fields.
const engine::JsonValue& Scene() {
    static const engine::JsonValue scene = [] {
        using engine::JsonValue;
        JsonValue entities = JsonValue::MakeArray();
        for (int i = 0; i < 5000; ++i) {
            JsonValue e = JsonValue::MakeObject();
            e.Set("name", JsonValue::MakeString("entity_" + std::to_string(i)));
            e.Set("template", JsonValue::MakeString(i % 3 == 0 ? "props/crate" : "props/barrel_\xC3\xA9t\xC3\xA9"));
            JsonValue pos = JsonValue::MakeArray();
            pos.Push(JsonValue::MakeNumber(i * 0.25));
            pos.Push(JsonValue::MakeNumber(1.5));
            pos.Push(JsonValue::MakeNumber(-i * 0.125 + 0.1));
            e.Set("position", std::move(pos));
            JsonValue rot = JsonValue::MakeArray();
            for (double q : {0.0, 0.7071067811865476, 0.0, 0.7071067811865476}) rot.Push(JsonValue::MakeNumber(q));
            e.Set("rotation", std::move(rot));
            JsonValue comps = JsonValue::MakeArray();
            JsonValue mesh = JsonValue::MakeObject();
            mesh.Set("type", JsonValue::MakeString("mesh"));
            mesh.Set("model", JsonValue::MakeString("models/crate.glb"));
            mesh.Set("castShadows", JsonValue::MakeBool(i % 2 == 0));
            comps.Push(std::move(mesh));
            JsonValue body = JsonValue::MakeObject();
            body.Set("type", JsonValue::MakeString("body"));
            body.Set("mass", JsonValue::MakeNumber(12.5 + i % 7));
            body.Set("shape", JsonValue::MakeString("box"));
            JsonValue extents = JsonValue::MakeArray();
            for (double x : {0.5, 0.5, 0.75}) extents.Push(JsonValue::MakeNumber(x));
            body.Set("extents", std::move(extents));
            comps.Push(std::move(body));
            JsonValue trigger = JsonValue::MakeObject();
            trigger.Set("type", JsonValue::MakeString("trigger"));
            trigger.Set("event", JsonValue::MakeString("pickup"));
            trigger.Set("amount", JsonValue::MakeInt(i % 100));
            trigger.Set("message", JsonValue::MakeString("You found a \"crate\"\n"));
            comps.Push(std::move(trigger));
            e.Set("components", std::move(comps));
            entities.Push(std::move(e));
        }
        JsonValue root = JsonValue::MakeObject();
        root.Set("version", JsonValue::MakeInt(3));
        root.Set("entities", std::move(entities));
        return root;
    }();
    return scene;
}

// As the editor saves it (indented, about 3 MB) and as a build step might (one line, 1.8 MB).
const std::string& SceneText(bool pretty) {
    static const std::string indented = "// scene written by the editor\n" + Scene().Dump(2);
    static const std::string compact = Scene().Dump();
    return pretty ? indented : compact;
}

// A reload as the editor does it: the new tree is read while the old one is still alive and
// the old one is dropped afterwards, with the clock stopped. The heap stays warm, as it does
// in a running game, instead of every iteration paying for pages the allocator gave back.
void BM_ParseScene(benchmark::State& state) {
    const std::string& text = SceneText(state.range(0) != 0);
    engine::JsonValue previous;
    for (auto _ : state) {
        engine::JsonValue v;
        engine::JsonError err;
        if (!engine::ParseJson(text, v, err)) state.SkipWithError(err.Describe().c_str());
        benchmark::DoNotOptimize(v);
        state.PauseTiming();
        previous = std::move(v);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseScene)->ArgName("indented")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Parse and drop: the whole cost of a one-off load, page faults and freeing included.
void BM_ParseAndFreeScene(benchmark::State& state) {
    const std::string& text = SceneText(true);
    for (auto _ : state) {
        engine::JsonValue v;
        engine::JsonError err;
        if (!engine::ParseJson(text, v, err)) state.SkipWithError(err.Describe().c_str());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndFreeScene)->Unit(benchmark::kMillisecond);

void BM_DumpScene(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = Scene().Dump(2);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DumpScene)->Unit(benchmark::kMillisecond);

}  // namespace
