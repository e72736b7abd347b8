#include "packages/compass/PointOfInterest.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"

namespace compass {

namespace {

// Filled on the main thread only: points join when they wake, not when constructed, because
// scene preparation on a loading thread constructs throwaway components to check their fields.
std::vector<PointOfInterest*>& Registry() {
    static std::vector<PointOfInterest*> points;
    return points;
}

uint64_t registryVersion = 1;

}  // namespace

void PointOfInterest::Reflect(engine::TypeBuilder<PointOfInterest>& t) {
    t.Field("id", &PointOfInterest::id)
        .Field("label", &PointOfInterest::label)
        .Field("icon", &PointOfInterest::icon)
        .Field("colour", &PointOfInterest::colour)
        .Field("shown", &PointOfInterest::shown);
}

PointOfInterest::PointOfInterest() = default;

PointOfInterest::~PointOfInterest() { Unlist(); }

std::string PointOfInterest::IconPath() const { return icon ? icon->Path() : std::string(); }

bool PointOfInterest::IsCounted() const { return shown && IsActiveAndEnabled() && !Object().IsDestroying(); }

const std::vector<PointOfInterest*>& PointOfInterest::All() { return Registry(); }

uint64_t PointOfInterest::AllVersion() { return registryVersion; }

void PointOfInterest::OnWake() {
    if (_listed) return;
    Registry().push_back(this);
    ++registryVersion;
    _listed = true;
}

void PointOfInterest::OnDestroyed() { Unlist(); }

void PointOfInterest::Unlist() {
    if (!_listed) return;
    auto& points = Registry();
    points.erase(std::remove(points.begin(), points.end(), this), points.end());
    ++registryVersion;
    _listed = false;
}

}  // namespace compass
