#pragma once
namespace packages {

// Registers every package's component types with the reflection table (once).
void RegisterPackageTypes();

}  // namespace packages
