#pragma once
namespace engine {

// Registers ClipPlayer and Animator (and their enums) with the reflection table, once.
void RegisterAnimationTypes();

}  // namespace engine
