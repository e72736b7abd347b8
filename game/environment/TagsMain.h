#pragma once
// Fills the floating tags of a showcase scene from one designer-made list, every frame: each
// tagged model's number, name, category, texture sizes and triangle counts per level of detail,
// where its compass needle points and the note placed at the model. It also colours the shared
// tag materials (saved before the first frame; Exit() puts them back).
//
// Triangle counts read "12k" (thousands, halves rounded to even, coloured by size), "512" or
// "N/A". A tag shows one, two or three LOD lines depending on which counts are zero (LodCase).
// With CheckOnUpdate the counts and missing references are written to the log every frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class R>
class RecordBuilder;
template <class T>
class TypeBuilder;
class Material;
class Template;
class Texture;
}  // namespace engine

namespace richtext {
class TextMesh3D;
}

namespace game {

class TagsMain : public engine::Behaviour {
public:
    enum class TextureSize { _None = 0, _32, _64, _128, _256, _512, _1024, _2048, _4096, _8K, _16k };

    struct Prefab {
        static void Reflect(engine::RecordBuilder<Prefab>& r);
        std::string PrefabOrder;
        std::string Name;
        engine::Ref<engine::SceneObject> TagInfo;
        engine::Ref<engine::SceneObject> ReferenceGO;
        std::shared_ptr<engine::Template> AssetPrefab;
        engine::Ref<engine::SceneObject> Category;
        float Lod0Tricount = 0.0f;
        float Lod1Tricount = 0.0f;
        float Lod2Tricount = 0.0f;
        TextureSize MainMaps = TextureSize::_None;
        TextureSize SecondaryMaps = TextureSize::_None;
        std::string AdditionalInfo;
        bool ShowCirce = false;
        bool TargetCompass = false;
        bool TagsInPosition = true;
        bool TagOrderNum = true;
        std::string TagNotes;
    };

    // Counts above this read in thousands.
    static constexpr float SHORT_FORM_ABOVE = 1000.0f;

    static void Reflect(engine::TypeBuilder<TagsMain>& t);

    // "None", "32", ... "8K", "16k": the member's name without its first character.
    static std::string TextureSizeText(TextureSize size);
    // Which LOD lines a tag shows: 0 or 1 (LOD0 only), 2 (LOD0 and LOD1), 3 (all three).
    static int LodCase(float lod0, float lod1, float lod2);
    // A count as a tag writes it; `color` is set for a non-zero count and left alone for zero.
    void CountText(float count, bool shortAllowed, std::string& out, engine::Color32& color) const;

    // Puts the tag materials' colours and icon back as they were before the first frame.
    void Exit();

    const std::vector<Prefab>& PrefabList() const { return _prefabList; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Fill(const Prefab& p);

    std::vector<Prefab> _prefabList;
    std::string _assetPackName;
    bool _checkOnUpdate = false;
    bool _sceneGOTags = false;
    bool _showTargetTags = true;
    std::shared_ptr<engine::Texture> _packIcon;
    bool _useIcon = true;
    engine::Color _mainColor{69.0f, 69.0f, 69.0f, 1.0f};
    engine::Color _secondaryColor{255.0f, 255.0f, 255.0f, 1.0f};
    float _emissionLevel = 2.0f;
    std::shared_ptr<engine::Material> _tagMaterial;
    std::shared_ptr<engine::Material> _glowMaterial;
    std::shared_ptr<engine::Material> _iconMaterial;
    engine::Color32 _1k{190, 200, 250, 1};
    engine::Color32 _3k{25, 250, 150, 1};
    engine::Color32 _5k{90, 220, 30, 1};
    engine::Color32 _10k{250, 230, 100, 1};
    engine::Color32 _30k{250, 0, 0, 1};
    engine::Color32 _50k{170, 0, 0, 1};
    engine::Color32 _more{170, 30, 230, 1};

    engine::Color32 _tagmat;
    engine::Color32 _glowmat;
    std::shared_ptr<engine::Texture> _oldicon;
    bool _saved = false;

    // Reused every frame so that filling the tags does not allocate once the texts have settled.
    std::string _scratch;
    std::string _c0;
    std::string _c1;
    std::string _c2;
};

}  // namespace game
