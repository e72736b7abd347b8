/*
 * Stores a line's points, resolves them to world space on request, and keeps the renderer in the
 * enabled list while it is on.
 */
#include "engine/render/LineRenderer.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnabledList.h"

namespace engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

LineRenderer::~LineRenderer() {
    if (IsAttached()) EnabledList<LineRenderer>::Remove(this);
}

void LineRenderer::OnEnabled() { EnabledList<LineRenderer>::Add(this); }
void LineRenderer::OnDisabled() { EnabledList<LineRenderer>::Remove(this); }

void LineRenderer::SetPosition(size_t index, const Vector3& position) {
    // Setting index 5 in a list of 2 grows it to 6, and the skipped points 2 to 4 become part of
    // the line.
    if (index >= positions.size()) positions.resize(index + 1);
    positions[index] = position;
}

Vector3 LineRenderer::WorldPosition(size_t index) const {
    // An index past the end reads as the zero point, which in local space then lands on the
    // object's origin.
    const Vector3 p = index < positions.size() ? positions[index] : Vector3::Zero();
    return useWorldSpace || !IsAttached() ? p : GetTransform().TransformPoint(p);
}

}  // namespace engine
