#pragma once
// tinygltf as the engine builds it (TinyGltf.cpp holds its implementation): no image decoding of
// its own (ours checks sizes first), no file access (a model is one self-contained file).
// Include this, never <tiny_gltf.h> directly: the class layout depends on these switches.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
