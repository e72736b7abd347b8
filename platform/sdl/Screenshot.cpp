/*
 * Turns the current GL frame into a PNG on disk in steps the caller strings together.
 * ReadFramebuffer copies the pixels into an Image with the top row first and full alpha,
 * NextScreenshotPath picks a file name that is free, and SavePng writes the one to the other.
 * ReadFramebuffer needs a current GL context; the other two work without GL.
 */
#include "platform/sdl/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/content/ImageFiles.h"

namespace platform {

uint8_t Image::At(int x, int y, int c) const {
    // With a width of 10, channel 3 of pixel (2, 1) is byte (1 * 10 + 2) * 4 + 3 = 51.
    if (x < 0 || y < 0 || x >= width || y >= height || c < 0 || c > 3) return 0;
    return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)];
}

Image ReadFramebuffer(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards; with height 5 that is 0 with 4 and 1 with 3, and the
    // middle row stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &image.rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &image.rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window is opaque whatever alpha the frame left behind.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    if (image.Empty()) {
        error = "nothing to save";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return engine::WritePng(file, image.width, image.height, image.rgba, error);
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = dir / (std::string("ironbloom-") + stamp + ".png");
    std::error_code ec;
    // An error from exists() counts as "not there", so the loop ends instead of throwing.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = dir / (std::string("ironbloom-") + stamp + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace platform
