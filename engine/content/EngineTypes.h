#pragma once
namespace engine {

// Registers the engine's own component types with the reflection table (once).
void RegisterEngineTypes();

}  // namespace engine
