#pragma once
// What the surface shader needs of each material, read from its named properties once per change
// of the material (Material::Version) rather than by name on every draw.
//
// Shaders and the properties they read:
//   standard (and any other name)  _Color, _MainTex, _Metallic, _Glossiness (smoothness),
//                                  _MetallicGlossMap (G roughness, B metal), _BumpMap, _BumpScale,
//                                  _EmissionColor, _EmissionMap; keywords _ALPHATEST_ON with
//                                  _Cutoff, _ALPHABLEND_ON, _DOUBLESIDED_ON
//   unlit, additive (in the name)  colour and emission only; additive adds light
//   scifi/base                     _BaseColor (else _Color) and _BaseColorOverlay, mixed in large
//                                  panels; _BaseDirtColor by _BaseDirtStrength in a grime pattern;
//                                  _DetailColor at edges by _DetailEdgeWear, where smoothness is
//                                  _DetailEdgeSmoothness, grime _DetailDirtStrength and shade
//                                  _DetailOcclusionStrength; _BaseMetallic / _BaseSmoothness (else
//                                  _Metallic / _Glossiness); _BaseNormalStrength the relief
//   scifi/stripes                  hazard stripes of _Color over _TintColor, worn by _WearAmount,
//                                  dirtied by _DirtAmount, scratched by _ScratchesAmount
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace platform {

enum class SurfaceKind { Standard, ScifiBase, ScifiStripes };

struct SurfaceMaterial {
    engine::Color color = engine::Color::White();
    engine::Color emission{0, 0, 0, 1};
    float metallic = 0.0f, smoothness = 0.3f, normalScale = 1.0f, cutoff = 0.5f;
    std::shared_ptr<engine::Texture> mainTex, normalTex, metalRoughTex, emissionTex;
    bool lit = true, blended = false, additive = false, alphaTest = false, doubleSided = false;
    SurfaceKind kind = SurfaceKind::Standard;
    // The themed shaders' extra terms (see the header comment for which is which).
    engine::Vector3 overlay, dirt, detail;
    float params0[4] = {0, 0, 0, 0};
    float params1[4] = {0, 0, 0, 0};
};

class MaterialCache {
public:
    // The surface of `material` (the plain default for none), read again when it changed.
    const SurfaceMaterial& Get(const std::shared_ptr<engine::Material>& material);
    // Drops the entries of materials that are gone.
    void Purge();

    static SurfaceMaterial Read(const engine::Material& material);

private:
    struct Entry {
        std::weak_ptr<engine::Material> material;
        uint64_t version = 0;
        SurfaceMaterial surface;
    };
    std::unordered_map<const engine::Material*, Entry> _entries;
    SurfaceMaterial _default;
};

}  // namespace platform
