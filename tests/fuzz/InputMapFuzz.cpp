// The input maps (content/input.json): keys, buttons, sticks and touch controls to actions. A
// map that loads only holds bindings the devices can answer; one that does not load leaves the
// configuration in use untouched.
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "packages/inputmap/InputMapConfig.h"

namespace {

void Setup() { fuzz::QuietLog(); }

void OneInput(const uint8_t* data, size_t size) {
    inputmap::InputMapConfig config;
    config.stickDeadZone = 0.5f;  // a marker: a load that fails must leave it
    const inputmap::LoadReport report = inputmap::ParseInputMapConfig(fuzz::AsText(data, size), "input.json", config);
    if (!report.loaded) {
        IB_FUZZ_CHECK(!report.problems.empty());
        IB_FUZZ_CHECK(config.stickDeadZone == 0.5f && config.maps.empty());
    } else {
        IB_FUZZ_CHECK(std::isfinite(config.stickDeadZone) && std::isfinite(config.triggerDeadZone));
        for (const inputmap::ControllerMap& map : config.maps) {
            for (const inputmap::Binding& binding : map.bindings) {
                IB_FUZZ_CHECK(binding.action >= 0);
                IB_FUZZ_CHECK(std::isfinite(binding.scale) && std::isfinite(binding.sign));
            }
        }
    }
    for (const inputmap::LoadProblem& problem : report.problems) IB_FUZZ_CHECK(problem.message.rfind("input.json", 0) == 0);
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("input_map", Setup, OneInput)
