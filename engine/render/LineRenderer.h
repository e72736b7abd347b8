#pragma once
// A polyline drawn as a camera-facing strip: width and colour blend from start to end along
// its length. Positions are world space, or local to the object when useWorldSpace is off.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class LineRenderer : public Behaviour {
public:
    static void Reflect(TypeBuilder<LineRenderer>& t);
    ~LineRenderer() override;

    std::vector<Vector3> positions;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    size_t PositionCount() const { return positions.size(); }
    // Grows the list when index is past its end.
    void SetPosition(size_t index, const Vector3& position);
    // Point `index` in world space, whichever space the list is in.
    Vector3 WorldPosition(size_t index) const;

protected:
    // Subclasses that override these must call them: they keep the enabled list.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
