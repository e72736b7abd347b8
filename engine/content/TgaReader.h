#pragma once
// TGA images, read by our own checked reader: no library reads them with the limits we need,
// and the format is small. Every count in the header is checked against the bytes there are and
// the image size limits before anything is allocated or copied.
//
// Read: true colour (15, 16, 24, 32 bits), grey (8 bits, 16 with alpha) and colour-mapped (8
// or 16-bit indices into a 15, 16, 24 or 32-bit palette), each plain or run-length encoded, with
// any of the four origins. A 32-bit image whose header claims no alpha but whose alpha bytes are
// not all zero keeps them (writers disagree about that field); one whose alpha is all zero is
// opaque.
#include <cstdint>
#include <span>
#include <string>

#include "engine/content/ImageFiles.h"

namespace engine {

bool DecodeTga(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);

}  // namespace engine
