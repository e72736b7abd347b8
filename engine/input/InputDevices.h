#pragma once
// The state of the input devices, as the backend reports it, one frame at a time.
//
// This is process-wide state behind static accessors (like Time): there is one keyboard, one
// mouse and one set of pads per run, and everything reads it on the main thread.
//
// The backend (or a scripted test) queues raw events as they arrive, then calls BeginFrame()
// once at the start of each frame. BeginFrame() applies the queued events in order, so "pressed
// this frame" and "released this frame" hold for the whole frame that follows, whoever asks and
// however often. A press and a release queued in the same frame read as pressed and released that
// frame, and not held afterwards, so a quick tap is never lost.
//
// Conventions: positions are in pixels with the origin at the bottom-left of the screen, y up
// (backends with a top-left origin flip y). Mouse buttons are 0 left, 1 right, 2 middle. Wheel
// deltas are in notches, positive when scrolled up/away from the user. Stick y is positive up.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputVector.h"
#include "engine/input/Key.h"

namespace engine {

struct Touch {
    int id = 0;
    InputVector2 position;
    InputVector2 delta;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// What the game asks a pad's motors to do. Levels are 0..1; a duration of 0 or less means until
// the next request.
struct RumbleRequest {
    float lowFrequency = 0.0f;   // the heavy motor
    float highFrequency = 0.0f;  // the light motor
    float duration = 0.0f;       // seconds
    double startTime = 0.0;      // real time of the request

    bool IsActive(double now) const;
};

struct RumbleChange {
    int joystickId = 0;
    RumbleRequest request;
};

inline constexpr int MOUSE_BUTTON_COUNT = 3;

class InputDevices {
public:
    // --- Frame ------------------------------------------------------------------------------
    static void BeginFrame();
    // Forgets every device, queued event and request (tests and backend restarts).
    static void Reset();

    // --- Keyboard ---------------------------------------------------------------------------
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKey();
    static bool AnyKeyDown();

    // --- Mouse ------------------------------------------------------------------------------
    static InputVector2 MousePosition();
    static InputVector2 MouseDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float MouseWheel();

    // --- Touch ------------------------------------------------------------------------------
    // Every finger on the screen this frame, plus those lifted this frame (Ended or Canceled).
    static const std::vector<Touch>& Touches();

    // --- Joysticks --------------------------------------------------------------------------
    // Connected pads in the order they were connected.
    static std::vector<int> JoystickIds();
    // The device name of every connected pad, one entry per pad, in the same order.
    static std::vector<std::string> JoystickNames();
    static bool IsJoystickConnected(int id);
    // Empty for an unknown id.
    static std::string JoystickName(int id);
    static JoystickKind GetJoystickKind(int id);
    static bool JoystickCanRumble(int id);
    static bool GetJoystickButton(int id, GamepadButton button);
    static bool GetJoystickButtonDown(int id, GamepadButton button);
    static bool GetJoystickButtonUp(int id, GamepadButton button);
    // The raw value: dead zones belong to whoever reads it.
    static float GetJoystickAxis(int id, GamepadAxis axis);

    // --- Rumble (game to backend) -----------------------------------------------------------
    // Levels are clamped to 0..1. Ignored (false) for a pad that is not connected or cannot rumble.
    static bool SetJoystickRumble(int id, float lowFrequency, float highFrequency, float duration);
    static void StopJoystickRumble(int id);
    // The latest request for a pad (all zero if none).
    static RumbleRequest JoystickRumble(int id);
    // Requests changed since the last call, for the backend to apply; each pad at most once.
    static std::vector<RumbleChange> TakeRumbleChanges();

    // --- Feeding (backend and tests); applied by the next BeginFrame() ------------------------
    static void QueueKey(Key key, bool down);
    // An absolute position; the frame's delta follows from the previous position (the first
    // position ever reported moves nothing).
    static void QueueMouseMove(float x, float y);
    // Relative motion only, as a locked cursor reports it; the position stays where it is.
    static void QueueMouseMotion(float dx, float dy);
    static void QueueMouseButton(int button, bool down);
    static void QueueWheel(float delta);
    static void QueueTouch(int id, float x, float y, TouchPhase phase);
    // Connecting an id that is already connected replaces its name and kind.
    static void ConnectJoystick(int id, std::string name, JoystickKind kind, bool canRumble = true);
    static void DisconnectJoystick(int id);
    static void QueueJoystickButton(int id, GamepadButton button, bool down);
    // Stick and trigger positions are state rather than events: the last value set wins.
    static void SetJoystickAxis(int id, GamepadAxis axis, float value);
    // Any of the above as one event (a replay feeds its recording back through this). Events the
    // named functions would drop (a key or button out of range) are dropped here too.
    static void Queue(InputEvent event);

    // --- Recording --------------------------------------------------------------------------
    // Sees each frame's events as BeginFrame is about to apply them, in order, every frame (an
    // empty span for a frame without input). One observer at a time; an empty one removes it.
    // Resets leave it alone: whoever set it takes it away.
    using FrameObserver = std::function<void(std::span<const InputEvent> events)>;
    static void SetFrameObserver(FrameObserver observer);
};

}  // namespace engine
