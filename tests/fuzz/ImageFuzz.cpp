// Texture files from content (PNG, JPEG, TGA, BMP, or a JSON placeholder). The file is named by
// what its first bytes say it is, as a designer's file would be. A texture that loads has a size
// and exactly the pixels that size needs; one that does not says why.
#include <string>

#include "engine/content/Texture.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Setup() { fuzz::QuietLog(); }

std::string NameFor(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG")) return "fuzz.png";
    if (bytes.starts_with("\xFF\xD8")) return "fuzz.jpg";
    if (bytes.starts_with("BM")) return "fuzz.bmp";
    if (bytes.starts_with("{")) return "fuzz.json";
    return "fuzz.tga";
}

void OneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string name = NameFor(bytes);
    const std::filesystem::path file = fuzz::WriteScratch(name, bytes);
    std::string error;
    const auto texture = engine::Texture::LoadAsset(file, "textures/" + name, error);
    if (texture) {
        IB_FUZZ_CHECK(texture->Width() > 0 && texture->Height() > 0);
        IB_FUZZ_CHECK(texture->Pixels().size() == static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4);
    } else {
        IB_FUZZ_CHECK(error.rfind("textures/" + name, 0) == 0);
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("image", Setup, OneInput)
