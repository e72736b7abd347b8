#pragma once
// Mirrors its widget's place across its parent while the language runs right to left: an icon at
// the start of a button, a heading's badge, the first of a row of columns move to the right edge,
// where a right-to-left reader starts. The place as authored (content overrides included) is kept
// from when the widget wakes and given back when the language changes to a left-to-right one.
//
// Only the horizontal placement changes: anchors and pivot are reflected (x becomes 1 - x, the
// two anchors trading places) and the horizontal offset changes sign; sizes stay.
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
    static void Reflect(engine::TypeBuilder<RightToLeftMirror>& t);

    // Places the widget for the current language.
    void Apply();
    bool Mirrored() const { return _mirrored; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::RectLayout> _layout;
    float _anchorMinX = 0.5f;
    float _anchorMaxX = 0.5f;
    float _pivotX = 0.5f;
    float _positionX = 0.0f;
    bool _mirrored = false;
    bool _subscribed = false;
};

}  // namespace game
