/*
 * Checks how .glb bytes become a ModelAsset: shipped models are read and inspected, single faults
 * are planted and must be refused with a given message, and bytes are overwritten pseudo-randomly
 * to see that the reader still answers. Faults in the JSON go through Glb, which splits a file,
 * lets a case edit the document and writes the container again with matching lengths, so the edit
 * is what fails. Faults in the container itself are made on the raw bytes instead. The content and
 * fixture folders come from build-time macros, so the tests need the source tree at hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/ModelAsset.h"
#include "engine/content/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

using namespace engine;
using nlohmann::json;

namespace {

const std::filesystem::path CONTENT = IB_SOURCE_CONTENT_DIR;
const std::filesystem::path FIXTURES = std::filesystem::path(IB_TEST_DIR) / "engine/content/fixtures";

// A file that cannot be opened gives an empty vector and no error here; the caller then sees the
// reader refuse it.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A .glb taken apart into its JSON and its binary chunk, to be damaged and put back together.
struct Glb {
    json doc;
    std::vector<uint8_t> bin;

    // Takes a complete file with the JSON chunk first and the binary chunk right after it, and
    // checks nothing. The JSON text starts at 20, after the 12-byte header and the chunk's own
    // length and type. With a JSON length of 100 the second chunk header is at 120 and its data at
    // 128.
    explicit Glb(const std::vector<uint8_t>& bytes) {
        uint32_t jsonLength = 0;
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        doc = json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
        const size_t binAt = 20 + jsonLength;
        uint32_t binLength = 0;
        std::memcpy(&binLength, bytes.data() + binAt, 4);
        bin.assign(bytes.begin() + static_cast<std::ptrdiff_t>(binAt + 8), bytes.begin() + static_cast<std::ptrdiff_t>(binAt + 8 + binLength));
    }

    // Works out the lengths anew from the present doc and bin, so an edit that makes the JSON
    // longer or shorter still gives a well-formed container.
    std::vector<uint8_t> Bytes() const {
        // Chunks are padded to a multiple of four: the JSON with spaces, which the parser skips,
        // and the binary with zeros. The stored lengths include the padding.
        std::string text = doc.dump();
        while (text.size() % 4) text += ' ';
        // The padding goes on a copy, because this method is const and bin has to stay as it was
        // read.
        std::vector<uint8_t> b(bin);
        while (b.size() % 4) b.push_back(0);
        std::vector<uint8_t> out;
        // Appends the four bytes in the machine's own order, which is the order the format wants
        // on a little-endian host.
        auto u32 = [&](uint32_t v) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
            out.insert(out.end(), p, p + 4);
        };
        out.insert(out.end(), {'g', 'l', 'T', 'F'});
        u32(2);
        // The total covers the 12-byte header, 8 bytes of header for each chunk and both padded
        // bodies: with 100 bytes of text and 40 of binary it is 168.
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + b.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<uint32_t>(b.size()));
        u32(0x004E4942);
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

// The fixed content path is what FailsWithItsReason looks for at the head of the reason, so the
// two have to change together.
std::shared_ptr<ModelAsset> Read(const std::vector<uint8_t>& bytes, std::string& error) { return ModelAsset::FromBytes(bytes, "models/test.glb", error); }

TEST(GltfReader, ReadsEveryShippedModel) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CONTENT / "models")) {
        if (entry.path().extension() != ".glb") continue;
        // Counted so that an empty folder, or a filter that matches nothing, cannot pass as
        // success: the loop alone would then check nothing.
        ++count;
        std::string error;
        auto model = ModelAsset::FromBytes(ReadBytes(entry.path()), entry.path().filename().string(), error);
        ASSERT_TRUE(model) << error;
        EXPECT_FALSE(model->Roots().empty()) << entry.path();
        EXPECT_FALSE(model->Meshes().empty()) << entry.path();
        // Materials are matched to submeshes by index, so the two counts have to agree.
        for (const ModelMesh& m : model->Meshes()) EXPECT_EQ(m.materials.size(), m.mesh->SubmeshCount()) << entry.path();
    }
    EXPECT_GT(count, 70);
}

TEST(GltfReader, TheRobotHasItsSkinClipsAttachmentsAndTextures) {
    std::string error;
    auto robot = Read(ReadBytes(CONTENT / "models/characters/robot.glb"), error);
    ASSERT_TRUE(robot) << error;
    ASSERT_FALSE(robot->Skins().empty());
    for (const char* clip : {"Idle", "PatrolWalk", "Aim", "Shoot", "Hit", "Cured"}) EXPECT_GE(robot->FindClip(clip), 0) << clip;
    EXPECT_NEAR(robot->Clip("PatrolWalk")->Length(), 1.2f, 0.05f);
    EXPECT_GE(robot->FindNode("Muzzle"), 0);
    EXPECT_GE(robot->FindNode("Eye"), 0);
    const int body = robot->FindNode("RobotBody");
    // Stops here on a negative index: cast to size_t below, -1 would become a huge subscript.
    ASSERT_GE(body, 0);
    const ModelNode& node = robot->Nodes()[static_cast<size_t>(body)];
    ASSERT_GE(node.mesh, 0);
    const Mesh& mesh = *robot->Meshes()[static_cast<size_t>(node.mesh)].mesh;
    EXPECT_TRUE(mesh.IsSkinned());
    ASSERT_GE(node.skin, 0);
    EXPECT_EQ(robot->Skins()[static_cast<size_t>(node.skin)].joints.size(), 17u);
    // The atlas: base colour, metal-roughness and glow, hard-edged swatches.
    const auto& material = robot->Meshes()[static_cast<size_t>(node.mesh)].materials[0];
    EXPECT_EQ(material->Name(), "Robot");
    auto base = material->GetTexture(Material::MAIN_TEXTURE);
    ASSERT_TRUE(base);
    EXPECT_GT(base->Width(), 0);
    // The swatches touch one another, so a smoothing filter would blend neighbouring colours at
    // their edges. The file's choice of sampler has to survive the reading.
    EXPECT_EQ(base->Sampler().magnify, TextureFilter::Nearest);
    EXPECT_TRUE(material->GetTexture("_EmissionMap"));
    EXPECT_TRUE(material->GetTexture("_MetallicGlossMap"));
}

TEST(GltfReader, MirrorsTheFileSoTheLeftArmIsOnTheLeft) {
    // The file faces +Z in a right-handed space, where a character's left is +X; in our
    // left-handed world facing +Z its left is -X.
    std::string error;
    auto robot = Read(ReadBytes(CONTENT / "models/characters/robot.glb"), error);
    ASSERT_TRUE(robot) << error;
    const int left = robot->FindNode("UpperArm.L"), right = robot->FindNode("UpperArm.R");
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    // Climbs from the node to its root and puts each parent's matrix on the left, giving root *
    // ... * parent * node. The climb ends at a negative parent index. A local position would not
    // do, since it is measured along the parent's axes.
    auto worldX = [&](int n) {
        Matrix4 m;
        for (int i = n; i >= 0; i = robot->Nodes()[static_cast<size_t>(i)].parent) {
            const NodePose& p = robot->Nodes()[static_cast<size_t>(i)].rest;
            m = Matrix4::TRS(p.position, p.rotation, p.scale) * m;
        }
        return m.GetPosition().x;
    };
    // The margin of 0.05 on each side rules out arms that collapsed onto the middle as well as
    // arms that were not mirrored.
    EXPECT_LT(worldX(left), -0.05f);
    EXPECT_GT(worldX(right), 0.05f);
}

TEST(GltfReader, ReadsAModelAnotherToolWrote) {
    // gltf-transform's rewrite of our robot: quantized attributes, its own buffer layout.
    std::string error;
    auto ours = Read(ReadBytes(CONTENT / "models/characters/robot.glb"), error);
    auto theirs = Read(ReadBytes(FIXTURES / "robot_quantized.glb"), error);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(theirs) << error;
    // Looked up by name in each model, since the rewritten file may number its nodes differently.
    const int ourBody = ours->FindNode("RobotBody"), theirBody = theirs->FindNode("RobotBody");
    ASSERT_GE(ourBody, 0);
    ASSERT_GE(theirBody, 0);
    const ModelNode& a = ours->Nodes()[static_cast<size_t>(ourBody)];
    const ModelNode& b = theirs->Nodes()[static_cast<size_t>(theirBody)];
    ASSERT_GE(b.skin, 0);
    const ModelSkin& sa = ours->Skins()[static_cast<size_t>(a.skin)];
    const ModelSkin& sb = theirs->Skins()[static_cast<size_t>(b.skin)];
    // The loop below uses one index for both skins, so a difference in size must end the test
    // first.
    ASSERT_EQ(sa.joints.size(), sb.joints.size());
    EXPECT_EQ(theirs->Clips().size(), ours->Clips().size());
    // Triangles are compared and vertices are not: another tool may split or merge vertices
    // without changing the surface.
    EXPECT_EQ(ours->Meshes()[static_cast<size_t>(a.mesh)].mesh->TriangleCount(), theirs->Meshes()[static_cast<size_t>(b.mesh)].mesh->TriangleCount());
    // Quantized positions scaled back by the bind matrices: each joint moves the same part of
    // the body, within the quantization's step.
    for (size_t j = 0; j < sa.joints.size(); ++j) {
        // Has to be fatal: the next line looks at our flag alone, and skips the joint for both
        // models on the strength of this equality.
        ASSERT_EQ(sa.hasBounds[j], sb.hasBounds[j]) << j;
        if (!sa.hasBounds[j]) continue;
        EXPECT_NEAR(sa.boundsMin[j].x, sb.boundsMin[j].x, 0.01f) << j;
        EXPECT_NEAR(sa.boundsMax[j].y, sb.boundsMax[j].y, 0.01f) << j;
        EXPECT_NEAR(sa.boundsMax[j].z, sb.boundsMax[j].z, 0.01f) << j;
    }
}

// One fault and the text its refusal must contain. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct BrokenCase {
    const char* name;
    std::function<void(Glb&)> damage;
    const char* message;
};

class GltfReaderBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(GltfReaderBroken, FailsWithItsReason) {
    // Read afresh for each case, so that one case's damage never reaches the next. The model must
    // have the parts that the cases edit, such as a mesh, a texture and an animation.
    Glb glb(ReadBytes(CONTENT / "models/pickups/health.glb"));
    GetParam().damage(glb);
    std::string error;
    EXPECT_FALSE(Read(glb.Bytes(), error));
    // The reason has to name the model as well as the fault, or a failing load could not be traced
    // to its file.
    EXPECT_NE(error.find("models/test.glb: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The indices used, such as 999 or 77, lie beyond what the model holds, and each edit leaves the
// rest of the document alone. The last argument names the tests after their case in place of a
// running number.
INSTANTIATE_TEST_SUITE_P(
    Cases, GltfReaderBroken,
    ::testing::Values(
        BrokenCase{"AccessorOutOfRange", [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 999; }, "accessor 999 does not exist"},
        BrokenCase{"IndexPastVertices",
                   [](Glb& g) {
                       // The index list read as positions' worth of elements: fine; the positions cut to 3.
                       const int pos = g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"];
                       g.doc["accessors"][pos]["count"] = 3;
                       // The attributes are cut together so that their counts still agree. What is
                       // left wrong is the index list, which still names vertices from 3 upward.
                       for (auto& [k, v] : g.doc["meshes"][0]["primitives"][0]["attributes"].items()) g.doc["accessors"][v.get<int>()]["count"] = 3;
                   },
                   "is past its 3 vertices"},
        BrokenCase{"AccessorPastItsView",
                   [](Glb& g) {
                       const int pos = g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"];
                       // The buffer view keeps its byteLength, so the accessor now asks for far
                       // more elements than the view can hold.
                       g.doc["accessors"][pos]["count"] = 100000;
                   },
                   "run past the end of buffer view"},
        BrokenCase{"ViewPastItsBuffer", [](Glb& g) { g.doc["bufferViews"][0]["byteLength"] = 1 << 24; }, "runs past its buffer"},
        BrokenCase{"ChildOutOfRange", [](Glb& g) { g.doc["nodes"][0]["children"] = json::array({77}); }, "child 77 does not exist"},
        BrokenCase{"NodeIsItsOwnAncestor",
                   [](Glb& g) {
                       // The size is read before the push. With 5 nodes in the file, A becomes
                       // node 5 and names node 6 as its child, a node that the next line adds.
                       g.doc["nodes"].push_back({{"name", "A"}, {"children", {static_cast<int>(g.doc["nodes"].size()) + 1}}});
                       // The size is now 6, so B becomes node 6 with child 5, closing the circle
                       // A, B, A. Both indices exist, which leaves the cycle as the fault.
                       g.doc["nodes"].push_back({{"name", "B"}, {"children", {static_cast<int>(g.doc["nodes"].size()) - 1}}});
                   },
                   "is its own ancestor"},
        BrokenCase{"MaterialOutOfRange", [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["material"] = 9; }, "material 9 does not exist"},
        BrokenCase{"TextureOutOfRange", [](Glb& g) { g.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 42; }, "texture 42 does not exist"},
        BrokenCase{"ImageThatDoesNotDecode",
                   [](Glb& g) {
                       // The image's view now holds vertex positions, not a picture.
                       const int pos = g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"];
                       // The view exists and is in range, so the refusal has to come from decoding
                       // its bytes.
                       g.doc["images"][0]["bufferView"] = g.doc["accessors"][pos]["bufferView"];
                   },
                   "image 0"},
        BrokenCase{"ImageOutsideTheFile",
                   [](Glb& g) {
                       // An image has either a buffer view or a uri. The view goes first, so that
                       // the reader must deal with the outside path.
                       g.doc["images"][0].erase("bufferView");
                       g.doc["images"][0].erase("mimeType");
                       g.doc["images"][0]["uri"] = "../../secret.png";
                   },
                   "not embedded in the file"},
        BrokenCase{"UnknownRequiredExtension", [](Glb& g) { g.doc["extensionsRequired"] = {"EXT_made_up"}; g.doc["extensionsUsed"] = {"EXT_made_up"}; },
                   "needs the extension EXT_made_up"},
        BrokenCase{"ClipSamplerOutOfRange", [](Glb& g) { g.doc["animations"][0]["channels"][0]["sampler"] = 50; }, "sampler 50 does not exist"},
        BrokenCase{"ClipTargetOutOfRange", [](Glb& g) { g.doc["animations"][0]["channels"][0]["target"]["node"] = 500; }, "node 500 does not exist"},
        BrokenCase{"LinesNotTriangles", [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["mode"] = 1; }, "made of triangles"},
        BrokenCase{"SkinWithTooManyJoints",
                   [](Glb& g) {
                       json joints = json::array();
                       // 65 joints, one past the limit of 64. They all name node 0, which exists,
                       // so the count is at fault and not an index.
                       for (int i = 0; i < 65; ++i) joints.push_back(0);
                       g.doc["skins"] = json::array({{{"joints", joints}}});
                   },
                   "a skin has 1 to 64"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Edits the bytes directly, because Glb::Bytes would write a correct header over this kind of
// damage.
TEST(GltfReader, RefusesBrokenContainers) {
    const std::vector<uint8_t> good = ReadBytes(CONTENT / "models/pickups/health.glb");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The truncated copy keeps the original header: a file of 1000 bytes still claims 1000 while
    // 500 are left. It therefore meets the same refusal as tooLong, whose header is raised
    // instead.
    std::vector<uint8_t> badMagic = good, version1 = good, tooLong = good, truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    badMagic[0] = 'x';
    // Byte 4 is the low byte of the version, which follows the four magic bytes.
    version1[4] = 1;
    const uint32_t claimed = static_cast<uint32_t>(good.size() + 4096);
    // The total length sits at offset 8, after magic and version.
    std::memcpy(tooLong.data() + 8, &claimed, 4);
    const std::vector<Case> cases = {
        {"empty", {}, "the header is missing"},
        {"bad magic", badMagic, "the header is missing"},
        {"version 1", version1, "version 1"},
        {"length beyond the file", tooLong, "the header says"},
        {"cut in half", truncated, "the header says"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(GltfReader, DamagedBytesNeverCrash) {
    // Bytes flipped all over a real model: whatever the reader makes of it, it answers.
    const std::vector<uint8_t> good = ReadBytes(CONTENT / "models/characters/robot.glb");
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    uint32_t seed = 12345;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int k = 0; k < 8; ++k) {
            // Unsigned arithmetic wraps at 32 bits, which is what this generator relies on. The
            // position below is taken from seed >> 8, since the lowest bits of such a sequence
            // repeat after a short period.
            seed = seed * 1664525u + 1013904223u;
            // Half the damage in the JSON, where it changes indices and counts.
            const size_t at = (round % 2 == 0) ? 20 + (seed >> 8) % 4000 : (seed >> 8) % bytes.size();
            bytes[at] = static_cast<uint8_t>(seed);
        }
        std::string error;
        // A successful read is accepted too, since a changed vertex value can still make a valid
        // model. A refusal must give its reason; error is new in each round, so an old one cannot
        // stand in for it.
        if (!Read(bytes, error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
    }
    // Shows that the damage does reach the reader's checks at least once.
    EXPECT_GT(refused, 0);
}

TEST(GltfReader, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(ModelAsset::LoadAsset(FIXTURES / "no_such_model.glb", "models/no_such_model.glb", error));
    // The content path is expected, not the path on disk, whose folder is called fixtures and so
    // could not match.
    EXPECT_NE(error.find("models/no_such_model.glb"), std::string::npos) << error;
}

}  // namespace
