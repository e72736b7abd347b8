/*
 * Registers the render enums and component types under the names content uses for them. The work
 * is done on the first call, and later calls return at once.
 */
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneLighting.h"

#include "engine/content/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/NodeFollower.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ReflectionProbe.h"

namespace engine {

void RegisterRenderTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made while they run would return instead of starting
    // them again.
    done = true;
    RegisterEnum<CameraClear>({{"Color", CameraClear::Color}, {"DepthOnly", CameraClear::DepthOnly}, {"Nothing", CameraClear::Nothing}});
    RegisterEnum<LightType>({{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
    RegisterEnum<PrimitiveMesh>({{"None", PrimitiveMesh::None},
                                 {"Box", PrimitiveMesh::Box},
                                 {"Sphere", PrimitiveMesh::Sphere},
                                 {"Capsule", PrimitiveMesh::Capsule},
                                 {"Cylinder", PrimitiveMesh::Cylinder},
                                 {"Plane", PrimitiveMesh::Plane},
                                 {"Torus", PrimitiveMesh::Torus}});
    // ReflectionProbe binds its refreshMode field with this enum type. A value added to the enum
    // needs its own pair here to have a name.
    RegisterEnum<ProbeRefresh>({{"OnEnable", ProbeRefresh::OnEnable}, {"EveryFrame", ProbeRefresh::EveryFrame}, {"ViaScripting", ProbeRefresh::ViaScripting}});
    TypeRegistry& r = TypeRegistry::Get();
    // The string is what content writes as "type", as in {"type": "NodeFollower"}. It is separate
    // from the C++ class name, so a class can be renamed while its string stays, but changing the
    // string breaks content that uses it.
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<LineRenderer>("LineRenderer");
    r.Register<ReflectionProbe>("ReflectionProbe");
    r.Register<SceneLighting>("SceneLighting");
    r.Register<Model>("Model");
    r.Register<ParticleEmitter>("ParticleEmitter");
    r.Register<NodeFollower>("NodeFollower");
}

}  // namespace engine
