#pragma once
// A rectangle filled with a sprite (stretched over the rect) or, without one, with its colour.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public Graphic {
public:
    static void Reflect(TypeBuilder<Image>& t);

    std::shared_ptr<Texture> sprite;

    void Describe(UiDrawItem& item, float canvasScale) const override;
};

}  // namespace engine
