#pragma once
namespace engine {

// Registers Camera, Light, MeshRenderer, LineRenderer and ReflectionProbe (and their enums)
// with the reflection table, once.
void RegisterRenderTypes();

}  // namespace engine
