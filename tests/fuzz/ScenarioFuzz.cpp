// Scenario files: scripted sessions a tester writes by hand. Parsing checks the whole file before
// anything runs, and a file it refuses is named with a position in the message.
#include <string>

#include "engine/tools/Scenario.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Setup() { fuzz::QuietLog(); }

void OneInput(const uint8_t* data, size_t size) {
    engine::Scenario scenario;
    std::string error;
    if (engine::Scenario::Parse(fuzz::AsText(data, size), "fuzz.json", scenario, error)) {
        int index = 0;
        for (const engine::ScenarioStep& step : scenario.Steps()) {
            IB_FUZZ_CHECK(step.index == ++index);
            (void)step.input.Describe();
        }
    } else {
        IB_FUZZ_CHECK(error.rfind("fuzz.json", 0) == 0);
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("scenario", Setup, OneInput)
