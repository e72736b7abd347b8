/*
 * Turns a material's named properties into a plain struct and keeps the result until the
 * material's version changes. Get finds the entry by the material's address, checks through a weak
 * pointer that it still belongs to the same material, and calls Read when the version differs.
 * Purge removes entries whose material has died, and with them their hold on textures.
 */
#include "platform/sdl/MaterialCache.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace platform {
namespace {

engine::Vector3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// Tells a missing property from one set to 0: a stored 0 is kept, only absence gives the fallback.
float FloatOr(const engine::Material& m, const char* name, float fallback) { return m.HasProperty(name) ? m.GetFloat(name) : fallback; }

}  // namespace

SurfaceMaterial MaterialCache::Read(const engine::Material& m) {
    SurfaceMaterial s;
    const std::string& shader = m.Shader();
    s.color = m.GetColor(engine::Material::MAIN_COLOR);
    if (m.HasProperty("_EmissionColor")) s.emission = m.GetColor("_EmissionColor");
    s.mainTex = m.GetTexture(engine::Material::MAIN_TEXTURE);
    s.emissionTex = m.GetTexture("_EmissionMap");
    // Matched anywhere in the shader name, while the themed shaders below need the exact name. An
    // additive material is never lit.
    s.additive = shader.find("additive") != std::string::npos;
    s.lit = shader.find("unlit") == std::string::npos && !s.additive;
    s.alphaTest = m.IsKeywordEnabled("_ALPHATEST_ON");
    s.cutoff = FloatOr(m, "_Cutoff", 0.5f);
    s.doubleSided = m.IsKeywordEnabled("_DOUBLESIDED_ON");
    s.metallic = std::clamp(m.GetFloat("_Metallic"), 0.0f, 1.0f);
    s.smoothness = std::clamp(FloatOr(m, "_Glossiness", 0.3f), 0.0f, 1.0f);
    if (s.lit) {
        s.normalTex = m.GetTexture("_BumpMap");
        s.normalScale = FloatOr(m, "_BumpScale", 1.0f);
        s.metalRoughTex = m.GetTexture("_MetallicGlossMap");
    }
    if (shader == "scifi/base" && s.lit) {
        s.kind = SurfaceKind::ScifiBase;
        const engine::Color base = m.HasProperty("_BaseColor") ? m.GetColor("_BaseColor") : s.color;
        // Only red, green and blue are replaced. Alpha stays that of the main colour, which
        // decides below whether the surface blends.
        s.color = engine::Color(base.r, base.g, base.b, s.color.a);
        s.overlay = m.HasProperty("_BaseColorOverlay") ? Rgb(m.GetColor("_BaseColorOverlay")) : Rgb(base);
        s.dirt = m.HasProperty("_BaseDirtColor") ? Rgb(m.GetColor("_BaseDirtColor")) : engine::Vector3{0.40f, 0.31f, 0.12f};
        s.detail = m.HasProperty("_DetailColor") ? Rgb(m.GetColor("_DetailColor")) : Rgb(base);
        s.metallic = std::clamp(FloatOr(m, "_BaseMetallic", s.metallic), 0.0f, 1.0f);
        s.smoothness = std::clamp(FloatOr(m, "_BaseSmoothness", s.smoothness), 0.0f, 1.0f);
        s.params0[0] = std::clamp(m.GetFloat("_BaseDirtStrength"), 0.0f, 1.0f);
        s.params0[1] = std::clamp(m.GetFloat("_DetailEdgeWear"), 0.0f, 1.0f);
        // Falls back to the smoothness settled just above, so this must follow it: with
        // _Glossiness 0.6 and neither scifi value set, the edges get 0.6 too.
        s.params0[2] = std::clamp(FloatOr(m, "_DetailEdgeSmoothness", s.smoothness), 0.0f, 1.0f);
        s.params0[3] = std::clamp(m.GetFloat("_DetailDirtStrength"), 0.0f, 1.0f);
        s.params1[0] = std::clamp(m.GetFloat("_DetailOcclusionStrength"), 0.0f, 1.0f);
        s.params1[1] = std::clamp(m.GetFloat("_BaseNormalStrength"), 0.0f, 2.0f);
    } else if (shader == "scifi/stripes" && s.lit) {
        s.kind = SurfaceKind::ScifiStripes;
        const engine::Color tint = m.HasProperty("_TintColor") ? m.GetColor("_TintColor") : s.color;
        // Must be taken before the next line overwrites the main colour with the tint.
        s.overlay = Rgb(s.color);  // the stripes' own colour
        s.color = engine::Color(tint.r, tint.g, tint.b, s.color.a);
        s.dirt = engine::Vector3{0.40f, 0.31f, 0.12f};
        s.detail = engine::Vector3{0.62f, 0.63f, 0.66f};  // bare metal where the paint wore off
        s.params0[0] = std::clamp(m.GetFloat("_DirtAmount"), 0.0f, 1.0f);
        s.params0[1] = std::clamp(m.GetFloat("_WearAmount"), 0.0f, 1.0f);
        s.params0[2] = std::clamp(m.GetFloat("_ScratchesAmount"), 0.0f, 1.0f);
    }
    // An alpha of 0.5 blends by itself, but with alpha test on it stays a cutout unless
    // _ALPHABLEND_ON is set.
    s.blended = s.additive || m.IsKeywordEnabled("_ALPHABLEND_ON") || (s.color.a < 0.999f && !s.alphaTest);
    return s;
}

// The reference points into the map and survives later insertions, but not the removal of its
// entry by Purge or by a new material at the same address.
const SurfaceMaterial& MaterialCache::Get(const std::shared_ptr<engine::Material>& material) {
    if (!material) return _default;
    auto it = _entries.find(material.get());
    if (it != _entries.end() && it->second.material.lock() != material) {
        _entries.erase(it);  // another material now lives at a freed one's address
        it = _entries.end();
    }
    if (it == _entries.end()) it = _entries.emplace(material.get(), Entry{material, 0, {}}).first;
    Entry& e = it->second;
    // Version 0 marks an entry not yet read. A material that itself reports 0 is therefore read on
    // every call.
    if (e.version != material->Version() || e.version == 0) {
        e.surface = Read(*material);
        e.version = material->Version();
    }
    return e.surface;
}

void MaterialCache::Purge() {
    std::erase_if(_entries, [](const auto& e) { return e.second.material.expired(); });
}

}  // namespace platform
