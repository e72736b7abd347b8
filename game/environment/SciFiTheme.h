#pragma once
// One colour theme of the sci-fi interior: the values the three base surface materials and the
// stripe material take under it. The four built-in themes are made by ThemeManager::Initialze().
#include <array>

#include "engine/math/Color.h"

namespace game {

// The properties of one base material, under the names its shader reads with a leading "_"
// ("_BaseColor", ...).
struct MatPropertySetBase {
    engine::Color BaseColor;
    engine::Color BaseColorOverlay;
    engine::Color BaseDirtColor;
    engine::Color DetailColor;
    float BaseNormalStrength = 0.0f;
    float BaseSmoothness = 0.0f;
    float BaseDirtStrength = 0.0f;
    float BaseMetallic = 0.0f;
    float DetailEdgeWear = 0.0f;
    float DetailEdgeSmoothness = 0.0f;
    float DetailDirtStrength = 0.0f;
    float DetailOcclusionStrength = 0.0f;
};

struct MatPropertySetStripes {
    engine::Color TintColor;
    float WearAmount = 0.0f;
    float DirtAmount = 0.0f;
    float ScratchesAmount = 0.0f;
};

struct SciFiTheme {
    static constexpr int NUM_BASEMAT = 3;
    std::array<MatPropertySetBase, NUM_BASEMAT> MatBaseProperties{};
    MatPropertySetStripes MatStripeProperties{};
};

}  // namespace game
