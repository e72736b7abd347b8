#include "packages/localization/RtlFixer.h"

#include "engine/core/Utf8.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A dialogue-sized line: Arabic words with lam-alef ligatures, diacritics, a Latin name,
// numbers and brackets, cut to 200 characters.
std::string MakeArabicLine() {
    const std::string sentence = "مرحباً بك في Ironbloom، لديك 3 أرواح و 2026 نقطة (سلام) الآن ";
    std::string line;
    size_t characters = 0;
    while (characters < 200) {
        for (size_t i = 0; i < sentence.size() && characters < 200;) {
            const size_t length = engine::DecodeUtf8At(sentence, i).length;
            line.append(sentence, i, length);
            i += length;
            ++characters;
        }
    }
    return line;
}

void BM_RtlFixerFixInto200Chars(benchmark::State& state) {
    const std::string line = MakeArabicLine();
    localization::RtlFixer fixer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixer.FixInto(line, true, false));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
// Repeated so the report carries a median; the goal is 20 us or less per line.
BENCHMARK(BM_RtlFixerFixInto200Chars)->Repetitions(5)->ReportAggregatesOnly(true);

// The same line with a colour and a bold tag around some of its words, as rich-text terms have:
// the tags are taken out and written back around their letters.
void BM_RtlFixerFixInto200CharsTagged(benchmark::State& state) {
    const std::string line = "<color=#FFAA00>" + MakeArabicLine() + "</color> <b>لديك 3 أرواح</b>";
    localization::RtlFixer fixer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixer.FixInto(line, true, true));
    }
    state.SetItemsProcessed(state.iterations() * 212);
}
BENCHMARK(BM_RtlFixerFixInto200CharsTagged)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
