/*
 * Turns a designer's list of models into floating tags and rewrites them every frame. OnFirstFrame
 * records material state, then OnFrame writes the shared materials and passes each list entry that
 * has a tag object to Fill, which pushes texts, visibility, compass target and positions into the
 * tag's TagInfo parts. Texts are compared before being assigned, so a settled tag costs little.
 * The string members are shared scratch space: Fill must finish with one entry before the next
 * begins. The file also teaches the content loader to read and write 8-bit colours.
 */
#include "game/environment/TagsMain.h"

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/EnvironmentText.h"
#include "game/environment/TagInfo.h"
#include "game/gameplay/Compass.h"
#include "packages/richtext/TextMesh3D.h"

namespace engine {

// 8-bit colours as designers write them: [r, g, b, a] in 0..255.
template <>
struct FieldCodec<Color32> {
    // Alpha starts at 255, so a three-channel colour is opaque: [10, 20, 30] becomes (10, 20, 30,
    // 255). Any other length, a fraction or a value outside 0 to 255 is reported against the
    // offending JSON value.
    static void Read(Color32& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) ctx.Fail(v, "expected [r, g, b] or [r, g, b, a] in 0..255");
        uint8_t channels[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < v.Size(); ++i) {
            const JsonValue& c = v.Items()[i];
            if (!c.IsInteger() || c.AsInt() < 0 || c.AsInt() > 255) ctx.Fail(c, "expected a whole number from 0 to 255");
            channels[i] = static_cast<uint8_t>(c.AsInt());
        }
        out = Color32(channels[0], channels[1], channels[2], channels[3]);
    }
    // Writes four channels even if the colour was read from three, so [10, 20, 30] comes back as
    // [10, 20, 30, 255], which Read accepts as the same colour.
    static JsonValue Write(const Color32& c) {
        JsonValue arr = JsonValue::MakeArray();
        for (uint8_t ch : {c.r, c.g, c.b, c.a}) arr.Push(JsonValue::MakeNumber(ch));
        return arr;
    }
};

}  // namespace engine

