// A HUD-sized localized line (words and numbers, each in its own colour, one with a size tag),
// composed by the custom localizer and collected for drawing every frame, as the quest line is.
// Once the line has been shown, a frame that composes and draws it again must allocate nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/CustomLocalizer.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/RichTextDraw.h"

namespace {

using game::LocalizedInput;
using game::LocalizedInputType;

// "Robots cured 3 of 12" on a rich text under a canvas, shown once in `language`.
game::CustomLocalizer* MakeQuestLine(const char* language) {
    engine::Log::SetEcho(false);
    engine::World::Reset();
    game::RegisterTypes();
    engine::Assets::SetContentRoot(IB_SOURCE_CONTENT_DIR);
    localization::LocalizationManager::Initialize();
    localization::LocalizationManager::SetCurrentLanguage(language);

    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* line = engine::SceneObject::Create("QuestLine", canvas);
    line->AddComponent<engine::RectLayout>()->SetFixed({0, 0}, {10, 10}, {600, 60});
    line->AddComponent<richtext::RichText>();
    auto* localizer = line->AddComponent<game::CustomLocalizer>();
    localizer->SetInputs({LocalizedInput(LocalizedInputType::Word, engine::Color(1, 0.82f, 0.38f, 1), true, false, "RobotsCured"),
                          LocalizedInput(LocalizedInputType::Number, engine::Color::White(), true, false, "3", true, 40),
                          LocalizedInput(LocalizedInputType::Word, engine::Color::White(), true, false, "Of"),
                          LocalizedInput(LocalizedInputType::Number, engine::Color::White(), true, false, "12")});
    engine::World::Get().Tick(1.0 / 60.0);  // the first frame takes the pieces over and shows them
    return localizer;
}

// Each iteration is one frame's work for the line, as the renderer does it: compose, walk the UI
// for its draw list, collect the rich texts from that list. The line's own part (composing and
// collecting) is what must not allocate; the UI's walk is counted apart and reported, since it is
// the same for every widget and not the line's doing.
void ComposeAndDraw(benchmark::State& state, const char* language) {
    game::CustomLocalizer* localizer = MakeQuestLine(language);
    std::vector<engine::UiDrawItem> uiItems;
    std::vector<richtext::RichTextDrawItem> items;
    // Warm up: every buffer reaches its size.
    for (int i = 0; i < 3; ++i) {
        localizer->UpdateLocalizedText();
        engine::UiSystem::Get().CollectDrawables(uiItems);
        richtext::RichTextDraw::Collect(uiItems, items);
    }
    if (items.size() != 1) state.SkipWithError("the line is not in the draw list");

    long lineAllocations = 0;
    long walkAllocations = 0;
    for (auto _ : state) {
        const long start = AllocationCount();
        localizer->UpdateLocalizedText();
        const long composed = AllocationCount();
        engine::UiSystem::Get().CollectDrawables(uiItems);
        const long walked = AllocationCount();
        richtext::RichTextDraw::Collect(uiItems, items);
        lineAllocations += (composed - start) + (AllocationCount() - walked);
        walkAllocations += walked - composed;
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["allocations"] = static_cast<double>(lineAllocations);
    state.counters["uiWalkAllocationsPerFrame"] = static_cast<double>(walkAllocations) / static_cast<double>(state.iterations());
    if (lineAllocations != 0) state.SkipWithError("composing or drawing the cached line allocated");
    engine::World::Reset();
    localization::LocalizationManager::Reset();
}

// The count changing every frame between values the line has shown before (the quest line after a
// cure): the piece is translated anew and the line composed; that must not allocate either. The
// rich text then parses its new text, which is counted apart.
void CountTicking(benchmark::State& state, const char* language) {
    game::CustomLocalizer* localizer = MakeQuestLine(language);
    std::vector<engine::UiDrawItem> uiItems;
    std::vector<richtext::RichTextDrawItem> items;
    static const std::string counts[] = {"3", "4", "11"};
    for (const std::string& count : counts) {
        localizer->UpdateLocalizedInput(1, count);
        engine::UiSystem::Get().CollectDrawables(uiItems);
        richtext::RichTextDraw::Collect(uiItems, items);
    }

    long composeAllocations = 0;
    long drawAllocations = 0;
    size_t next = 0;
    for (auto _ : state) {
        const long start = AllocationCount();
        localizer->UpdateLocalizedInput(1, counts[next]);
        const long composed = AllocationCount();
        engine::UiSystem::Get().CollectDrawables(uiItems);
        const long walked = AllocationCount();
        richtext::RichTextDraw::Collect(uiItems, items);
        composeAllocations += composed - start;
        drawAllocations += AllocationCount() - walked;
        next = (next + 1) % 3;
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["allocations"] = static_cast<double>(composeAllocations);
    state.counters["parseAllocationsPerFrame"] = static_cast<double>(drawAllocations) / static_cast<double>(state.iterations());
    if (composeAllocations != 0) state.SkipWithError("composing the changed line allocated");
    engine::World::Reset();
    localization::LocalizationManager::Reset();
}

void BM_LocalizedLineCountTickingEnglish(benchmark::State& state) { CountTicking(state, "English"); }
void BM_LocalizedLineCountTickingArabic(benchmark::State& state) { CountTicking(state, "Arabic"); }
BENCHMARK(BM_LocalizedLineCountTickingEnglish);
BENCHMARK(BM_LocalizedLineCountTickingArabic);

void BM_LocalizedLineComposeAndDrawEnglish(benchmark::State& state) { ComposeAndDraw(state, "English"); }
void BM_LocalizedLineComposeAndDrawArabic(benchmark::State& state) { ComposeAndDraw(state, "Arabic"); }
BENCHMARK(BM_LocalizedLineComposeAndDrawEnglish);
BENCHMARK(BM_LocalizedLineComposeAndDrawArabic);

}  // namespace
