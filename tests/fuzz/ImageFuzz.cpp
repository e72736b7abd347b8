// Texture files from content: PNG, JPEG and TGA, decoded with the checks of ImageFiles.h, and the
// JSON placeholder form. An image that decodes is within the size limits and has exactly the
// pixels its size needs; one that does not says why. No input, whatever its header claims, may
// take more memory than the limits allow (the fuzzer's own memory limit catches that).
#include <span>
#include <string>

#include "engine/content/ImageFiles.h"
#include "engine/content/Texture.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Setup() { fuzz::QuietLog(); }

void Placeholder(std::string_view bytes) {
    const std::filesystem::path file = fuzz::WriteScratch("fuzz.json", bytes);
    std::string error;
    const auto texture = engine::Texture::LoadAsset(file, "textures/fuzz.json", error);
    if (texture) {
        IB_FUZZ_CHECK(texture->Width() > 0 && texture->Height() > 0);
        IB_FUZZ_CHECK(texture->Pixels().size() == static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4);
    } else {
        IB_FUZZ_CHECK(error.rfind("textures/fuzz.json", 0) == 0);
    }
}

void OneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    if (bytes.starts_with("{")) {
        Placeholder(bytes);
        fuzz::EndInput();
        return;
    }
    // What has no PNG or JPEG signature is read as the TGA a file so named would be.
    const bool maybeTga = !bytes.starts_with("\x89PNG") && !bytes.starts_with("\xFF\xD8");
    engine::DecodedImage image;
    std::string error;
    if (engine::DecodeImage(std::span(data, size), maybeTga, image, error)) {
        IB_FUZZ_CHECK(image.width > 0 && image.height > 0);
        IB_FUZZ_CHECK(image.width <= engine::MAX_IMAGE_SIDE && image.height <= engine::MAX_IMAGE_SIDE);
        IB_FUZZ_CHECK(static_cast<int64_t>(image.width) * image.height <= engine::MAX_IMAGE_PIXELS);
        IB_FUZZ_CHECK(image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    } else {
        IB_FUZZ_CHECK(!error.empty());
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("image", Setup, OneInput)
