/*
 * Keeps the wanted cursor state in statics; the image path lives in a function-local one that
 * SetImage and ImagePath share.
 */
#include "engine/input/Cursor.h"

#include <utility>

namespace engine {
namespace {

std::string& ImagePathStorage() {
    static std::string path;
    return path;
}

}  // namespace

void Cursor::SetImage(std::string path, InputVector2 hotSpot) {
    ImagePathStorage() = std::move(path);
    // The parameter was moved from, so the stored path decides; without an image the hot spot is
    // dropped.
    _hotSpot = ImagePathStorage().empty() ? InputVector2{} : hotSpot;
}

void Cursor::ClearImage() { SetImage({}, {}); }

const std::string& Cursor::ImagePath() { return ImagePathStorage(); }

void Cursor::Reset() {
    _visible = true;
    _lockMode = CursorLockMode::None;
    ClearImage();
}

}  // namespace engine
