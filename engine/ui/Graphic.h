#pragma once
// Base of the widgets that draw something: a colour, a tint that selectables drive (hover, press,
// selection), and whether the pointer can hit it.
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;
struct UiDrawItem;

class Graphic : public Behaviour {
public:
    static void Reflect(TypeBuilder<Graphic>& t);

    Color color = Color::White();
    bool raycastTarget = true;

    // Multiplies the colour when drawn; set by the selectable whose target this is.
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    Color DrawColor() const { return color * _tint; }

    UiRect ScreenRect() const;

    // Fills in what the renderer needs beyond rect, colour and clip.
    virtual void Describe(UiDrawItem& item, float canvasScale) const = 0;

private:
    Color _tint = Color::White();
};

}  // namespace engine
