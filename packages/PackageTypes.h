#pragma once
// Registration of the packages' component types with the reflection table, one function per
// group of packages; each may be called more than once.
namespace packages {

// BehaviourTree, PointOfInterest, CompassBar, FpsCounter.
void RegisterBtCompassFpsTypes();

}  // namespace packages
