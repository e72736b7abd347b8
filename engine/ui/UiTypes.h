#pragma once
namespace engine {

// Registers the UI components and their enums with the reflection table (once).
void RegisterUiTypes();

}  // namespace engine
