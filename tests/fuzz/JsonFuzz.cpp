// The content JSON reader: every scene, template, input map, mixer and scenario goes through it.
// Beyond not crashing: a failure always has a position, and what parses writes out (both forms
// of Dump) to text that reads back to the same value.
#include "engine/content/Json.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Setup() { fuzz::QuietLog(); }

void ReadsBack(const engine::JsonValue& value, int indent) {
    engine::JsonValue again;
    engine::JsonError error;
    const std::string text = value.Dump(indent);
    IB_FUZZ_CHECK(engine::ParseJson(text, again, error));
    IB_FUZZ_CHECK(again == value);
}

void OneInput(const uint8_t* data, size_t size) {
    engine::JsonValue value;
    engine::JsonError error;
    if (engine::ParseJson(fuzz::AsText(data, size), value, error)) {
        ReadsBack(value, -1);
        ReadsBack(value, 2);
    } else {
        IB_FUZZ_CHECK(error.pos.IsKnown());
        IB_FUZZ_CHECK(!error.message.empty());
        IB_FUZZ_CHECK(value.IsNull());  // a failed parse leaves the output untouched
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("json", Setup, OneInput)
