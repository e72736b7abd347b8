// The game's text conversions (colours, vectors, lists, plain values) read stored lines and
// content from players' machines. None of them may fail: bad text gives the documented default.
// What they write reads back: exactly for the shortest forms and lists, to the written decimals
// for the fixed forms.
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "game/localization/ConversionManager.h"
#include "game/localization/LocalizeHandler.h"
#include "game/GameTypes.h"

namespace {

using game::ConversionManager;

void Setup() {
    fuzz::QuietLog();
    game::RegisterTypes();  // the enum names ParseEnum looks up
}

// A value written with `decimals` fixed decimals reads back within half the last place.
bool Close(float written, float read, int decimals) {
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-6 * std::fabs(static_cast<double>(written));
    return std::fabs(static_cast<double>(written) - static_cast<double>(read)) <= tolerance;
}

bool Finite(const engine::Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

void OneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);

    const float number = ConversionManager::GetFloat(text);
    IB_FUZZ_CHECK(std::isfinite(number));
    float tried = 12345.0f;
    if (ConversionManager::TryGetFloat(text, tried)) {
        IB_FUZZ_CHECK(tried == number);
    } else {
        IB_FUZZ_CHECK(tried == 12345.0f && number == 0.0f);
    }
    (void)ConversionManager::GetInt(text);
    (void)ConversionManager::GetBool(text);
    const game::GameLanguages language = ConversionManager::ParseEnum(text, game::GameLanguages::Arabic);
    IB_FUZZ_CHECK(language == game::GameLanguages::English || language == game::GameLanguages::Arabic);

    const engine::Color hex = ConversionManager::HexToColor(text);
    for (const float c : {hex.r, hex.g, hex.b}) IB_FUZZ_CHECK(c >= 0.0f && c <= 1.0f);
    IB_FUZZ_CHECK(hex.a == 1.0f);
    const engine::Color32 bytes = ConversionManager::ToColor32(hex);
    const engine::Color32 again = ConversionManager::ToColor32(ConversionManager::HexToColor(ConversionManager::ColorToHex(bytes)));
    IB_FUZZ_CHECK(again.r == bytes.r && again.g == bytes.g && again.b == bytes.b);

    const engine::Color shortest = ConversionManager::GetColor(text);
    IB_FUZZ_CHECK(Finite(shortest));
    IB_FUZZ_CHECK(ConversionManager::GetColor(ConversionManager::GetColor(shortest)) == shortest);

    const engine::Color fixed = ConversionManager::StringToColor(text);
    IB_FUZZ_CHECK(Finite(fixed));
    const engine::Color fixedAgain = ConversionManager::StringToColor(ConversionManager::ColorToString(fixed));
    IB_FUZZ_CHECK(Close(fixed.r, fixedAgain.r, 2) && Close(fixed.g, fixedAgain.g, 2) && Close(fixed.b, fixedAgain.b, 2) &&
                  Close(fixed.a, fixedAgain.a, 2));

    const engine::Vector2 v2 = ConversionManager::GetVector2(text);
    const engine::Vector2 v2Again = ConversionManager::GetVector2(ConversionManager::GetVector2(v2));
    IB_FUZZ_CHECK(Close(v2.x, v2Again.x, 2) && Close(v2.y, v2Again.y, 2));
    const engine::Vector3 v3 = ConversionManager::GetVector3(text);
    const engine::Vector3 v3Again = ConversionManager::GetVector3(ConversionManager::GetVector3(v3));
    IB_FUZZ_CHECK(Close(v3.x, v3Again.x, 2) && Close(v3.y, v3Again.y, 2) && Close(v3.z, v3Again.z, 2));

    // The stored lines' own dividers, and whatever the text starts with.
    for (const char divider : {'_', ',', text.empty() ? ';' : text.front()}) {
        const std::vector<std::string> pieces = ConversionManager::GetList(text, divider);
        IB_FUZZ_CHECK(!pieces.empty());
        IB_FUZZ_CHECK(ConversionManager::ListToString(pieces, divider) == text);
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("conversions", Setup, OneInput)
