#pragma once
namespace character {

// Registers the character package's component types and enums with the reflection table (once).
void RegisterCharacterTypes();

}  // namespace character
