#pragma once
// A reflection probe: a cube map of the surroundings captured at the object's position, for
// shiny materials inside its box.
//
// The renderer captures when RenderRequests() moved past the count it last served (and on
// its own for OnEnable / EveryFrame); game code asks for a capture with RenderProbe().
#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class ProbeRefresh { OnEnable, EveryFrame, ViaScripting };

class ReflectionProbe : public Behaviour {
public:
    static void Reflect(TypeBuilder<ReflectionProbe>& t);
    ~ReflectionProbe() override;

    ProbeRefresh refreshMode = ProbeRefresh::OnEnable;
    Vector3 size{10.0f, 10.0f, 10.0f};  // box of influence, centred on the object
    int resolution = 128;               // cube face size in pixels
    float intensity = 1.0f;

    // Asks for a capture on the next rendered frame; returns the request's number.
    uint64_t RenderProbe() { return ++_renderRequests; }
    uint64_t RenderRequests() const { return _renderRequests; }

protected:
    // Subclasses that override these must call them: they keep the enabled list.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    uint64_t _renderRequests = 0;
};

}  // namespace engine
