#pragma once
// Mirrors its widget's place across its parent while the language runs right to left: an icon at
// the start of a button, a heading's badge, the first of a row of columns move to the right edge,
// where a right-to-left reader starts. The place as authored (content overrides included) is kept
// from when the widget wakes and given back when the language changes to a left-to-right one.
//
// Only the horizontal placement changes: anchors and pivot are reflected (x becomes 1 - x, the
// two anchors trading places) and the horizontal offset changes sign; sizes stay.
//
// With `_rtlPlaceOf` (a sibling) the widget takes that sibling's mirrored place instead of its
// own. A pair that names each other trades places as it moves across, so a control that points
// somewhere keeps its side within the pair: an option row's value stepper goes to the row's left
// in Arabic and still reads "< value >", its left arrow on the left, as the left key steps it.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class RectLayout;
}  // namespace engine

namespace game {

class RightToLeftMirror : public engine::Behaviour {
public:
    // The horizontal half of a rect layout's placement, the part a mirror changes.
    struct Place {
        float anchorMinX = 0.5f;
        float anchorMaxX = 0.5f;
        float pivotX = 0.5f;
        float positionX = 0.0f;
    };

    static void Reflect(engine::TypeBuilder<RightToLeftMirror>& t);

    // Places the widget for the current language.
    void Apply();
    bool Mirrored() const { return _mirrored; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    static Place PlaceOf(const engine::RectLayout& layout);
    // The sibling's place as authored: its own mirror has kept it if that mirror woke first (and
    // may have moved the sibling since); otherwise nothing has moved the sibling yet.
    static Place AuthoredPlaceOf(const engine::RectLayout& layout);

    engine::Ref<engine::RectLayout> _rtlPlaceOf;  // empty: mirror the widget's own place
    engine::Ref<engine::RectLayout> _layout;
    Place _authored;
    Place _mirrorSource;  // the place reflected in a right-to-left language
    bool _captured = false;
    bool _mirrored = false;
    bool _subscribed = false;
};

}  // namespace game
