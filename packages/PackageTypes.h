#pragma once
namespace packages {

// Registers every package's component types with the reflection table (once).
void RegisterPackageTypes();

// The behaviour-tree, compass and frame-rate overlay types.
void RegisterBtCompassFpsTypes();

}  // namespace packages
