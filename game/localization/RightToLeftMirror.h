#pragma once
// Lays a row out the other way round while the language reads right to left: an icon that stands
// before its label on the left stands before it on the right, and columns run from the right.
// Each child's RectLayout is mirrored across the middle of this object (anchors, pivot and
// horizontal offset); grandchildren keep their order, so a group of keys (W A S D) still reads
// as printed on the keyboard.
//
// It follows every localization (a language chosen in the options, say) and mirrors back in a
// left-to-right language; texts need nothing of it, their alignment already follows the script.
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RightToLeftMirror : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<RightToLeftMirror>& t);

    void ApplyDirection();
    bool Mirrored() const { return _mirrored; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    bool _mirrored = false;
};

}  // namespace game
