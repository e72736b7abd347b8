#pragma once
// Frames read back from GL, and saved as PNG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first

    bool Empty() const { return width <= 0 || height <= 0; }
    // Channel c (0 r .. 3 a) of the pixel at x, y from the top-left; 0 outside.
    uint8_t At(int x, int y, int c) const;
};

// The bound read framebuffer's colour, `width` x `height` from the bottom-left, flipped so the
// first row is the top of the screen.
Image ReadFramebuffer(int width, int height);

// Creates the directory when needed.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error);

// "<dir>/ironbloom-YYYYMMDD-HHMMSS.png", with "-2", "-3", ... when that file exists already.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir);

}  // namespace platform
