// The settings line, read back from the preference file on every start. Whatever the line holds,
// reading is all or nothing: a line it takes writes out again to a line that reads the same, and
// one it refuses leaves the defaults and says why.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "game/settings/GameSettings.h"

namespace {

void Setup() { fuzz::QuietLog(); }

void OneInput(const uint8_t* data, size_t size) {
    game::GameSettings settings;
    std::string error;
    if (settings.DeSerialize(fuzz::AsText(data, size), &error)) {
        const std::string line = settings.Serialize();
        game::GameSettings again;
        IB_FUZZ_CHECK(again.DeSerialize(line));
        IB_FUZZ_CHECK(again.Serialize() == line);
    } else {
        IB_FUZZ_CHECK(settings == game::GameSettings{});
        IB_FUZZ_CHECK(!error.empty());
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("settings_line", Setup, OneInput)
