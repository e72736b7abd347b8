#pragma once
// A rectangle filled with a sprite (stretched over the rect) or, without one, with its colour.
// With a border the sprite is sliced in nine: its corners keep their size (border sprite pixels
// drawn as that many canvas units), its edges stretch along one axis and its middle along both, so
// a bevelled frame fits a widget of any size.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public Graphic {
public:
    static void Reflect(TypeBuilder<Image>& t);

    std::shared_ptr<Texture> sprite;
    float border = 0.0f;  // sprite pixels at each edge kept unstretched; 0: the whole sprite stretches

    void Describe(UiDrawItem& item, float canvasScale) const override;
};

}  // namespace engine
