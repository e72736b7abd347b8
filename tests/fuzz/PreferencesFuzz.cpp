// The preference file, which survives crashes, full disks and hand editing. Whatever the file
// holds, loading never loses it: a clean file stays where it is, a damaged one is moved aside
// byte for byte and the store starts empty. And whatever a player's values hold (any bytes in
// keys and texts, any float), they save and read back exactly.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

fs::path g_dir;

void Setup() {
    fuzz::QuietLog();
    g_dir = fuzz::ScratchDir() / "data";
    engine::SetDataDir(g_dir);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one file in the data directory besides prefs.txt: where a damaged file went.
fs::path OnlyAside() {
    fs::path found;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(g_dir)) {
        if (entry.path().filename() == "prefs.txt") continue;
        found = entry.path();
        ++count;
    }
    IB_FUZZ_CHECK(count == 1);
    return found;
}

void OneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir);
    {
        std::ofstream out(Preferences::FilePath(), std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    Preferences::Reset();
    Preferences::Load();
    const bool damaged = !engine::Log::Lines().empty();
    if (damaged) {
        IB_FUZZ_CHECK(!fs::exists(Preferences::FilePath()));
        IB_FUZZ_CHECK(ReadAll(OnlyAside()) == text);
    } else {
        IB_FUZZ_CHECK(ReadAll(Preferences::FilePath()) == text);
    }

    // Round trip: the input itself as a text, as a key, and its first bytes as a float and an int.
    float f = 0.0f;
    int i = 0;
    std::memcpy(&f, data, std::min(size, sizeof f));
    std::memcpy(&i, data, std::min(size, sizeof i));
    const std::string key(text);
    const bool keyClashes = key == "fuzz.text" || key == "fuzz.float" || key == "fuzz.int";
    Preferences::SetString(key, "by key");
    Preferences::SetString("fuzz.text", text);
    Preferences::SetFloat("fuzz.float", f);
    Preferences::SetInt("fuzz.int", i);
    IB_FUZZ_CHECK(Preferences::Save());
    engine::Log::ClearLines();
    Preferences::Reset();
    IB_FUZZ_CHECK(Preferences::GetString("fuzz.text") == text);
    IB_FUZZ_CHECK(keyClashes || Preferences::GetString(key) == "by key");
    const float back = Preferences::GetFloat("fuzz.float", 1.0f);
    IB_FUZZ_CHECK(std::memcmp(&back, &f, sizeof f) == 0 || (std::isnan(back) && std::isnan(f)));
    IB_FUZZ_CHECK(Preferences::GetInt("fuzz.int") == i);
    IB_FUZZ_CHECK(engine::Log::Lines().empty());  // what we wrote read back clean
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("preferences", Setup, OneInput)
