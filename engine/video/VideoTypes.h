#pragma once
namespace engine {

// Registers VideoPlayer with the reflection table, once.
void RegisterVideoTypes();

}  // namespace engine
