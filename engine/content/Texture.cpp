/*
 * Turns content files into textures and text assets. A texture comes either from a JSON
 * description, filled with one colour, or from an image file that is size-checked, read whole and
 * decoded. Both paths end in FromPixels and so in SetPixels, which fixes the buffer's size and
 * raises the version. The loaders return null on failure.
 */
#include "engine/content/Texture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/ImageFiles.h"
#include "engine/content/Json.h"
#include "engine/math/Color.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->SetPixels(width, height, std::move(rgba));
    return t;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    // Keeps the buffer at four bytes a pixel whatever the caller passed: a short one is padded
    // with transparent black, a long one cut. A 2 by 2 texture holds 16 bytes.
    _pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    ++_version;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    if (file.extension() == ".json") {
        JsonValue doc;
        if (!ParseJsonFileFor(file, contentPath, doc, error)) return nullptr;
        const JsonValue& w = doc.Get("width");
        const JsonValue& h = doc.Get("height");
        // The limits come before the multiplication below, which then gives at most 4096 * 4096 *
        // 4 = 67,108,864 bytes.
        if (!w.IsInteger() || !h.IsInteger() || w.AsInt() <= 0 || h.AsInt() <= 0 || w.AsInt() > 4096 || h.AsInt() > 4096) {
            error = FormatPos(contentPath, doc.Pos()) + ": a generated texture needs a width and height of 1 to 4096";
            return nullptr;
        }
        // A missing or non-string colour stays white; only a string that does not parse is an
        // error.
        Color c = Color::White();
        if (doc.Get("color").IsString() && !ParseHtmlColor(doc.Get("color").AsString(), c)) {
            error = FormatPos(contentPath, doc.Get("color").Pos()) + ": bad colour";
            return nullptr;
        }
        Color32 c32(c);
        std::vector<uint8_t> px(static_cast<size_t>(w.AsInt() * h.AsInt()) * 4u);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c32.r;
            px[i + 1] = c32.g;
            px[i + 2] = c32.b;
            px[i + 3] = c32.a;
        }
        return FromPixels(static_cast<int>(w.AsInt()), static_cast<int>(h.AsInt()), std::move(px));
    }
    std::error_code ec;
    // This overload does not throw. If the size cannot be had, the open below decides.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > MAX_IMAGE_FILE_BYTES) {
        error = contentPath + ": " + std::to_string(size) + " bytes is too large for an image";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = contentPath + ": cannot open the file";
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string ext = file.extension().string();
    // TGA has no signature at its start, so the extension picks it out, in either case. tolower
    // needs a value in unsigned char's range, hence the parameter type.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    DecodedImage image;
    std::string reason;
    if (!DecodeImage(bytes, ext == ".tga", image, reason)) {
        error = contentPath + ": " + reason;
        return nullptr;
    }
    return FromPixels(image.width, image.height, std::move(image.rgba));
}

std::shared_ptr<TextAsset> TextAsset::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = contentPath + ": cannot open the file";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto t = std::make_shared<TextAsset>();
    t->_text = ss.str();
    return t;
}

}  // namespace engine
