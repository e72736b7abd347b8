#pragma once
namespace engine {

// Registers Camera, Light, MeshRenderer, LineRenderer, ReflectionProbe and SceneLighting (and their enums)
// with the reflection table, once.
void RegisterRenderTypes();

}  // namespace engine
