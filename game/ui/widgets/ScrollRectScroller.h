#pragma once
// Scrolls a scroll view without a pointer drag: with the wheel (mouse family), directly with the
// vertical menu axis, or gliding towards a target line set by UpdateScroll.
//
// Positions here run 1 at the top of the list and 0 at the bottom; the engine's scroll view has 0
// at the top. Write() and ViewPosition() are the one place that converts, so nothing else needs
// to know. A list of one line or none has nothing to scroll and sits at the top.
//
// Wheel and direct scrolling move the view without touching the glide target, so a later glide
// (the player picks up a pad again) returns the view to it. The glide steps a fixed 1/30 s per
// frame, whatever the frame time and the time scale: it keeps moving in a paused game.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class ScrollRect;
}  // namespace engine

namespace game {

class Panel;

class ScrollRectScroller : public engine::Behaviour {
public:
    static constexpr float GLIDE_STEP = 0.033333335f;
    static constexpr float GLIDE_MAX_SPEED = 100.0f;
    static constexpr float DIRECT_SCROLL_GATE = 0.3f;

    static void Reflect(engine::TypeBuilder<ScrollRectScroller>& t);

    // A new glide target: the line of `currentItemIndex` among `totalNumber` items. With
    // `totalNumber` -1 the stored totalItems is used and the view jumps there at once.
    void UpdateScroll(int currentItemIndex, int totalNumber);
    void AddMouseScrollInput();
    void AddDirectScrollingVerticalInput();

    float Position() const { return _t; }
    float GlideTarget() const { return _normalizedDesiredTarget; }

    bool directScrolling = false;
    float directScrollDelta = 0.02f;
    int itemsPerLine = 1;
    engine::Ref<Panel> handler;
    float smoothTime = 0.2f;
    int totalItems = 0;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    bool HandlerActive() const;
    void Glide();
    // 1 at the top of the list, 0 at its bottom.
    float ViewPosition() const;
    void Write(float x, float y);

    float _t = 1.0f;
    float _normalizedDesiredVelocity = 0.0f;
    float _normalizedDesiredTarget = 0.0f;
    engine::Vector2 _normalizedDesired{0.0f, 1.0f};
    engine::Ref<engine::ScrollRect> _sr;
};

}  // namespace game
