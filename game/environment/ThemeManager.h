#pragma once
// Recolours the shared surface materials of the sci-fi interior while it runs: four built-in
// colour themes for the three base materials and the stripe material, three grades of dirt and
// wear, the warning lights with their alarm sound, and a torch.
//
// The materials are shared assets, so every surface that uses one changes at once. A theme sets
// the shader properties below on them, re-renders the scene's reflection probes and asks for the
// environment lighting to be gathered again, so reflections and bounce light follow the new
// colours.
//
// The themes are built each time the manager is enabled (asking for a theme before that builds
// them first); the scene's probes and the lamps and animations below WarningLights are collected
// anew after each enabling, on first use.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "game/environment/SciFiTheme.h"

namespace engine {
template <class T>
class TypeBuilder;
class ClipPlayer;
class Light;
class Material;
class ReflectionProbe;
}  // namespace engine

namespace game {

class ThemeManager : public engine::Behaviour {
public:
    static constexpr int NUM_BASEMAT = SciFiTheme::NUM_BASEMAT;
    static constexpr int THEME_COUNT = 4;
    // Extra dirt on the dirt-only materials over the base dirt of a theme.
    static constexpr float EXTRA_DIRT = 0.2f;
    // The warning lights' glow: an orange over-driven so that it blooms.
    static constexpr float WARNING_EMISSION_STRENGTH = 70.0f;

    // Shader properties of the base materials.
    static constexpr const char* BASE_COLOR = "_BaseColor";
    static constexpr const char* BASE_COLOR_OVERLAY = "_BaseColorOverlay";
    static constexpr const char* BASE_DIRT_COLOR = "_BaseDirtColor";
    static constexpr const char* BASE_DIRT_STRENGTH = "_BaseDirtStrength";
    static constexpr const char* BASE_METALLIC = "_BaseMetallic";
    static constexpr const char* BASE_NORMAL_STRENGTH = "_BaseNormalStrength";
    static constexpr const char* BASE_SMOOTHNESS = "_BaseSmoothness";
    static constexpr const char* DETAIL_COLOR = "_DetailColor";
    static constexpr const char* DETAIL_DIRT_STRENGTH = "_DetailDirtStrength";
    static constexpr const char* DETAIL_EDGE_SMOOTHNESS = "_DetailEdgeSmoothness";
    static constexpr const char* DETAIL_EDGE_WEAR = "_DetailEdgeWear";
    static constexpr const char* DETAIL_OCCLUSION_STRENGTH = "_DetailOcclusionStrength";
    // Of the stripe material.
    static constexpr const char* TINT_COLOR = "_TintColor";
    static constexpr const char* WEAR_AMOUNT = "_WearAmount";
    static constexpr const char* DIRT_AMOUNT = "_DirtAmount";
    static constexpr const char* SCRATCHES_AMOUNT = "_ScratchesAmount";
    // Of the warning lights' material.
    static constexpr const char* EMISSION_COLOR = "_EmissionColor";

    static void Reflect(engine::TypeBuilder<ThemeManager>& t);

    // Themes 0 to 3. Any other number is not a theme: it changes nothing and logs a warning.
    void setTheme(int themeId);
    // The dirt-only materials get amount + EXTRA_DIRT.
    void setDirtAmount(float amount);
    // Grades 1 to 3 (light, worn, filthy); any other grade cleans everything.
    void setDirtAmount(int strength);
    void setWarningLights(bool enabled);
    void setTorch(bool enabled);
    // Builds the four built-in themes.
    void Initialze();

    const std::array<SciFiTheme, THEME_COUNT>& Themes() const { return scifiThemesArray; }

protected:
    void OnEnabled() override;

private:
    void InitializeTheme_1();
    void InitializeTheme_2();
    void InitializeTheme_3();
    void InitializeTheme_4();
    void Collect();

    // Bound forms of the overloads (content binds one method per name).
    void SetDirtGrade(int strength) { setDirtAmount(strength); }
    void SetDirtStrength(float amount) { setDirtAmount(amount); }

    std::vector<std::shared_ptr<engine::Material>> BaseMaterials;
    std::shared_ptr<engine::Material> StripeMaterial;
    std::vector<std::shared_ptr<engine::Material>> ApplyDirtMaterials;
    engine::Ref<engine::SceneObject> WarningLights;
    std::shared_ptr<engine::Material> WarningLigthsMat;
    engine::Ref<engine::Light> Torch;

    std::array<SciFiTheme, THEME_COUNT> scifiThemesArray{};
    bool _themesBuilt = false;
    bool _collected = false;
    std::vector<engine::Ref<engine::ReflectionProbe>> probes;
    std::vector<engine::Ref<engine::Light>> wLights;
    std::vector<engine::Ref<engine::ClipPlayer>> wAnimation;
};

}  // namespace game
