/*
 * Restyles a set of shared materials from four built-in themes and switches dirt, warning lights
 * and a torch. OnEnabled fills the theme table and marks the scene lists as stale; setTheme and
 * setWarningLights gather probes, lamps and clip players on first use. setTheme then copies one
 * table entry into the materials and refreshes the reflections. The theme and dirt calls write the
 * same dirt property, so whichever ran last decides what is seen.
 */
#include "game/environment/ThemeManager.h"

#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/render/EnvironmentLighting.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/scene/World.h"
#include "game/environment/ColorConverter.h"

namespace game {
namespace {

using engine::Color;

// Holds just the columns that differ between the plain themes; BuildPlain supplies the values they
// share. Colours are hex strings that ColorConverter turns into colours when the table is built.
struct BaseRow {
    const char* baseColor;
    const char* overlay;
    float smoothness;
    const char* detailColor;
};

// The varying values of themes 0, 2 and 3, three base materials each.
constexpr BaseRow PLAIN_THEMES[3][SciFiTheme::NUM_BASEMAT] = {
    {{"CED3DB", "DBDBDB", 0.95f, "ABAFB7"}, {"A4AAB7", "ABAFB7", 0.9f, "818795"}, {"767980", "676A70", 0.85f, "AEA635"}},
    {{"EFECCA", "E3DFB8", 0.95f, "ABAFB7"}, {"A7A37E", "B2AE8A", 0.9f, "818795"}, {"60828D", "5D8090", 0.85f, "AEA635"}},
    {{"E7D995", "E8D997", 0.95f, "FF6B34"}, {"238A9E", "1C6D7C", 0.9f, "FFCC45"}, {"D2F8FF", "D1F7FC", 0.85f, "AEA635"}},
};

// The metal theme varies more values per material than the plain ones, so it has its own row type
// and its own loop in InitializeTheme_2.
struct MetalRow {
    const char* baseColor;
    const char* overlay;
    float normalStrength;
    float smoothness;
    float dirtStrength;
    const char* detailColor;
    float edgeWear;
    float edgeSmoothness;
    float detailDirt;
};

// Theme 1, the polished metal one, differs in every field.
constexpr MetalRow METAL_THEME[SciFiTheme::NUM_BASEMAT] = {
    {"F2F1ED", "EDF0F2", 0.2f, 0.85f, 0.01f, "525252", 0.1f, 0.36f, 0.3f},
    {"808080", "838380", 0.2f, 0.55f, 0.05f, "FEFEFE", 0.1f, 0.5f, 0.18f},
    {"F2F1ED", "EDF0F2", 0.4f, 0.95f, 0.01f, "525252", 0.1f, 0.45f, 0.18f},
};

// Indexed by theme id, unlike PLAIN_THEMES, which has no row for theme 1: theme 2 pairs
// PLAIN_THEMES[1] with STRIPE_TINTS[2].
constexpr const char* STRIPE_TINTS[ThemeManager::THEME_COUNT] = {"767980", "CCB012", "60828D", "D2F8FF"};

// Stripes take all three values of a grade, while the base and extra dirt materials take only
// `dirt`.
struct DirtGrade {
    float wear;
    float dirt;
    float scratches;
};

// Grades 1 to 3; index 0 is every other grade: clean.
constexpr DirtGrade DIRT_GRADES[4] = {{0.0f, 0.0f, 0.0f}, {0.08f, 0.05f, 0.1f}, {0.25f, 0.25f, 0.5f}, {0.5f, 0.6f, 0.75f}};

// Taking the rows as a reference to an array fixes their number at compile time, so the loop
// cannot run past a shorter table. Every field it sets is overwritten, so building a theme twice
// gives the same result.
void BuildPlain(SciFiTheme& theme, const BaseRow (&rows)[SciFiTheme::NUM_BASEMAT], const char* stripeTint) {
    for (int i = 0; i < SciFiTheme::NUM_BASEMAT; ++i) {
        MatPropertySetBase& p = theme.MatBaseProperties[static_cast<size_t>(i)];
        p.BaseColor = ColorConverter::HexToColor(rows[i].baseColor);
        p.BaseColorOverlay = ColorConverter::HexToColor(rows[i].overlay);
        p.BaseDirtColor = ColorConverter::HexToColor("654F1F");
        p.DetailColor = ColorConverter::HexToColor(rows[i].detailColor);
        p.BaseNormalStrength = 0.4f;
        p.BaseSmoothness = rows[i].smoothness;
        p.BaseDirtStrength = 0.05f;
        p.BaseMetallic = 0.0f;
        p.DetailEdgeWear = 0.3f;
        p.DetailEdgeSmoothness = 0.68f;
        p.DetailDirtStrength = 0.18f;
        p.DetailOcclusionStrength = 0.5f;
    }
    theme.MatStripeProperties = MatPropertySetStripes{ColorConverter::HexToColor(stripeTint), 0.08f, 0.118f, 0.1f};
}

}  // namespace

// The two dirt entries are bound to separately named methods, since setDirtAmount is overloaded
// and its bare name would stand for both the float and the int version.
void ThemeManager::Reflect(engine::TypeBuilder<ThemeManager>& t) {
    t.Field("BaseMaterials", &ThemeManager::BaseMaterials)
        .Field("StripeMaterial", &ThemeManager::StripeMaterial)
        .Field("ApplyDirtMaterials", &ThemeManager::ApplyDirtMaterials)
        .Field("WarningLights", &ThemeManager::WarningLights)
        .Field("WarningLigthsMat", &ThemeManager::WarningLigthsMat)
        .Field("Torch", &ThemeManager::Torch)
        .Method("setTheme", &ThemeManager::setTheme)
        .Method("setDirtAmount", &ThemeManager::SetDirtGrade)
        .Method("setDirtStrength", &ThemeManager::SetDirtStrength)
        .Method("setWarningLights", &ThemeManager::setWarningLights)
        .Method("setTorch", &ThemeManager::setTorch);
}

// Every enabling rebuilds the themes and forces a fresh collection at the next setTheme or
// setWarningLights.
void ThemeManager::OnEnabled() {
    Initialze();
    // Collected at first use rather than now: while the scene is still waking, the objects after
    // this one (a probe in the next room) are not awake yet and would be missed.
    _collected = false;
}

// Both callers test _collected first, so the search runs once per enabling, and objects added
// later are not picked up until the next one. Clearing the lists beforehand prevents duplicates.
// With no WarningLights root, the lamp and clip lists simply stay empty.
void ThemeManager::Collect() {
    _collected = true;
    probes.clear();
    for (engine::ReflectionProbe* probe : engine::FindObjectsOfType<engine::ReflectionProbe>()) probes.emplace_back(probe);
    wLights.clear();
    wAnimation.clear();
    if (engine::SceneObject* root = WarningLights.Get()) {
        // Hidden lamps are collected too: switching the alarm on must not depend on what is shown.
        for (engine::Light* light : root->GetComponentsInChildren<engine::Light>(true)) wLights.emplace_back(light);
        for (engine::ClipPlayer* player : root->GetComponentsInChildren<engine::ClipPlayer>(true)) wAnimation.emplace_back(player);
    }
}

// Each builder fills its own slot of scifiThemesArray, so their order does not matter. The flag
// lets setTheme skip this work.
void ThemeManager::Initialze() {
    InitializeTheme_1();
    InitializeTheme_2();
    InitializeTheme_3();
    InitializeTheme_4();
    _themesBuilt = true;
}

// The method suffix counts from 1 and the theme id from 0, so InitializeTheme_1 builds theme 0.
void ThemeManager::InitializeTheme_1() { BuildPlain(scifiThemesArray[0], PLAIN_THEMES[0], STRIPE_TINTS[0]); }

void ThemeManager::InitializeTheme_2() {
    SciFiTheme& theme = scifiThemesArray[1];
    for (int i = 0; i < NUM_BASEMAT; ++i) {
        const MetalRow& row = METAL_THEME[i];
        MatPropertySetBase& p = theme.MatBaseProperties[static_cast<size_t>(i)];
        p.BaseColor = ColorConverter::HexToColor(row.baseColor);
        p.BaseColorOverlay = ColorConverter::HexToColor(row.overlay);
        p.BaseDirtColor = ColorConverter::HexToColor("342A13");
        p.DetailColor = ColorConverter::HexToColor(row.detailColor);
        p.BaseNormalStrength = row.normalStrength;
        p.BaseSmoothness = row.smoothness;
        p.BaseDirtStrength = row.dirtStrength;
        // Fully metallic, where BuildPlain uses 0 for the other three themes.
        p.BaseMetallic = 1.0f;
        p.DetailEdgeWear = row.edgeWear;
        p.DetailEdgeSmoothness = row.edgeSmoothness;
        p.DetailDirtStrength = row.detailDirt;
        p.DetailOcclusionStrength = 0.5f;
    }
    theme.MatStripeProperties = MatPropertySetStripes{ColorConverter::HexToColor(STRIPE_TINTS[1]), 0.08f, 0.118f, 0.1f};
}

void ThemeManager::InitializeTheme_3() { BuildPlain(scifiThemesArray[2], PLAIN_THEMES[1], STRIPE_TINTS[2]); }
void ThemeManager::InitializeTheme_4() { BuildPlain(scifiThemesArray[3], PLAIN_THEMES[2], STRIPE_TINTS[3]); }

// An id outside 0 to 3 is logged and changes nothing: the check comes before any material is
// written and guards the array index below.
void ThemeManager::setTheme(int themeId) {
    if (themeId < 0 || themeId >= THEME_COUNT) {
        engine::Log::Warning("there is no theme " + std::to_string(themeId) + " (themes are 0 to 3); the materials stay as they are",
                             Object().Path());
        return;
    }
    // Covers a call that arrives before OnEnabled has run, when the theme table would still be
    // unfilled.
    if (!_themesBuilt) Initialze();
    if (!_collected) Collect();
    const SciFiTheme& theme = scifiThemesArray[static_cast<size_t>(themeId)];
    // Takes the smaller of the list length and the number of base materials in a theme: two
    // materials use the first two sets, and with five the last two are left alone.
    const size_t count = BaseMaterials.size() < static_cast<size_t>(NUM_BASEMAT) ? BaseMaterials.size() : static_cast<size_t>(NUM_BASEMAT);
    for (size_t i = 0; i < count; ++i) {
        engine::Material* m = BaseMaterials[i].get();
        // An empty slot is skipped without closing the gap, so material 2 still receives property
        // set 2 when slot 1 is empty.
        if (!m) continue;
        const MatPropertySetBase& p = theme.MatBaseProperties[i];
        m->SetColor(BASE_COLOR, p.BaseColor);
        m->SetColor(BASE_COLOR_OVERLAY, p.BaseColorOverlay);
        m->SetColor(BASE_DIRT_COLOR, p.BaseDirtColor);
        m->SetFloat(BASE_DIRT_STRENGTH, p.BaseDirtStrength);
        m->SetFloat(BASE_METALLIC, p.BaseMetallic);
        m->SetFloat(BASE_NORMAL_STRENGTH, p.BaseNormalStrength);
        m->SetFloat(BASE_SMOOTHNESS, p.BaseSmoothness);
        m->SetColor(DETAIL_COLOR, p.DetailColor);
        m->SetFloat(DETAIL_DIRT_STRENGTH, p.DetailDirtStrength);
        m->SetFloat(DETAIL_EDGE_SMOOTHNESS, p.DetailEdgeSmoothness);
        m->SetFloat(DETAIL_EDGE_WEAR, p.DetailEdgeWear);
        m->SetFloat(DETAIL_OCCLUSION_STRENGTH, p.DetailOcclusionStrength);
    }
    if (engine::Material* stripe = StripeMaterial.get()) {
        const MatPropertySetStripes& s = theme.MatStripeProperties;
        stripe->SetColor(TINT_COLOR, s.TintColor);
        stripe->SetFloat(WEAR_AMOUNT, s.WearAmount);
        stripe->SetFloat(DIRT_AMOUNT, s.DirtAmount);
        stripe->SetFloat(SCRATCHES_AMOUNT, s.ScratchesAmount);
    }
    // The first base material's dirt strength stands for the whole theme: 0.05 for theme 0, 0.01
    // for theme 1. A material that is also in ApplyDirtMaterials ends up with this later value,
    // which includes EXTRA_DIRT.
    setDirtAmount(theme.MatBaseProperties[0].BaseDirtStrength);

    // Reflections are rendered after all material writes; done earlier, they would capture the
    // previous theme. Probes destroyed since collection give a null pointer and are passed over.
    for (auto& probe : probes)
        if (engine::ReflectionProbe* p = probe.Get()) p->RenderProbe();
    engine::EnvironmentLighting::UpdateEnvironment();
}

// The float overload takes a strength, not a grade, and leaves the base and stripe materials
// alone.
void ThemeManager::setDirtAmount(float amount) {
    for (const auto& m : ApplyDirtMaterials)
        if (m) m->SetFloat(BASE_DIRT_STRENGTH, amount + EXTRA_DIRT);
}

// The argument type selects the overload: setDirtAmount(2) means grade 2, setDirtAmount(2.0f) a
// strength of 2. Grade 2 gives dirt 0.25, wear 0.25 and scratches 0.5, with no EXTRA_DIRT added.
// It replaces the dirt set by the theme until setTheme is called again.
void ThemeManager::setDirtAmount(int strength) {
    // The range test keeps the index inside the table; 0, -1 and 7 all select the first row, which
    // sets every value to zero.
    const DirtGrade& grade = strength >= 1 && strength <= 3 ? DIRT_GRADES[strength] : DIRT_GRADES[0];
    for (const auto& m : BaseMaterials)
        if (m) m->SetFloat(BASE_DIRT_STRENGTH, grade.dirt);
    for (const auto& m : ApplyDirtMaterials)
        if (m) m->SetFloat(BASE_DIRT_STRENGTH, grade.dirt);
    if (engine::Material* stripe = StripeMaterial.get()) {
        stripe->SetFloat(WEAR_AMOUNT, grade.wear);
        stripe->SetFloat(DIRT_AMOUNT, grade.dirt);
        stripe->SetFloat(SCRATCHES_AMOUNT, grade.scratches);
    }
}

// Lamps, clips, glow material and alarm sound are switched together, and each is optional: a
// missing one is skipped without stopping the rest.
void ThemeManager::setWarningLights(bool enabled) {
    if (!_collected) Collect();
    for (auto& ref : wLights)
        if (engine::Light* light = ref.Get()) light->SetEnabled(enabled);
    for (auto& ref : wAnimation) {
        if (engine::ClipPlayer* player = ref.Get()) {
            if (enabled) {
                player->Play();
            } else {
                player->Stop();
            }
        }
    }
    if (engine::Material* glow = WarningLigthsMat.get()) {
        // Black emission puts the glow out while the material itself stays in use; switched on, it
        // is orange scaled by WARNING_EMISSION_STRENGTH.
        glow->SetColor(EMISSION_COLOR, enabled ? Color(1.0f, 0.22f, 0.0f, 1.0f) * WARNING_EMISSION_STRENGTH : Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // The alarm is looked up on this object itself, not under WarningLights, and on every call, so
    // it does not depend on Collect.
    if (engine::AudioSource* alarm = Object().GetComponent<engine::AudioSource>()) {
        if (enabled) {
            alarm->Play();
        } else {
            alarm->Stop();
        }
    }
}

// Needs no Collect because Torch is a direct reference; when it is empty the call does nothing.
void ThemeManager::setTorch(bool enabled) {
    if (engine::Light* torch = Torch.Get()) torch->SetEnabled(enabled);
}

}  // namespace game
