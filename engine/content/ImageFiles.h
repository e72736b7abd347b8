#pragma once
// Image files: PNG read and written with libpng, JPEG read with libjpeg(-turbo), TGA read by our
// own checked reader (TgaReader.h). Every reader checks the size its header claims against the
// limits below before it takes any memory for pixels, so a file of a few bytes cannot ask for
// gigabytes or minutes of decoding; damaged data is an error with a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A side above this is no texture any GPU we ship on takes.
inline constexpr int64_t MAX_IMAGE_SIDE = 8192;
// 64 MB decoded (4096 x 4096 RGBA): beyond it one texture would take a phone's memory for
// textures, and its decode would stall a level load for seconds.
inline constexpr int64_t MAX_IMAGE_PIXELS = 4096 * 4096;
// A file larger than any image within the limits could reasonably be is not read at all.
inline constexpr uintmax_t MAX_IMAGE_FILE_BYTES = 256u << 20;
// A progressive JPEG refines the picture scan by scan; common encoders write about ten. Each
// scan revisits the whole image, so a file of thousands of tiny scans decodes for minutes.
inline constexpr int MAX_JPEG_SCANS = 100;

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel
};

// False, with a message naming the size and the limits, for a size beyond them or of nothing.
bool CheckImageSize(int64_t width, int64_t height, std::string& error);

// Decodes by content: PNG and JPEG by their signatures, TGA (which has none) when `maybeTga`
// (the file is named .tga). The error says what is wrong, without the file's name.
bool DecodeImage(std::span<const uint8_t> bytes, bool maybeTga, DecodedImage& out, std::string& error);
bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
bool DecodeJpeg(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);

// Writes RGBA8 pixels (rows top first) as a PNG file; a failed write leaves no file behind.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
