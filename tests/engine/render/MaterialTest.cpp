/*
 * Checks that materials load from JSON, that edits to them are counted, and that renderers either
 * share one or draw a copy of their own. The JSON goes into a temporary content folder and comes
 * back through Assets::Load, or straight through Material::FromText when only the error text
 * matters. Shared ownership is checked by comparing pointers, so two equal but separate materials
 * would not pass. The last case goes through a whole scene, from text to document to live
 * renderers.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MaterialTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Runs after the base set-up and before any scene text is read, because scenes name
        // components such as "MeshRenderer" by string.
        RegisterRenderTypes();
    }
    // Built before SetUp and kept for the whole test, so files written through it can be loaded by
    // relative path at any point in the body.
    testsupport::TempContent content_;
};

TEST_F(MaterialTest, LoadsEveryPropertyKindAndReadsBackWhatIsSet) {
    // The texture is a small JSON description too. It has to exist before the material loads,
    // since a texture that cannot be found makes the material fail.
    content_.Write("textures/x.json", R"({"width": 2, "height": 2, "color": "#FF0000"})");
    content_.Write("materials/Rock.json", R"({"shader": "standard",
        "colors": {"_Color": "#336699", "_EmissionColor": [1, 0.5, 0, 1]},
        "floats": {"_Metallic": 0.2},
        "textures": {"_MainTex": "textures/x.json"},
        "keywords": ["_EMISSION"]})");
    std::string error;
    auto m = Assets::Load<Material>("materials/Rock.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->Name(), "Rock");
    EXPECT_EQ(m->Shader(), "standard");
    // Compared as bytes because the colour is held as floats: 0x33 is 51, stored as 51/255, and an
    // exact float comparison would depend on rounding.
    EXPECT_EQ(Color32(m->GetColor("_Color")), Color32(0x33, 0x66, 0x99));
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.2f);
    ASSERT_TRUE(m->GetTexture("_MainTex"));
    EXPECT_EQ(m->GetTexture("_MainTex")->Width(), 2);
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    // One lookup covers floats, textures and colours, whichever group of the file the name came
    // from.
    EXPECT_TRUE(m->HasProperty("_Metallic") && m->HasProperty("_MainTex") && m->HasProperty("_Color"));
    EXPECT_FALSE(m->HasProperty("_Glossiness"));
    // Absent properties are neutral for a shader.
    EXPECT_EQ(m->GetColor("_Tint"), Color::White());
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m->GetTexture("_BumpMap"), nullptr);

    // The version tells a reader of the material whether anything changed, so it must stand still
    // when a setter brings no new value.
    const uint64_t v0 = m->Version();
    m->SetFloat("_Metallic", 0.2f);  // same value: nothing to upload
    m->EnableKeyword("_EMISSION");
    EXPECT_EQ(m->Version(), v0);
    m->SetFloat("_Glossiness", 0.7f);
    m->SetColor("_Color", Color::Red());
    m->DisableKeyword("_EMISSION");
    m->SetTexture("_MainTex", nullptr);
    // One step for each real change: a new float, another colour, a keyword switched off and a
    // texture cleared.
    EXPECT_EQ(m->Version(), v0 + 4);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.7f);
    EXPECT_EQ(m->GetColor("_Color"), Color::Red());
    EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    // The edits above are therefore visible to whoever loads this path next. Code that wants
    // private changes has to clone.
    EXPECT_EQ(Assets::Load<Material>("materials/Rock.json", error), m);  // one shared copy
}

TEST_F(MaterialTest, RendererInstanceCopyLeavesTheSharedMaterialAlone) {
    auto shared = Material::Create();
    shared->SetName("Paint");
    shared->SetColor(Material::MAIN_COLOR, Color::Blue());
    auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // Asking for Material() is what makes the copy; SharedMaterial() only reports what is
    // assigned. Code that merely reads should use the latter, or it splits the renderer from the
    // shared material.
    std::shared_ptr<Material> own = a->Material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->Name(), "Paint (Instance)");
    EXPECT_EQ(own->GetColor(Material::MAIN_COLOR), Color::Blue());
    own->SetColor(Material::MAIN_COLOR, Color::Red());
    EXPECT_EQ(shared->GetColor(Material::MAIN_COLOR), Color::Blue());
    EXPECT_EQ(a->SharedMaterial(), own);  // the renderer now draws its copy
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_EQ(a->Material(), own);  // made once

    auto clone = shared->Clone();  // keywords and floats travel too, independently
    clone->EnableKeyword("_EMISSION");
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));

    a->SetSharedMaterial(shared);  // handing back the shared one: a fresh copy next time
    EXPECT_FALSE(a->HasInstanceMaterial());
    // The old copy is still held by own, so its address cannot be reused and the pointers differ
    // only if a new copy was made.
    EXPECT_NE(a->Material(), own);

    auto* empty = SceneObject::Create("C")->AddComponent<MeshRenderer>();
    // This call has to come first: it creates the material that SharedMaterial() returns on the
    // next line.
    ASSERT_TRUE(empty->Material());  // nothing assigned: a plain material of its own
    EXPECT_EQ(empty->SharedMaterial()->Shader(), "standard");
}

TEST_F(MaterialTest, BadFilesGiveAPositionAndNoMaterial) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Positions are line:column, counted from 1, and point at the offending value, not at its key.
    // In the bad colour case the value follows a newline, one space, the eight characters of
    // "_Color" with its quotes, a colon and a space, which gives 2:12.
    const Case cases[] = {
        {"malformed", "{\"shader\": \"standard\",}", "m.json:1:"},
        {"not an object", "[1]", "m.json:1:1: a material is an object"},
        {"bad colour", "{\"colors\": {\n \"_Color\": \"#12\"}}", "m.json:2:12: colour \"_Color\""},
        {"float as text", "{\"floats\": {\"_Metallic\": \"high\"}}", "m.json:1:26: float \"_Metallic\": expected a number"},
        {"missing texture", "{\"textures\": {\"_MainTex\": \"textures/none.png\"}}", "m.json:1:27: texture \"_MainTex\""},
        {"unknown key", "{\"colour\": {}}", "m.json:1:12: unknown material property \"colour\""},
        {"bad keyword", "{\"keywords\": [3]}", "m.json:1:15: expected a keyword name"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(Material::FromText(c.text, "m.json", error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(MaterialTest, SceneRenderersShareTheMaterialTheyName) {
    content_.Write("materials/Moss.json", R"({"colors": {"_Color": "#00FF00"}})");
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [
        {"name": "Rock", "components": [{"type": "MeshRenderer", "primitive": "Sphere", "sharedMaterials": ["materials/Moss.json"],
                                         "castShadows": false}]},
        {"name": "Log", "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "sharedMaterials": ["materials/Moss.json"]}]}
    ]})",
                                 "scenes/Forest.json", doc, error))
        << error;
    // Roots come back in document order, which is why index 0 is the rock and index 1 the log.
    auto roots = InstantiateScene(doc);
    auto* rock = roots[0]->GetComponent<MeshRenderer>();
    auto* trunk = roots[1]->GetComponent<MeshRenderer>();
    ASSERT_TRUE(rock && trunk);
    // Built-in meshes are shared as well: asking for the sphere again gives the very mesh the
    // renderer draws.
    EXPECT_EQ(rock->DrawMesh(), Mesh::Primitive(PrimitiveMesh::Sphere).get());
    EXPECT_FALSE(rock->castShadows);
    ASSERT_TRUE(rock->SharedMaterial());
    EXPECT_EQ(rock->SharedMaterial(), trunk->SharedMaterial());
    EXPECT_EQ(rock->SharedMaterial()->GetColor("_Color"), Color::Green());
}

}  // namespace
