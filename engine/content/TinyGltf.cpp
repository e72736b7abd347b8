// tinygltf's implementation, compiled once with the engine's switches (TinyGltf.h).
// Its writer still names file streams with file access switched off.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "engine/content/TinyGltf.h"