namespace game {

void TagsMain::Prefab::Reflect(engine::RecordBuilder<TagsMain::Prefab>& r) {
    r.Name("Prefab")
        .Field("PrefabOrder", &TagsMain::Prefab::PrefabOrder)
        .Field("Name", &TagsMain::Prefab::Name)
        .Field("TagInfo", &TagsMain::Prefab::TagInfo)
        .Field("ReferenceGO", &TagsMain::Prefab::ReferenceGO)
        .Field("AssetPrefab", &TagsMain::Prefab::AssetPrefab)
        .Field("Category", &TagsMain::Prefab::Category)
        .Field("Lod0Tricount", &TagsMain::Prefab::Lod0Tricount)
        .Field("Lod1Tricount", &TagsMain::Prefab::Lod1Tricount)
        .Field("Lod2Tricount", &TagsMain::Prefab::Lod2Tricount)
        .Field("MainMaps", &TagsMain::Prefab::MainMaps)
        .Field("SecondaryMaps", &TagsMain::Prefab::SecondaryMaps)
        .Field("AdditionalInfo", &TagsMain::Prefab::AdditionalInfo)
        .Field("ShowCirce", &TagsMain::Prefab::ShowCirce)
        .Field("TargetCompass", &TagsMain::Prefab::TargetCompass)
        .Field("TagsInPosition", &TagsMain::Prefab::TagsInPosition)
        .Field("TagOrderNum", &TagsMain::Prefab::TagOrderNum)
        .Field("TagNotes", &TagsMain::Prefab::TagNotes);
}
namespace {

using richtext::TextMesh3D;

// The sizes as content names them; a tag shows the name without its first character.
constexpr const char* TEXTURE_SIZE_NAMES[] = {"_None", "_32", "_64", "_128", "_256", "_512", "_1024", "_2048", "_4096", "_8K", "_16k"};

// An empty reference is skipped, so a tag template may leave out any of its text parts.
void ShowText(const engine::Ref<TextMesh3D>& ref, bool shown) {
    if (TextMesh3D* t = ref.Get()) t->Object().SetActive(shown);
}

// The comparison avoids touching a mesh whose text has not changed, which matters because Fill
// runs for every tag in every frame.
void SetText(const engine::Ref<TextMesh3D>& ref, const std::string& text) {
    if (TextMesh3D* t = ref.Get(); t && t->text != text) t->text.assign(text);
}

// The colour is written on every call, even when the text stays the same, so a change of colour
// shows without a change of text.
void SetText(const engine::Ref<TextMesh3D>& ref, const std::string& text, const engine::Color& color) {
    SetText(ref, text);
    if (TextMesh3D* t = ref.Get()) t->color = color;
}

void ShowObject(const engine::Ref<engine::SceneObject>& ref, bool shown) {
    if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

void TagsMain::Reflect(engine::TypeBuilder<TagsMain>& t) {
    std::vector<std::pair<std::string, TextureSize>> names;
    // The array index becomes the enum value, so TEXTURE_SIZE_NAMES must keep the order of
    // TextureSize; a name inserted in one but not the other would shift every later size.
    for (size_t i = 0; i < std::size(TEXTURE_SIZE_NAMES); ++i) names.emplace_back(TEXTURE_SIZE_NAMES[i], static_cast<TextureSize>(i));
    engine::RegisterEnum<TextureSize>(std::move(names));
    t.Field("PrefabList", &TagsMain::_prefabList)
        .Field("AssetPackName", &TagsMain::_assetPackName)
        .Field("CheckOnUpdate", &TagsMain::_checkOnUpdate)
        .Field("SceneGOTags", &TagsMain::_sceneGOTags)
        .Field("ShowTargetTags", &TagsMain::_showTargetTags)
        .Field("PackIcon", &TagsMain::_packIcon)
        .Field("UseIcon", &TagsMain::_useIcon)
        .Field("MainColor", &TagsMain::_mainColor)
        .Field("SecondaryColor", &TagsMain::_secondaryColor)
        .Field("EmissionLevel", &TagsMain::_emissionLevel)
        .Field("TagMaterial", &TagsMain::_tagMaterial)
        .Field("GlowMaterial", &TagsMain::_glowMaterial)
        .Field("IconMaterial", &TagsMain::_iconMaterial)
        .Field("_1k", &TagsMain::_1k)
        .Field("_3k", &TagsMain::_3k)
        .Field("_5k", &TagsMain::_5k)
        .Field("_10k", &TagsMain::_10k)
        .Field("_30k", &TagsMain::_30k)
        .Field("_50k", &TagsMain::_50k)
        .Field("_more", &TagsMain::_more)
        .Method("Exit", &TagsMain::Exit);
}

// Adding 1 to the pointer skips the leading underscore, so _2048 gives "2048". A value beyond the
// table, including a negative one that turns huge in the cast, gives "None" instead of reading
// past the end.
std::string TagsMain::TextureSizeText(TextureSize size) {
    const size_t i = static_cast<size_t>(size);
    return i < std::size(TEXTURE_SIZE_NAMES) ? std::string(TEXTURE_SIZE_NAMES[i] + 1) : std::string("None");
}

// Only zero or non-zero matters, not the size of a count. Counts (900, 400, 100) give 3, (900, 0,
// 100) give 1 and (900, 400, 0) give 2. Everything without a LOD2 count falls through to 2, so
// (900, 0, 0) does as well. Fill uses the result for both the log text and the visible lines.
int TagsMain::LodCase(float lod0, float lod1, float lod2) {
    const bool has0 = lod0 != 0.0f;
    const bool has1 = lod1 != 0.0f;
    const bool has2 = lod2 != 0.0f;
    if (has1 && has2) return has0 ? 3 : 0;
    if (has2) return 1;  // LOD2 without LOD1: one mesh
    return 2;
}

// Replaces whatever `out` held. Without shortAllowed a large count is written in full and takes
// the _1k colour, since the size bands belong to the short form.
void TagsMain::CountText(float count, bool shortAllowed, std::string& out, engine::Color32& color) const {
    out.clear();
    if (count == 0.0f) {
        out += "N/A";
        return;
    }
    if (shortAllowed && count > SHORT_FORM_ABOVE) {
        // Rounding affects the text but not the colour: 12500 becomes 12.5, then "12k", and 13500
        // becomes "14k".
        AppendNumber(out, static_cast<float>(engine::MathUtil::RoundToEvenInt(count / 1000.0f)));
        out += 'k';
        // Each colour is named after the upper limit of its band and the tests are strict: 3000
        // takes _3k, 3400 takes _5k although it reads "3k", and 50000 still takes _50k. The tests
        // must run from largest to smallest, or the first match would swallow the higher bands.
        color = count > 50000.0f ? _more : count > 30000.0f ? _50k : count > 10000.0f ? _30k : count > 5000.0f ? _10k : count > 3000.0f ? _5k : _3k;
        return;
    }
    AppendNumber(out, count);
    color = _1k;
}

// This has to run before OnFrame, which overwrites the tag material's main colour and the icon
// texture; reading them later would record the tags' own values. The flag is set even when a
// material is missing, as each one is checked again on use.
void TagsMain::OnFirstFrame() {
    if (_tagMaterial) _tagmat = engine::Color32(_tagMaterial->GetColor(engine::Material::MAIN_COLOR));
    if (_glowMaterial) _glowmat = engine::Color32(_glowMaterial->GetColor(engine::Material::MAIN_COLOR));
    if (_iconMaterial) _oldicon = _iconMaterial->GetTexture(engine::Material::MAIN_TEXTURE);
    _saved = true;
}

void TagsMain::Exit() {
    // Before the first frame nothing has been recorded, and going on would write the members'
    // initial values, among them a null icon, into the shared materials.
    if (!_saved) return;
    if (_tagMaterial) _tagMaterial->SetColor(engine::Material::MAIN_COLOR, _tagmat);
    if (_glowMaterial) _glowMaterial->SetColor(engine::Material::MAIN_COLOR, _glowmat);
    if (_iconMaterial) _iconMaterial->SetTexture(engine::Material::MAIN_TEXTURE, _oldicon);
}

// The materials are written anew each frame, so a changed colour or emission level shows at once,
// and a frame that runs after Exit applies them again.
void TagsMain::OnFrame() {
    if (_tagMaterial) _tagMaterial->SetColor(engine::Material::MAIN_COLOR, _mainColor);
    if (_glowMaterial) _glowMaterial->SetColor("_EmissionColor", _secondaryColor * _emissionLevel);
    if (_packIcon && _useIcon && _iconMaterial) _iconMaterial->SetTexture(engine::Material::MAIN_TEXTURE, _packIcon);
    for (const Prefab& p : _prefabList)
        if (p.TagInfo) Fill(p);
}

// The caller must have checked that p.TagInfo is set, because it is dereferenced straight away. An
// object without a TagInfo component is left untouched.
void TagsMain::Fill(const Prefab& p) {
    engine::SceneObject& tagObject = *p.TagInfo.Get();
    TagInfo* t = tagObject.GetComponent<TagInfo>();
    if (!t) return;
    // One buffer serves every composed text below. Each text must be copied into its mesh or name
    // before the next assign, which overwrites it.
    std::string& s = _scratch;

    SetText(t->AssetName, p.Name, _secondaryColor);
    SetText(t->MainMapSize, TextureSizeText(p.MainMaps));
    s.assign("# ").append(p.PrefabOrder);
    SetText(t->Number, s, _secondaryColor);
    SetText(t->Comments, p.AdditionalInfo);
    s.assign("TAG#").append(p.PrefabOrder).append(" ").append(p.Name);
    // The object is renamed only when the name differs; the name also accompanies this tag's log
    // messages.
    if (tagObject.Name() != s) tagObject.SetName(s);

    // Optional lines are switched on again as well as off, so a category or second map size added
    // while running reappears in the next frame.
    if (engine::SceneObject* category = p.Category.Get()) {
        ShowText(t->Location, true);
        SetText(t->Location, category->Name());
    } else {
        ShowText(t->Location, false);
    }
    if (p.SecondaryMaps != TextureSize::_None) {
        ShowText(t->SecondMapSize, true);
        SetText(t->SecondMapSize, TextureSizeText(p.SecondaryMaps));
    } else {
        ShowText(t->SecondMapSize, false);
    }

    // The name comes from the scene object if scene names are wanted and one is set, otherwise
    // from the asset's root, otherwise from a placeholder built with the order number.
    engine::SceneObject* reference = p.ReferenceGO.Get();
    if (_sceneGOTags && reference) {
        SetText(t->PrefabName, reference->Name());
    } else if (p.AssetPrefab) {
        SetText(t->PrefabName, p.AssetPrefab->RootName());
    } else {
        s.assign("Asset Number").append(p.PrefabOrder).append(" (Not Assigned)");
        SetText(t->PrefabName, s);
    }

    engine::SceneObject* targetTag = t->CompassTargetTag.Get();
    if (engine::SceneObject* rotator = t->CompassRotator.Get()) {
        // The needle aims at the model only when the entry asks for it and has a reference; in all
        // other cases it aims at the tag's own target object. Setting it each frame lets the
        // choice change while running.
        if (Compass* compass = rotator->GetComponent<Compass>()) compass->SetTarget(reference && p.TargetCompass ? reference : targetTag);
    }

    if (targetTag) {
        TextMesh3D* note = targetTag->GetComponent<TextMesh3D>();
        bool shown = _showTargetTags;
        // The scene name takes precedence over TagOrderNum. With order "7", reference "Crate" and
        // notes "new", this branch gives "# 7 [Crate] new", the next one "# 7 new", and the last
        // puts the asset's root name in the brackets.
        if (_sceneGOTags && _showTargetTags && reference) {
            s.assign("# ").append(p.PrefabOrder).append(" [").append(reference->Name()).append("] ").append(p.TagNotes);
            shown = true;
        } else if (p.TagOrderNum) {
            s.assign("# ").append(p.PrefabOrder).append(" ").append(p.TagNotes);
        } else {
            s.assign("# ").append(p.PrefabOrder).append(" [");
            if (p.AssetPrefab) {
                s.append(p.AssetPrefab->RootName());
            } else {
                s.append("Not Assigned");
            }
            s.append("] ").append(p.TagNotes);
        }
        if (note) {
            note->Object().SetActive(shown);
            // A hidden note keeps its old text; it is brought up to date in the same call that
            // shows it again.
            if (shown && note->text != s) note->text.assign(s);
        }
    }

    ShowObject(t->CircleLod0, p.ShowCirce);
    ShowObject(t->CircleLod1, p.ShowCirce);

    if (p.TagsInPosition && reference) {
        // The position is copied every frame, so the note follows a model that moves.
        if (targetTag) targetTag->GetTransform().SetPosition(reference->GetTransform().Position());
    } else if (!reference) {
        engine::Log::Warning("Can't move " + p.PrefabOrder + " [" + p.Name + "] to Reference GO position because there is no GameObject selected",
                             tagObject.Name());
    }

    // Counts: thousands for LOD0 above 1000, for LOD1 only after a real LOD0, for LOD2 only
    // after real LOD0 and LOD1.
    const float c0 = p.Lod0Tricount;
    const float c1 = p.Lod1Tricount;
    const float c2 = p.Lod2Tricount;
    // Fills `out` even when the tag has no such text mesh, because the log lines below read _c0,
    // _c1 and _c2. Starting from the mesh's own colour gives CountText something to leave alone,
    // and a zero count then skips the colour write altogether.
    auto countInto = [&](const engine::Ref<TextMesh3D>& text, float count, bool shortAllowed, std::string& out) {
        TextMesh3D* mesh = text.Get();
        engine::Color32 color = mesh ? engine::Color32(mesh->color) : engine::Color32();
        const bool zero = count == 0.0f;
        CountText(count, shortAllowed, out, color);
        if (!mesh) return;
        if (mesh->text != out) mesh->text.assign(out);
        // The size colours are written with a token alpha: they tint the text, which keeps its
        // own opacity rather than fading away.
        if (!zero) mesh->color = engine::Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, mesh->color.a);
    };
    countInto(t->LOD0, c0, true, _c0);
    // With a LOD0 count of zero, a LOD1 count of 5200 is written in full; with any other LOD0
    // count it reads "5k".
    countInto(t->LOD1, c1, c0 != 0.0f, _c1);
    countInto(t->LOD2, c2, c0 != 0.0f && c1 != 0.0f, _c2);

    // Must follow the three countInto calls, as the messages below use the strings they filled.
    const int lodCase = LodCase(c0, c1, c2);
    if (_checkOnUpdate) {
        const std::string head = "Prefab #" + p.PrefabOrder + " " + p.Name;
        switch (lodCase) {
            case 0: engine::Log::Info(head + " has no mesh info alocated", tagObject.Name()); break;
            case 1: engine::Log::Info(head + " Mesh Triangle Count: [" + _c0 + "]", tagObject.Name()); break;
            case 2: engine::Log::Info(head + " LOD Triangle Count: LOD0[" + _c0 + "] - LOD1[" + _c1 + "]", tagObject.Name()); break;
            default:
                engine::Log::Info(head + " LOD Triangle Count: LOD0[" + _c0 + "] - LOD1[" + _c1 + "] - LOD2[" + _c2 + "]", tagObject.Name());
                break;
        }
        if (!reference)
            engine::Log::Warning("Reference object for PrefabTag#" + p.PrefabOrder + " " + p.Name + " has not been asigned.", tagObject.Name());
        if (!p.AssetPrefab)
            engine::Log::Warning("Asset Prefab for PrefabTag#" + p.PrefabOrder + " " + p.Name + " has not been asigned.", tagObject.Name());
    }
    // LOD0 stays visible in every case, reading "N/A" for a zero count. Counts (900, 400, 0) give
    // case 2, which shows LOD1 and hides LOD2.
    ShowText(t->LOD0, true);
    ShowText(t->LOD1, lodCase >= 2);
    ShowText(t->LOD2, lodCase == 3);
}

}  // namespace game
