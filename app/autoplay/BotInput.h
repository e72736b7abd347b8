#pragma once
// The bot's hands: what it wants done this frame (walk this way, turn this much, hold fire,
// press submit, tap there) turned into the events of one device family, queued the way the
// window backend queues a player's (engine::InputDevices, and the UI's pointer routing for the
// mouse and fingers). Nothing here reads or writes the game.
//
// Once per frame, after the frame has run: Begin(), then the wishes for the next frame
// (Move, Look, Hold, Tap), then Apply(). A control held in one Apply and not wished for in the
// next is released then, so a one-frame Hold is a press; callers leave a frame between two
// presses of the same control so each is seen as a press.
//
// Look is asked for in degrees and turned into device units (mouse pixels, stick deflection,
// finger drag) with a gain the caller keeps up to date from what the camera really did
// (ObserveLook), so mouse settings, stick curves and drag factors need not be known.
#include <array>
#include <optional>
#include <vector>

#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/InputBindings.h"
#include "engine/input/InputDevices.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiRect.h"

namespace autoplay {

enum class Control { Fire, Aim, Jump, Pause, Submit, Cancel, NavUp, NavDown, NavLeft, NavRight, Count };

// Where the on-screen touch controls are this frame, in pixels from the bottom-left (as fingers
// are). Empty rectangles where a control is not on screen.
struct TouchLayout {
    engine::UiRect stick;  // rect with y up: x, y is the lower-left corner
    float stickRadius = 80.0f;
    engine::UiRect lookPad;
    engine::UiRect fire;
    engine::UiRect aim;
    engine::UiRect jump;
};

class BotInput {
public:
    static constexpr int PAD_ID = 7;
    // Fingers of their own, far from the ids a real touch screen hands out first.
    static constexpr int STICK_FINGER = 20, LOOK_FINGER = 21, FIRE_FINGER = 22, AIM_FINGER = 23, JUMP_FINGER = 24, TAP_FINGER = 25;

    BotInput(const AutoplayOptions& options, const InputBindings& bindings);

    // Plugs the pad in (pad runs), before the first frame so the game starts on it.
    void Connect();
    // Lets go of everything and unplugs the pad.
    void Disconnect();

    void Begin();
    // x right, y forward, each -1..1.
    void Move(engine::Vector2 direction);
    // Degrees to turn the camera this frame: yaw to the right, pitch downwards.
    void Look(float yawDegrees, float pitchDegrees);
    void Hold(Control control);
    // A click (mouse runs) or a tap (touch runs) at a UI point, in pixels from the top-left.
    void Tap(engine::Vector2 uiPoint);
    void SetTouchLayout(const TouchLayout& layout) { _touch = layout; }
    void Apply();

    // What the camera turned last frame, in degrees, for the look gain.
    void ObserveLook(float yawDegrees, float pitchDegrees);

    Device GetDevice() const { return _options.device; }
    bool Holds(Control control) const { return _held[Index(control)]; }

private:
    static size_t Index(Control c) { return static_cast<size_t>(c); }
    void ApplyKeyboard();
    void ApplyPad();
    void ApplyTouch();
    void Key(int action, bool negative, bool down);
    void SetKey(engine::Key key, bool down);
    void PadButton(int action, bool down, bool negative = false);
    void Finger(int id, bool& down, engine::Vector2& at, bool wanted, engine::Vector2 where);
    void QueueFinger(int id, engine::Vector2 at, engine::TouchPhase phase) const;
    float LookUnits(float degrees, size_t axis) const;

    const AutoplayOptions& _options;
    const InputBindings& _bindings;

    // This frame's wishes.
    engine::Vector2 _move{};
    float _lookYaw = 0.0f, _lookPitch = 0.0f;
    std::array<bool, static_cast<size_t>(Control::Count)> _wanted{};
    std::optional<engine::Vector2> _tap;

    // What the devices hold now.
    std::array<bool, static_cast<size_t>(Control::Count)> _held{};
    std::vector<engine::Key> _keysDown;
    bool _mouseDown = false;
    bool _pendingRelease = false;  // a click or tap went down last frame
    engine::Vector2 _tapAt{};
    bool _connected = false;
    TouchLayout _touch;
    bool _stickDown = false, _lookDown = false, _fireDown = false, _aimDown = false, _jumpDown = false;
    engine::Vector2 _stickAt{}, _lookAt{}, _fireAt{}, _aimAt{}, _jumpAt{};
    int _lookIdleFrames = 0;
    int _stickIdleFrames = 0;

    // Degrees the camera turns per device unit, per axis (yaw, pitch), learnt as the run goes.
    std::array<float, 2> _gain{};
    std::array<float, 2> _sentUnits{};    // units sent in the last frames, decaying
    std::array<float, 2> _seenDegrees{};  // degrees seen meanwhile, decaying
    std::array<float, 2> _lastUnits{};
};

}  // namespace autoplay
