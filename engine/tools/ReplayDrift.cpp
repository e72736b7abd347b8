/*
 * Takes a snapshot of the running game and tells how two snapshots differ. CaptureCheckpoint reads
 * the scene, world, random generator and preferences, and boils the bulky parts down to digests.
 * DescribeDrift compares two such snapshots field by field and builds one line of text, or returns
 * nothing when they match. Both must digest in the same way on the recording and the replaying
 * side, so a change to what is hashed, or to its order, makes older recordings appear to drift.
 */
#include "engine/tools/ReplayDrift.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/input/Platform.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/tools/Digest64.h"

namespace engine {
namespace {

// Walks depth first, parent before children, so the digest depends on sibling order as well as on
// names and positions. An inactive or dying object drops its whole subtree.
void AddObjects(const SceneObject& o, Digest64& digest) {
    if (o.IsDestroying() || !o.ActiveInHierarchy()) return;
    digest.AddText(o.Name());
    const Vector3 p = o.GetTransform().Position();
    // Exact bits go in, with no tolerance: 0.0 and -0.0 give different digests.
    for (float v : {p.x, p.y, p.z}) digest.AddNumber(std::bit_cast<uint32_t>(v));
    for (const SceneObject* child : o.Children()) AddObjects(*child, digest);
}

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(v));
    std::string s = buffer;
    // Trailing zeros say nothing: 1.5000 reads as 1.5, 2.0000 as 2.
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 prints as "-0.0000" and is trimmed to "-0", which would
    // look like a different place from 0.
    return s == "-0" ? "0" : s;
}

std::string State(const Checkpoint& c) {
    return "scene \"" + c.scene + "\", " + (c.hasPlayer ? "player at " + FormatPosition(c.player) : std::string("no player"));
}

// The first line of `a` that is not in `b` at the same place, for a preference report.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const size_t ea = std::min(a.find('\n', i), a.size()), eb = std::min(b.find('\n', j), b.size());
        if (a.compare(i, ea - i, b, j, eb - j) != 0) return a.substr(i, ea - i);
        i = ea + 1;
        j = eb + 1;
    }
    return {};
}

}  // namespace

std::string FormatPosition(const Vector3& p) { return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")"; }

Checkpoint CaptureCheckpoint(uint64_t frame, const StateProbe& probe, bool withPreferences) {
    Checkpoint c;
    c.frame = frame;
    c.scene = Scenes::ActiveScene().name;
    World& world = World::Get();
    if (SceneObject* player = world.FindWithTag("Player")) {
        c.hasPlayer = true;
        c.player = player->GetTransform().Position();
    }
    c.quit = Engine::QuitRequested() || Platform::QuitRequested();
    c.random = Random::GetState();
    const std::string preferences = Preferences::Text();
    Digest64 prefs;
    prefs.Add(preferences);
    c.preferencesDigest = prefs.Value();
    Digest64 objects;
    for (const SceneObject* root : world.Roots()) AddObjects(*root, objects);
    c.objectsDigest = objects.Value();
    // The probe runs after the random state and digests are taken, so nothing it does can alter
    // them in this checkpoint.
    if (probe) c.extras = probe();
    if (withPreferences) c.preferences = preferences;
    return c;
}

std::optional<std::string> DescribeDrift(const Checkpoint& expected, const Checkpoint& found) {
    std::string differs;
    auto add = [&](const std::string& what) { differs += (differs.empty() ? "" : ", ") + what; };
    if (expected.scene != found.scene) add("scene");
    if (expected.hasPlayer != found.hasPlayer) {
        add("player");
    } else if (expected.hasPlayer) {
        const Vector3 &a = expected.player, &b = found.player;
        if (std::fabs(a.x - b.x) > PLAYER_TOLERANCE || std::fabs(a.y - b.y) > PLAYER_TOLERANCE || std::fabs(a.z - b.z) > PLAYER_TOLERANCE)
            add("player position");
    }
    // The wording follows the recorded side: if the recording had quit, the replay is the one that
    // kept running.
    if (expected.quit != found.quit) add(expected.quit ? "the game kept running where it had quit" : "the game quit");
    if (!(expected.random == found.random)) add("random state");
    if (expected.preferencesDigest != found.preferencesDigest) {
        std::string line;
        // Both texts are needed to name a line; otherwise the digests alone show that something
        // changed.
        if (expected.preferences && found.preferences) line = FirstDifferentLine(*expected.preferences, *found.preferences);
        add(line.empty() ? "preferences" : "preferences (recorded \"" + line + "\")");
    }
    // Another object moving is the earliest sign of most drifts; once the player or the scene
    // differs it adds nothing.
    if (differs.empty() && expected.objectsDigest != found.objectsDigest) add("positions of other objects");
    // Goes by the recorded names: an extra found only in the replay is not reported. If a name
    // occurs twice in the replay, the last value counts.
    for (const auto& [name, value] : expected.extras) {
        const std::string* now = nullptr;
        for (const auto& [n, v] : found.extras)
            if (n == name) now = &v;
        if (!now) add(name + " (missing)");
        else if (*now != value) add(name + " " + value + " recorded, " + *now + " now");
    }
    if (differs.empty()) return std::nullopt;
    return "expected " + State(expected) + "; found " + State(found) + "; differs: " + differs;
}

}  // namespace engine
