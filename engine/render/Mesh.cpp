/*
 * Builds triangle geometry from formulas or JSON and stores it in Mesh, with SetData as the common
 * entrance. Primitives gather their vertices and triangles in a Builder, the box and plane
 * directly and the others by turning a profile around the y axis; documents are checked here first
 * so that errors can name a position in the text. SetData then checks how the lists fit together,
 * fills in absent normals and uvs and takes the bounds. It also drops tangents, skin and
 * submeshes, so their setters must run after it. Each successful setter raises the version.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "engine/content/Json.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// One point of the outline that Lathe turns. The normal is stored beside the position because two
// points at the same place may need different ones, as at a cylinder's rim.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadius;  // normal in the (radius, y) plane
    float normalY;
    float v;             // texture coordinate along the profile
};

// Collects one mesh. Vertex adds one entry to each of positions, normals and uvs, so one index
// addresses all three and SetData's count checks hold.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n.Normalized());
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // Keeps our winding whatever order the caller gave, and drops slivers (sphere poles).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // The cross product is as long as twice the triangle's area, so the limit drops triangles
        // whose doubled area is under 1e-7.
        const Vector3 cross = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (cross.SqrMagnitude() < 1e-14f) return;
        const Vector3 normal = normals[a] + normals[b] + normals[c];
        // The three normals together tell which side is outside. A cross product on that side
        // means the wrong winding, and swapping two corners flips it. For (0,0,0), (1,0,0),
        // (0,0,1) with normals up, the cross product is (0,-1,0), so the order stays.
        if (Vector3::Dot(cross, normal) > 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // Corners go around the edge, and the split runs from a to c. The halves are tested
    // separately, so where a and b coincide at a pole the first is dropped and the second still
    // closes the surface.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Turns a profile (radius, y) around the y axis.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        // Indices are offset by what the builder already holds, so several lathes can share one
        // mesh, as the cylinder's do.
        const uint32_t first = static_cast<uint32_t>(positions.size());
        // A ring repeats its first position as its last: u is 0 at one and 1 at the other, and a
        // shared vertex could hold only one of them. 24 segments make 25 vertices. `segments` must
        // be above 0, since it divides below.
        const uint32_t ring = static_cast<uint32_t>(segments + 1);
        for (const ProfilePoint& p : profile) {
            for (int i = 0; i <= segments; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(segments);
                const float phi = u * 2.0f * MathUtil::PI;
                const float s = std::sin(phi), c = std::cos(phi);
                Vertex({p.radius * s, p.y, p.radius * c}, {p.normalRadius * s, p.normalY, p.normalRadius * c}, {u, p.v});
            }
        }
        // Written as row + 1 < size because size - 1 would wrap around for an empty profile.
        for (uint32_t row = 0; row + 1 < profile.size(); ++row) {
            for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
                // With 24 segments, row 1 and i 2 give first + 27, and the same place on the next
                // ring is first + 52. The profile may run up or down, as Triangle settles the
                // winding.
                const uint32_t a = first + row * ring + i;
                Quad(a, a + 1, a + ring + 1, a + ring);
            }
        }
    }
};

constexpr int SEGMENTS = 24;
constexpr int RINGS = 16;

void BuildBox(Builder& b) {
    const std::array<Vector3, 6> faces = {Vector3::Right(), Vector3::Left(), Vector3::Up(), Vector3::Down(), Vector3::Forward(), Vector3::Back()};
    for (const Vector3& n : faces) {
        // A tangent parallel to n would make the cross product zero and collapse the face, so Up
        // serves the four sides and Right the top and bottom.
        const Vector3 t1 = MathUtil::Abs(n.y) > 0.5f ? Vector3::Right() : Vector3::Up();
        const Vector3 t2 = Vector3::Cross(n, t1);
        const Vector3 centre = n * 0.5f;
        // Faces do not share vertices, 24 in all, since a corner common to three faces could hold
        // only one normal.
        const uint32_t a = b.Vertex(centre - t1 * 0.5f - t2 * 0.5f, n, {0, 0});
        const uint32_t c1 = b.Vertex(centre + t1 * 0.5f - t2 * 0.5f, n, {1, 0});
        const uint32_t c2 = b.Vertex(centre + t1 * 0.5f + t2 * 0.5f, n, {1, 1});
        const uint32_t c3 = b.Vertex(centre - t1 * 0.5f + t2 * 0.5f, n, {0, 1});
        b.Quad(a, c1, c2, c3);
    }
}

void BuildPlane(Builder& b) {
    constexpr int CELLS = 10;
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (int z = 0; z <= CELLS; ++z) {
        for (int x = 0; x <= CELLS; ++x) {
            const float u = static_cast<float>(x) / CELLS, v = static_cast<float>(z) / CELLS;
            // u and v run from 0 to 1, so x and z run from -5 to 5 over 11 vertices each way.
            b.Vertex({(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, Vector3::Up(), {u, v});
        }
    }
    for (uint32_t z = 0; z < CELLS; ++z) {
        for (uint32_t x = 0; x < CELLS; ++x) {
            // Rows are CELLS + 1 vertices long, so a + 11 is the same column one row on and a + 12
            // the one beside it.
            const uint32_t a = first + z * (CELLS + 1) + x;
            b.Quad(a, a + 1, a + CELLS + 2, a + CELLS + 1);
        }
    }
}

// Half circle of the given radius around (0, centreY), from angle `from` to `to` (degrees above the equator).
void Arc(std::vector<ProfilePoint>& out, float radius, float centreY, float from, float to, int steps, float vFrom, float vTo) {
    // Both ends are included, giving steps + 1 points; `steps` must be above 0.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float theta = MathUtil::LerpUnclamped(from, to, t) * MathUtil::DEG2RAD;
        // The normal is the direction from the arc's centre, already of unit length, so neither
        // radius nor centreY enters into it.
        out.push_back({radius * std::cos(theta), centreY + radius * std::sin(theta), std::cos(theta), std::sin(theta),
                       MathUtil::LerpUnclamped(vFrom, vTo, t)});
    }
}

void BuildSphere(Builder& b) {
    std::vector<ProfilePoint> profile;
    Arc(profile, 0.5f, 0.0f, -90.0f, 90.0f, RINGS, 0.0f, 1.0f);
    b.Lathe(profile, SEGMENTS);
}

void BuildCapsule(Builder& b) {
    std::vector<ProfilePoint> profile;
    // Each arc adds 9 points. Lathe also joins the last of the lower one, (0.5, -0.5), to the
    // first of the upper one, (0.5, 0.5): that strip is the straight wall, with v going from 0.25
    // to 0.75.
    Arc(profile, 0.5f, -0.5f, -90.0f, 0.0f, RINGS / 2, 0.0f, 0.25f);
    Arc(profile, 0.5f, 0.5f, 0.0f, 90.0f, RINGS / 2, 0.75f, 1.0f);
    b.Lathe(profile, SEGMENTS);
}

void BuildCylinder(Builder& b) {
    // Wall, top and bottom are separate lathes so that the rims get one set of vertices with
    // sideways normals and one with vertical normals, which keeps the edge sharp. The caps run
    // between rim and centre, where Triangle drops half of each quad.
    b.Lathe({{0.5f, -1.0f, 1, 0, 0}, {0.5f, 1.0f, 1, 0, 1}}, SEGMENTS);
    b.Lathe({{0.5f, 1.0f, 0, 1, 0}, {0.0f, 1.0f, 0, 1, 1}}, SEGMENTS);
    b.Lathe({{0.0f, -1.0f, 0, -1, 0}, {0.5f, -1.0f, 0, -1, 1}}, SEGMENTS);
}

void BuildTorus(Builder& b) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= RINGS; ++i) {
        const float v = static_cast<float>(i) / RINGS;
        const float alpha = v * 2.0f * MathUtil::PI;
        // Alpha 0 gives radius 0.7, the outer edge, and half a turn gives 0.3, the inner one. The
        // first and last points coincide, with v 0 and 1, which closes the tube.
        profile.push_back({0.5f + 0.2f * std::cos(alpha), 0.2f * std::sin(alpha), std::cos(alpha), std::sin(alpha), v});
    }
    b.Lathe(profile, SEGMENTS);
}

std::shared_ptr<const Mesh> Build(PrimitiveMesh kind) {
    Builder b;
    switch (kind) {
        case PrimitiveMesh::None: return nullptr;
        case PrimitiveMesh::Box: BuildBox(b); break;
        case PrimitiveMesh::Sphere: BuildSphere(b); break;
        case PrimitiveMesh::Capsule: BuildCapsule(b); break;
        case PrimitiveMesh::Cylinder: BuildCylinder(b); break;
        case PrimitiveMesh::Plane: BuildPlane(b); break;
        case PrimitiveMesh::Torus: BuildTorus(b); break;
    }
    auto mesh = std::make_shared<Mesh>();
    std::string error;
    mesh->SetData(std::move(b.positions), std::move(b.normals), std::move(b.uvs), std::move(b.indices), error);
    return mesh;
}

// `group` is the count of numbers per vertex: 7 numbers in groups of 3 are refused, while an empty
// list passes. After a failure `out` may hold the values read so far.
bool ReadFloats(const JsonValue& v, size_t group, std::vector<float>& out, const std::string& file, const char* what, std::string& error) {
    if (!v.IsArray() || v.Size() % group != 0) {
        error = FormatPos(file, v.Pos()) + ": \"" + what + "\" must be a flat list of numbers, " + std::to_string(group) + " per vertex";
        return false;
    }
    out.reserve(v.Size());
    for (const JsonValue& item : v.Items()) {
        if (!item.IsNumber()) {
            error = FormatPos(file, item.Pos()) + ": expected a number";
            return false;
        }
        out.push_back(static_cast<float>(item.AsNumber()));
    }
    return true;
}

std::shared_ptr<Mesh> FromDocument(const JsonValue& doc, const std::string& file, std::string& error) {
    if (!doc.IsObject()) {
        error = FormatPos(file, doc.Pos()) + ": a mesh is an object {\"positions\", \"indices\", \"normals\", \"uvs\"}";
        return nullptr;
    }
    // Unknown names are refused so that a misspelt optional key, such as "normal", is reported
    // instead of being silently ignored.
    for (const auto& [key, value] : doc.Members()) {
        if (key != "positions" && key != "normals" && key != "uvs" && key != "indices") {
            error = FormatPos(file, value.Pos()) + ": unknown mesh property \"" + key + "\"";
            return nullptr;
        }
    }
    std::vector<float> p, n, t;
    if (!doc.Has("positions") || !doc.Has("indices")) {
        error = FormatPos(file, doc.Pos()) + ": a mesh needs \"positions\" and \"indices\"";
        return nullptr;
    }
    if (!ReadFloats(doc.Get("positions"), 3, p, file, "positions", error)) return nullptr;
    if (doc.Has("normals") && !ReadFloats(doc.Get("normals"), 3, n, file, "normals", error)) return nullptr;
    if (doc.Has("uvs") && !ReadFloats(doc.Get("uvs"), 2, t, file, "uvs", error)) return nullptr;
    const size_t vertices = p.size() / 3;
    // An empty list counts as left out. SetData compares the counts too, but here the error can
    // point at the list itself.
    if (!n.empty() && n.size() / 3 != vertices) {
        error = FormatPos(file, doc.Get("normals").Pos()) + ": " + std::to_string(n.size() / 3) + " normals for " + std::to_string(vertices) + " positions";
        return nullptr;
    }
    if (!t.empty() && t.size() / 2 != vertices) {
        error = FormatPos(file, doc.Get("uvs").Pos()) + ": " + std::to_string(t.size() / 2) + " uvs for " + std::to_string(vertices) + " positions";
        return nullptr;
    }
    const JsonValue& idx = doc.Get("indices");
    if (!idx.IsArray() || idx.Size() % 3 != 0) {
        error = FormatPos(file, idx.Pos()) + ": \"indices\" must be a list of whole numbers, 3 per triangle";
        return nullptr;
    }
    std::vector<uint32_t> indices;
    indices.reserve(idx.Size());
    for (const JsonValue& i : idx.Items()) {
        // AsInt is read only after IsInteger has passed. Without positions no index is accepted,
        // and the message then ends at 0 because vertices - 1 would wrap around.
        if (!i.IsInteger() || i.AsInt() < 0 || static_cast<size_t>(i.AsInt()) >= vertices) {
            error = FormatPos(file, i.Pos()) + ": expected a vertex index from 0 to " + std::to_string(vertices == 0 ? 0 : vertices - 1);
            return nullptr;
        }
        indices.push_back(static_cast<uint32_t>(i.AsInt()));
    }
    // Sized from what was read, so a list left out stays empty, which SetData takes as the request
    // to fill it in.
    std::vector<Vector3> positions(vertices), normals(n.size() / 3);
    std::vector<Vector2> uvs(t.size() / 2);
    for (size_t i = 0; i < vertices; ++i) positions[i] = {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
    for (size_t i = 0; i < normals.size(); ++i) normals[i] = {n[i * 3], n[i * 3 + 1], n[i * 3 + 2]};
    for (size_t i = 0; i < uvs.size(); ++i) uvs[i] = {t[i * 2], t[i * 2 + 1]};
    auto mesh = std::make_shared<Mesh>();
    std::string setError;
    if (!mesh->SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices), setError)) {
        error = FormatPos(file, doc.Pos()) + ": " + setError;
        return nullptr;
    }
    return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveMesh kind) {
    // The enum value is the index, so the order must match PrimitiveMesh, and a new kind needs an
    // entry here as well as a case in Build. The first call builds all six; a function static is
    // initialised once even if threads arrive together.
    static const std::array<std::shared_ptr<const Mesh>, 7> meshes = {
        nullptr, Build(PrimitiveMesh::Box), Build(PrimitiveMesh::Sphere), Build(PrimitiveMesh::Capsule),
        Build(PrimitiveMesh::Cylinder), Build(PrimitiveMesh::Plane), Build(PrimitiveMesh::Torus)};
    const auto index = static_cast<size_t>(kind);
    return index < meshes.size() ? meshes[index] : nullptr;
}

bool Mesh::SetData(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
                   std::vector<uint32_t> indices, std::string& error) {
    // All checks come before the first member is written, so a refusal changes nothing. The index
    // check must also precede the normals, which look up positions through the indices unchecked.
    if (!normals.empty() && normals.size() != positions.size()) {
        error = "normals and positions differ in count";
        return false;
    }
    if (!uvs.empty() && uvs.size() != positions.size()) {
        error = "uvs and positions differ in count";
        return false;
    }
    if (indices.size() % 3 != 0) {
        error = "indices must come in threes";
        return false;
    }
    for (uint32_t i : indices) {
        if (i >= positions.size()) {
            error = "index " + std::to_string(i) + " is past the last vertex";
            return false;
        }
    }
    if (normals.empty()) {
        // Area-weighted face normals; our winding makes the cross product point inwards.
        normals.assign(positions.size(), Vector3::Zero());
        // The sums are normalised only at the end: a triangle of area 2 adds a vector of length 4,
        // one of area 0.5 a vector of length 1.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vector3& a = positions[indices[t]];
            const Vector3 face = -Vector3::Cross(positions[indices[t + 1]] - a, positions[indices[t + 2]] - a);
            for (size_t k = 0; k < 3; ++k) normals[indices[t + k]] += face;
        }
        for (Vector3& n : normals) n = n.Normalized();
    }
    if (uvs.empty()) uvs.assign(positions.size(), Vector2::Zero());
    // Starts from a real vertex; starting from zero would stretch the bounds of a mesh far from
    // the origin back to it.
    _boundsMin = _boundsMax = positions.empty() ? Vector3::Zero() : positions.front();
    for (const Vector3& p : positions) {
        _boundsMin = Vector3::Min(_boundsMin, p);
        _boundsMax = Vector3::Max(_boundsMax, p);
    }
    _positions = std::move(positions);
    _normals = std::move(normals);
    _uvs = std::move(uvs);
    _indices = std::move(indices);
    // What belonged to the old vertices and indices no longer fits the new ones.
    _tangents.clear();
    _joints.clear();
    _weights.clear();
    _submeshes.clear();
    ++_version;
    return true;
}

bool Mesh::SetTangents(std::vector<Vector4> tangents, std::string& error) {
    if (!tangents.empty() && tangents.size() != _positions.size()) {
        error = std::to_string(tangents.size()) + " tangents for " + std::to_string(_positions.size()) + " vertices";
        return false;
    }
    _tangents = std::move(tangents);
    ++_version;
    return true;
}

bool Mesh::SetSkin(std::vector<JointIndices> joints, std::vector<Vector4> weights, size_t jointCount, std::string& error) {
    if (joints.size() != weights.size() || (!joints.empty() && joints.size() != _positions.size())) {
        error = std::to_string(joints.size()) + " joint sets and " + std::to_string(weights.size()) + " weight sets for " +
                std::to_string(_positions.size()) + " vertices";
        return false;
    }
    for (size_t v = 0; v < joints.size(); ++v) {
        const float w[4] = {weights[v].x, weights[v].y, weights[v].z, weights[v].w};
        for (size_t k = 0; k < 4; ++k) {
            // A joint of weight 0 has no influence, so its index is not checked: joints {3, 200,
            // 0, 0} with weights {1, 0, 0, 0} pass for a skin of 10.
            if (w[k] != 0.0f && joints[v][k] >= jointCount) {
                error = "vertex " + std::to_string(v) + " names joint " + std::to_string(joints[v][k]) + " of a skin of " +
                        std::to_string(jointCount);
                return false;
            }
        }
    }
    _joints = std::move(joints);
    _weights = std::move(weights);
    ++_version;
    return true;
}

Submesh Mesh::GetSubmesh(size_t index) const {
    // Without submeshes the index is ignored. With them, an index past the end gives a range of 0
    // indices.
    if (_submeshes.empty()) return Submesh{0, static_cast<uint32_t>(_indices.size())};
    return index < _submeshes.size() ? _submeshes[index] : Submesh{};
}

bool Mesh::SetSubmeshes(std::vector<Submesh> submeshes, std::string& error) {
    for (const Submesh& s : submeshes) {
        // The sum is taken in size_t: in 32 bits, 4294967295 + 3 would wrap to 2 and could pass.
        if (s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 || static_cast<size_t>(s.firstIndex) + s.indexCount > _indices.size()) {
            error = "submesh of indices " + std::to_string(s.firstIndex) + " + " + std::to_string(s.indexCount) + " does not fit " +
                    std::to_string(_indices.size()) + " indices in threes";
            return false;
        }
    }
    _submeshes = std::move(submeshes);
    ++_version;
    return true;
}

size_t Mesh::MemoryBytes() const {
    // The factor 2 covers the normals, which SetData keeps equal in number to the positions.
    return _positions.size() * sizeof(Vector3) * 2 + _uvs.size() * sizeof(Vector2) + _indices.size() * sizeof(uint32_t) +
           _tangents.size() * sizeof(Vector4) + _joints.size() * sizeof(JointIndices) + _weights.size() * sizeof(Vector4);
}

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFileFor(file, contentPath, doc, error)) return nullptr;
    return FromDocument(doc, contentPath, error);
}

std::shared_ptr<Mesh> Mesh::FromText(std::string_view json, const std::string& name, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFor(json, name, doc, error)) return nullptr;
    return FromDocument(doc, name, error);
}

}  // namespace engine
