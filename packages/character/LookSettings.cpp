/*
 * Supplies the look settings from an installed source, or the defaults, with the sensitivity made
 * finite and not negative.
 */
#include "packages/character/LookSettings.h"

#include <algorithm>
#include <cmath>

namespace character {
namespace {
LookSettings::Source& SourceSlot() {
    static LookSettings::Source source;
    return source;
}
}  // namespace

void LookSettings::SetSource(Source source) { SourceSlot() = std::move(source); }

LookSettings LookSettings::Current() {
    const Source& source = SourceSlot();
    LookSettings settings = source ? source() : LookSettings{};
    // Infinity also reads as 1, while -2 reads as 0.
    settings.sensitivity = std::isfinite(settings.sensitivity) ? std::max(0.0f, settings.sensitivity) : 1.0f;
    return settings;
}

}  // namespace character
