/*
 * Plays the steps of a scenario one at a time against the live engine, and reports a step that
 * cannot be done, or a check that does not hold, by throwing ScenarioStepFailure with a readable
 * reason. RunStep dispatches on the step's kind: input is queued on the devices or handed to the
 * UI, then Frame advances the engine, which is the one place where simulated time passes.
 * Expectations go through Evaluate and Check, which read the world, preferences, mixer, captured
 * log and UI and return a text when they fail. Objects, components and fields are looked up by
 * name through the reflection data, so the code knows no game type. The frame counter and the set
 * of connected pads carry over from step to step, so steps must run in order on one session.
 */
#include "engine/tools/ScenarioSession.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentError.h"
#include "engine/content/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {


using Clock = std::chrono::steady_clock;

// Being noreturn lets RequireComponent and RequireField end on a call to this without a return
// value. The exception ends the step, unless it was thrown below Evaluate, which turns it into a
// failed check.
[[noreturn]] void Failure(std::string message) { throw ScenarioStepFailure{std::move(message)}; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Floats read back from fields are shown as the float they are, not as their longer double.
std::string FormatNumber(double d) {
    // The shortest form of a double that reads back the same has at most 24 characters, so 64
    // leave to_chars no way to run out of room. A field holding 0.1f arrives as the double
    // 0.10000000149011612; it survives the trip through float unchanged, so it is printed as a
    // float and shows as 0.1.
    char buffer[64];
    std::to_chars_result r;
    if (std::isfinite(d) && static_cast<double>(static_cast<float>(d)) == d)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d));
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, r.ptr);
}

// Arrays and objects are walked here rather than dumped whole, so that numbers nested inside them
// go through FormatNumber too.
std::string Show(const JsonValue& v) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Number: return FormatNumber(v.AsNumber());
        case JsonValue::Kind::Array: {
            std::string out = "[";
            for (size_t i = 0; i < v.Size(); ++i) out += (i ? ", " : "") + Show(v[i]);
            return out + "]";
        }
        case JsonValue::Kind::Object: {
            std::string out = "{";
            bool first = true;
            for (const auto& [key, value] : v.Members()) {
                out += (first ? "" : ", ") + Quoted(key) + ": " + Show(value);
                first = false;
            }
            return out + "}";
        }
        default: return v.Dump();
    }
}

bool NumbersMatch(double actual, double expected, double tolerance) {
    if (tolerance < 0) tolerance = 1e-9 + 1e-5 * std::max(std::fabs(actual), std::fabs(expected));
    return std::fabs(actual - expected) <= tolerance;
}

// Numbers are settled before the kinds are compared and by value. The tolerance is handed down, so
// it holds for every number inside an array or object as well.
bool Matches(const JsonValue& actual, const JsonValue& expected, double tolerance) {
    if (expected.IsNumber()) return actual.IsNumber() && NumbersMatch(actual.AsNumber(), expected.AsNumber(), tolerance);
    if (actual.GetKind() != expected.GetKind()) return false;
    if (expected.IsArray()) {
        if (actual.Size() != expected.Size()) return false;
        for (size_t i = 0; i < expected.Size(); ++i)
            if (!Matches(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    if (expected.IsObject()) {
        // Comparing sizes first means that finding each expected key is enough: an extra key in
        // the actual object has already failed. The order of the keys does not matter.
        if (actual.Size() != expected.Size()) return false;
        for (const auto& [key, value] : expected.Members()) {
            const JsonValue* a = actual.Find(key);
            if (!a || !Matches(*a, value, tolerance)) return false;
        }
        return true;
    }
    return actual == expected;
}

// Only an explicit tolerance on a plain number is shown; the default one, and one applied inside
// an array or object, go unmentioned.
std::string WithTolerance(const JsonValue& expected, double tolerance) {
    return Show(expected) + (tolerance >= 0 && expected.IsNumber() ? " (±" + FormatNumber(tolerance) + ")" : "");
}

// How long a frame waits for a background load to read its scene before the step fails.
constexpr auto LOAD_WAIT = std::chrono::seconds(60);

// "Root/Child" from any loaded root; "*/Child/Grandchild" under any root at all.
SceneObject* FindObject(std::string_view path) {
    World& world = World::Get();
    if (path.rfind("*/", 0) == 0) {
        std::string_view rest = path.substr(2);
        if (SceneObject* o = world.FindByPath(rest)) return o;
        for (SceneObject* root : world.Roots())
            if (SceneObject* o = root->Find(rest)) return o;
        return nullptr;
    }
    return world.FindByPath(path);
}

SceneObject& RequireObject(const std::string& path) {
    SceneObject* o = FindObject(path);
    if (!o) Failure("no object at " + Quoted(path));
    return *o;
}

// Components being destroyed are left out, as RequireComponent does not find them either.
// Unregistered ones are listed although no name can select them.
std::string ComponentNames(const SceneObject& o) {
    std::string names;
    for (const auto& c : o.Components()) {
        if (c->IsDestroying()) continue;
        names += (names.empty() ? "" : ", ") + (c->Type() ? c->Type()->name : std::string("(unregistered)"));
    }
    return names.empty() ? "none" : names;
}

// The type name must match exactly, and the first match wins when an object carries two of the
// same type. The component returned has a type, which RequireField and Call rely on when they
// dereference Type().
Component& RequireComponent(const std::string& path, const std::string& type) {
    SceneObject& o = RequireObject(path);
    for (const auto& c : o.Components()) {
        if (!c->IsDestroying() && c->Type() && c->Type()->name == type) return *c;
    }
    Failure(Quoted(path) + " has no " + type + " component (it has: " + ComponentNames(o) + ")");
}

// Expects a component with a registered type, such as RequireComponent returns.
const FieldInfo& RequireField(const Component& c, const std::string& field) {
    const TypeInfo& type = *c.Type();
    if (const FieldInfo* f = type.FindField(field)) return *f;
    std::string names;
    for (const FieldInfo& f : type.fields) names += (names.empty() ? "" : ", ") + f.name;
    Failure(type.name + " has no registered field " + Quoted(field) + " (it has: " + (names.empty() ? "none" : names) + ")");
}

// The stored value in its own type, or null when the key is absent. Reading a key as another
// type gives the default, so a value that reads the same with two defaults is of that type.
JsonValue PreferenceValue(const std::string& key) {
    // An absent key would give back both defaults in both probes and end up as a text, so it has
    // to be ruled out first. A stored "abc" reads as 1 and then 2, then as 1.0 and 2.0, and so
    // falls through to the text.
    if (!Preferences::HasKey(key)) return JsonValue::MakeNull();
    if (Preferences::GetInt(key, 1) == Preferences::GetInt(key, 2)) return JsonValue::MakeInt(Preferences::GetInt(key));
    if (Preferences::GetFloat(key, 1.0f) == Preferences::GetFloat(key, 2.0f)) return JsonValue::MakeNumber(Preferences::GetFloat(key));
    return JsonValue::MakeString(Preferences::GetString(key));
}

// A finger reaches the device state and the UI, as the window backend hands it on: UI pointer
// 0 is the mouse, so finger n is pointer n + 1, in top-left pixels.
void QueueFinger(int id, float x, float y, TouchPhase phase) {
    // The device state gets y as it came, from the top; the UI counts from the bottom, so on a
    // screen 1080 high a touch at y = 100 reaches it at 980.
    InputDevices::QueueTouch(id, x, y, phase);
    UiSystem& ui = UiSystem::Get();
    const float uiY = static_cast<float>(UiScreen::Height()) - y;
    const int pointer = id + 1;
    switch (phase) {
        case TouchPhase::Began: ui.PointerDown(x, uiY, 0, pointer); break;
        case TouchPhase::Moved: ui.PointerMove(x, uiY, pointer); break;
        // A lifted finger is nowhere on the screen, unlike a mouse, so the release is followed by
        // a leave. A cancelled touch only leaves: with no PointerUp it is not reported to the UI
        // as a release.
        case TouchPhase::Ended:
            ui.PointerUp(x, uiY, 0, pointer);
            ui.PointerLeave(pointer);
            break;
        case TouchPhase::Canceled: ui.PointerLeave(pointer); break;
        default: break;
    }
}

// An inactive object cuts off its whole subtree. A component whose screen object is hidden is only
// skipped itself, and the children are still visited.
void CollectPanels(const SceneObject& o, std::vector<std::string>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    for (const auto& c : o.Components()) {
        if (c->IsDestroying() || !c->Type()) continue;
        if (const FieldInfo* f = c->Type()->FindField("_panelName")) {
            // A panel that shows and hides a screen object of its own (and stays active itself)
            // is shown while that object is.
            if (const FieldInfo* screen = c->Type()->FindField("_screenObject")) {
                // The field functions are named from the JSON side: write turns the component's
                // field into a JsonValue, and read, used by Set, stores one into it. A reference
                // that is not a string, or that leads to no object, counts as a hidden panel.
                const JsonValue path = screen->write(*c);
                const SceneObject* s = path.IsString() ? World::Get().FindByPath(path.AsString()) : nullptr;
                if (!s || !s->ActiveInHierarchy()) continue;
            }
            JsonValue name = f->write(*c);
            out.push_back(name.IsString() ? name.AsString() : Show(name));
        }
    }
    for (const SceneObject* child : o.Children()) CollectPanels(*child, out);
}

// Sorting both the shown and the wanted names makes the comparison independent of hierarchy order.
// Duplicates stay, so two shown panels of the same name must be listed twice.
JsonValue PanelList(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    JsonValue list = JsonValue::MakeArray();
    for (std::string& n : names) list.Push(JsonValue::MakeString(std::move(n)));
    return list;
}

// Resolves object references of a "set" value against the whole world.
class WorldContext : public LoadContext {
public:
    using LoadContext::LoadContext;
    SceneObject* ResolveObject(const JsonValue& path) override {
        SceneObject* o = path.IsString() ? FindObject(path.AsString()) : nullptr;
        if (!o) Fail(path, "no object at " + path.Dump());
        return o;
    }
};

}  // namespace

// The backend gets the same frame length that FramesFor divides by, so seconds in a step and
// frames played agree. ScenarioRunner::Run has already turned away a length that is not positive.
ScenarioSession::ScenarioSession(const Scenario& scenario, const ScenarioOptions& options, const ScenarioRunner::ActionResolver& resolver)
    : _scenario(scenario), _options(options), _resolver(resolver), _backend(options.frameSeconds) {}

// Steps that feed input run at least one frame, so the game has seen it before the next step.
// Expect, Call, MoveTo and Set run none: an expect right after a set looks at the game before any
// Update could react, and a wait in between is what gives it frames.
void ScenarioSession::RunStep(const ScenarioStep& step) {
    using K = ScenarioStep::Kind;
    switch (step.kind) {
        case K::Wait: Wait(step); break;
        case K::WaitUntil: WaitUntil(step); break;
        case K::Expect:
            // The first check that fails ends the step, and later ones are not looked at.
            for (const ScenarioCheck& check : step.checks)
                if (auto failure = Evaluate(check)) Failure(*failure);
            break;
        case K::Press:
            // Down and up need a frame each; queued together, they would leave no frame in which
            // the input is held.
            Apply(step.input, true);
            Frame();
            Apply(step.input, false);
            Frame();
            break;
        case K::Hold:
            Apply(step.input, true);
            // A negative duration leaves the input down when the step ends, until a release step
            // lifts it.
            if (step.holdSeconds < 0) {
                Frame();
            } else {
                // At least one frame is played with the input down, even for a duration of 0.
                // Holding for 0.5 s at 60 frames a second takes 30 frames down and one more after
                // the release.
                RunFrames(std::max(1L, FramesFor(step.holdSeconds)));
                Apply(step.input, false);
                Frame();
            }
            break;
        case K::Release:
            Apply(step.input, false);
            Frame();
            break;
        case K::Stick:
            RequirePad(step.pad.id);
            InputDevices::SetJoystickAxis(step.pad.id, step.axis, step.axisValue);
            Frame();
            break;
        case K::Touch:
            // With a phase the step is a single event, so a drag is written as several steps
            // sharing one touch id. Without one it is a whole tap, over two frames.
            if (step.hasPhase) {
                QueueFinger(step.touchId, step.x, step.y, step.phase);
                Frame();
            } else {
                QueueFinger(step.touchId, step.x, step.y, TouchPhase::Began);
                Frame();
                QueueFinger(step.touchId, step.x, step.y, TouchPhase::Ended);
                Frame();
            }
            break;
        case K::Pointer:
            InputDevices::QueueMouseMove(step.x, step.y);
            Frame();
            break;
        case K::Wheel:
            InputDevices::QueueWheel(step.y);
            Frame();
            break;
        case K::Connect:
            InputDevices::ConnectJoystick(step.pad.id, step.pad.name, step.pad.kind, step.pad.canRumble);
            // Kept in step with InputDevices on connecting and disconnecting, since RequirePad
            // judges by this set alone.
            _pads.insert(step.pad.id);
            Frame();
            break;
        case K::Disconnect:
            RequirePad(step.pad.id);
            InputDevices::DisconnectJoystick(step.pad.id);
            _pads.erase(step.pad.id);
            Frame();
            break;
        case K::Click: Click(step.object); break;
        case K::Call: Call(step); break;
        case K::MoveTo: MoveTo(step); break;
        case K::Set: Set(step); break;
    }
}

long ScenarioSession::FramesFor(double seconds) const {
    // Rounds up, so a wait is never shorter than asked: 0.02 s at 60 frames a second is 1.2 frames
    // and becomes 2. The 1e-9 absorbs division error, so a quotient a hair above 6 gives 6 and not
    // 7.
    return static_cast<long>(std::ceil(seconds / _options.frameSeconds - 1e-9));
}

// The quit test comes first, so the frame in which the game asks to quit still completes and is
// counted, and the next one fails. A press whose first frame makes the game quit therefore fails
// on its second.
void ScenarioSession::Frame() {
    if (Engine::QuitRequested() || Platform::QuitRequested())
        Failure("the game has quit (after frame " + std::to_string(_frames) + "); no more frames can run");
    // Simulated time would outrun a loading thread by however many frames this machine needs.
    if (!Scenes::WaitForBackgroundLoads(LOAD_WAIT))
        Failure("a background load has not read its scene after " + std::to_string(LOAD_WAIT.count()) + " s");
    Engine::Frame(_backend);
    ++_frames;
}

void ScenarioSession::RunFrames(long n) {
    for (long i = 0; i < n; ++i) Frame();
}

// Fields that were not given stay at -1, so the first one that is not negative decides. Waiting 0
// frames or 0 seconds is valid and runs nothing.
void ScenarioSession::Wait(const ScenarioStep& step) {
    if (step.frames >= 0) {
        RunFrames(step.frames);
    } else if (step.seconds >= 0) {
        RunFrames(FramesFor(step.seconds));
    } else {
        // Frames keep pace with the wall clock, for what really takes time.
        const Clock::time_point start = Clock::now();
        const auto frame = std::chrono::duration<double>(_options.frameSeconds);
        // Each deadline is measured from the start rather than from the previous frame, so delays
        // do not add up, and after a slow frame the overdue deadlines return at once until the
        // loop has caught up. A wait of 0.04 real seconds at 60 frames a second runs frames for n
        // = 0, 1 and 2 and stops at 3.
        for (long n = 0; static_cast<double>(n) * _options.frameSeconds < step.realSeconds; ++n) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(frame * static_cast<double>(n + 1)));
            Frame();
        }
    }
}

std::optional<std::string> ScenarioSession::FirstFailing(const std::vector<ScenarioCheck>& checks) const {
    for (const ScenarioCheck& check : checks)
        if (auto failure = Evaluate(check)) return failure;
    return std::nullopt;
}

// The checks are looked at before any frame runs, so a condition that already holds costs nothing.
// All of them must hold at the same moment. The timeout is simulated time: 30 s at 60 frames a
// second allow 1800 frames, with a last look after the final one. Waiting for a quit works because
// the checks come before the next Frame, which would throw.
void ScenarioSession::WaitUntil(const ScenarioStep& step) {
    const long limit = FramesFor(step.timeout);
    for (long waited = 0;; ++waited) {
        std::optional<std::string> failure = FirstFailing(step.checks);
        if (!failure) return;
        if (waited >= limit) Failure("still not so after " + FormatNumber(step.timeout) + " s (" + std::to_string(waited) + " frames): " + *failure);
        Frame();
    }
}

void ScenarioSession::RequirePad(int id) const {
    if (!_pads.count(id)) Failure("pad " + std::to_string(id) + " is not connected (connect it in start.pads or with a connect step)");
}

// Only queues the change; the caller has to run a frame for the game to see it. A release takes
// the same path as a press, so it too needs the pad to be connected.
void ScenarioSession::Apply(const ScenarioInput& input, bool down) const {
    switch (input.device) {
        case ScenarioInput::Device::Key: InputDevices::QueueKey(input.key, down); break;
        case ScenarioInput::Device::Mouse: InputDevices::QueueMouseButton(input.mouseButton, down); break;
        case ScenarioInput::Device::Pad:
            RequirePad(input.pad);
            InputDevices::QueueJoystickButton(input.pad, input.button, down);
            break;
        case ScenarioInput::Device::Action: {
            if (!_resolver) Failure("cannot press action " + Quoted(input.action) + ": this runner has no action resolver");
            std::optional<Key> key = _resolver(input.action);
            if (!key) Failure("action " + Quoted(input.action) + " has no keyboard key in the input map");
            InputDevices::QueueKey(*key, down);
            break;
        }
    }
}

// Everything that would keep a player from clicking is tested before the first pointer event, so a
// click that fails here has not touched the UI.
void ScenarioSession::Click(const std::string& path) {
    SceneObject& o = RequireObject(path);
    if (!o.ActiveInHierarchy()) Failure("cannot click " + Quoted(path) + ": it is inactive");
    // Having no Selectable of its own is fine: the path may name a label inside a button.
    Selectable* own = o.GetComponent<Selectable>();
    if (own && !own->IsInteractable()) Failure("cannot click " + Quoted(path) + ": it is not interactable");
    // As in the window: a locked cursor only reports motion, so a mouse player points at nothing.
    if (Cursor::LockMode() == CursorLockMode::Locked) Failure("cannot click " + Quoted(path) + ": the cursor is locked");
    UiRect rect = RectLayout::RectOf(o);
    if (rect.IsEmpty()) Failure("cannot click " + Quoted(path) + ": it has no area on the screen");
    Vector2 at = rect.Center();
    const std::string where = "(" + FormatNumber(at.x) + ", " + FormatNumber(at.y) + ")";
    UiSystem& ui = UiSystem::Get();
    // The pointer goes wherever a player's would: something drawn over the widget takes it.
    Graphic* hit = ui.Raycast(at);
    if (!hit) Failure("cannot click " + Quoted(path) + ": nothing at its centre " + where + " takes the pointer");
    SceneObject& h = hit->Object();
    Selectable* hitSelectable = h.GetComponentInParent<Selectable>();
    // Three hits count: the object itself, something below it (a button's label when the path
    // names the button), or something under the same Selectable (the button's background when the
    // path names the label). The null test keeps two objects without any Selectable from matching
    // each other.
    bool reaches = &h == &o || h.IsDescendantOf(o) || (hitSelectable && hitSelectable == o.GetComponentInParent<Selectable>());
    if (!reaches) Failure("cannot click " + Quoted(path) + ": at its centre " + where + " the pointer lands on " + Quoted(h.Path()));
    // The move comes first so that the pointer is over the widget before it is pressed. The point
    // was worked out beforehand and nothing after the first Frame uses the objects, so the release
    // lands in the same place even if the press moved or destroyed the widget.
    ui.PointerMove(at.x, at.y);
    ui.PointerDown(at.x, at.y);
    Frame();
    ui.PointerUp(at.x, at.y);
    Frame();
}

void ScenarioSession::Call(const ScenarioStep& step) const {
    Component& c = RequireComponent(step.object, step.component);
    const MethodInfo* m = c.Type()->FindMethod(step.member);
    if (!m) {
        std::string names;
        for (const MethodInfo& mi : c.Type()->methods) names += (names.empty() ? "" : ", ") + mi.name;
        Failure(step.component + " has no registered method " + Quoted(step.member) + " (it has: " + (names.empty() ? "none" : names) + ")");
    }
    const JsonValue& arg = step.value;
    // The argument is tested against the registered kind before the call. An Int method takes 3
    // but not 3.5, a Float method takes both, and a method without a parameter refuses any value
    // but null.
    bool fits = true;
    const char* wanted = "no argument";
    switch (m->arg) {
        case MethodArg::None: fits = arg.IsNull(); break;
        case MethodArg::Bool: fits = arg.IsBool(), wanted = "true or false"; break;
        case MethodArg::Int: fits = arg.IsNumber() && arg.IsInteger(), wanted = "a whole number"; break;
        case MethodArg::Float: fits = arg.IsNumber(), wanted = "a number"; break;
        case MethodArg::String: fits = arg.IsString(), wanted = "a text"; break;
    }
    if (!fits) Failure(step.component + "." + step.member + " takes " + wanted + ", not " + (arg.IsNull() ? "nothing" : Show(arg)));
    // An exception from the game's method is reported under the method's name instead of reaching
    // the runner as an unexpected error.
    try {
        m->call(c, arg);
    } catch (const std::exception& e) {
        Failure(step.component + "." + step.member + " threw: " + e.what());
    }
}

void ScenarioSession::MoveTo(const ScenarioStep& step) const {
    SceneObject& o = RequireObject(step.object);
    Vector3 to{step.position[0], step.position[1], step.position[2]};
    // A target takes precedence over the position. It is read once, so the object does not follow
    // a target that moves later.
    if (!step.target.empty()) to = RequireObject(step.target).GetTransform().Position();
    // An object with a CharacterMover is moved through it and not through its transform. For
    // others a Rigidbody loses its velocity, or it would carry its old motion on from the new
    // place.
    if (CharacterMover* mover = o.GetComponent<CharacterMover>()) {
        mover->Teleport(to);
    } else {
        o.GetTransform().SetPosition(to);
        if (Rigidbody* body = o.GetComponent<Rigidbody>()) body->SetVelocity(Vector3{});
    }
}

void ScenarioSession::Set(const ScenarioStep& step) const {
    Component& c = RequireComponent(step.object, step.component);
    const FieldInfo& f = RequireField(c, step.member);
    // Lets a field that refers to an object be set by path, looked up in the world as it is now.
    WorldContext context(_scenario.File());
    try {
        f.read(c, step.value, context);
    } catch (const ContentError& e) {
        // This handler stands before the general one so that a content error is reported by its
        // Detail().
        Failure("cannot set " + step.component + "." + step.member + ": " + e.Detail());
    } catch (const std::exception& e) {
        Failure("cannot set " + step.component + "." + step.member + ": " + e.what());
    }
}

// Nothing when the check holds, else what was expected and what was found. An object that is
// not there (yet) fails the check rather than the run, so waitUntil keeps waiting for it.
std::optional<std::string> ScenarioSession::Evaluate(const ScenarioCheck& c) const {
    // Only step failures become a failed check. Other exceptions pass through and end the run,
    // even from inside a waitUntil.
    try {
        return Check(c);
    } catch (const ScenarioStepFailure& f) {
        return f.message;
    }
}

// Returns nothing when the check holds. It may also throw through the Require functions, so it is
// called by way of Evaluate.
std::optional<std::string> ScenarioSession::Check(const ScenarioCheck& c) const {
    using K = ScenarioCheck::Kind;
    switch (c.kind) {
        case K::Scene: {
            const std::string& active = Scenes::ActiveScene().name;
            if (active == c.value.AsString()) return std::nullopt;
            return "expected scene " + Quoted(c.value.AsString()) + ", but the active scene is " + Quoted(active);
        }
        case K::Active: {
            SceneObject* o = FindObject(c.object);
            // A missing object fails the check even when "inactive" is expected.
            if (!o) return "expected " + Quoted(c.object) + " to be " + (c.value.AsBool() ? "active" : "inactive") + ", but there is no such object";
            if (o->ActiveInHierarchy() == c.value.AsBool()) return std::nullopt;
            std::string actual = o->ActiveInHierarchy() ? "active" : o->ActiveSelf() ? "inactive (an object above it is inactive)" : "inactive";
            return "expected " + Quoted(c.object) + " to be " + (c.value.AsBool() ? "active" : "inactive") + ", but it is " + actual;
        }
        case K::Field: {
            Component& comp = RequireComponent(c.object, c.component);
            JsonValue actual = RequireField(comp, c.member).write(comp);
            if (Matches(actual, c.value, c.tolerance)) return std::nullopt;
            return c.component + "." + c.member + " on " + Quoted(c.object) + ": expected " + WithTolerance(c.value, c.tolerance) +
                   ", actual " + Show(actual);
        }
        case K::TimeScale: {
            double actual = Time::TimeScale();
            if (NumbersMatch(actual, c.value.AsNumber(), c.tolerance)) return std::nullopt;
            return "expected time scale " + WithTolerance(c.value, c.tolerance) + ", actual " + FormatNumber(actual);
        }
        case K::Preference: {
            // The stored type counts: a preference holding the text "3" does not match the number
            // 3.
            JsonValue actual = PreferenceValue(c.member);
            if (Matches(actual, c.value, c.tolerance)) return std::nullopt;
            return "preference " + Quoted(c.member) + ": expected " + WithTolerance(c.value, c.tolerance) + ", actual " +
                   (actual.IsNull() ? std::string("none (the key is absent)") : Show(actual));
        }
        case K::PreferenceAbsent: {
            if (!Preferences::HasKey(c.member)) return std::nullopt;
            return "expected no preference " + Quoted(c.member) + ", but it holds " + Show(PreferenceValue(c.member));
        }
        case K::Mixer: {
            const auto& mixer = AudioSystem::Get().Mixer();
            if (!mixer) return "mixer parameter " + Quoted(c.member) + ": no mixer is in use";
            float actual = 0;
            if (!mixer->GetFloat(c.member, actual)) return "the mixer has no exposed parameter " + Quoted(c.member);
            if (NumbersMatch(actual, c.value.AsNumber(), c.tolerance)) return std::nullopt;
            return "mixer parameter " + Quoted(c.member) + ": expected " + WithTolerance(c.value, c.tolerance) + ", actual " + FormatNumber(actual);
        }
        case K::Selected: {
            Selectable* s = UiSystem::Get().Selected();
            std::string actual = s ? s->Object().Path() : std::string();
            bool wanted = !c.value.IsNull();
            if (wanted ? (s && &s->Object() == FindObject(c.object)) : !s) return std::nullopt;
            return "expected " + (wanted ? "selection " + Quoted(c.object) : std::string("nothing selected")) + ", but " +
                   (s ? Quoted(actual) + " is selected" : std::string("nothing is selected"));
        }
        case K::Log: {
            if (_capture.Contains(c.member)) return std::nullopt;
            return "no log line contains " + Quoted(c.member) + " (" + std::to_string(_capture.Lines().size()) + " lines so far)";
        }
        case K::NoLog: {
            // Looks through all the captured lines, not just those since the previous step. The
            // formatted line is searched, so the fragment may also match what Format adds around
            // the message.
            for (const LogLine& line : _capture.Lines()) {
                std::string text = Log::Format(line);
                if (text.find(c.member) != std::string::npos) return "expected no log line containing " + Quoted(c.member) + ", but got: " + text;
            }
            return std::nullopt;
        }
        case K::Panels: {
            std::vector<std::string> shown;
            // The list must match in full: a shown panel that is not listed fails the check just
            // as a listed one that is not shown.
            for (SceneObject* root : World::Get().Roots()) CollectPanels(*root, shown);
            JsonValue actual = PanelList(std::move(shown));
            std::vector<std::string> wanted;
            for (const JsonValue& v : c.value.Items()) wanted.push_back(v.AsString());
            JsonValue expected = PanelList(std::move(wanted));
            if (actual == expected) return std::nullopt;
            return "expected panels " + Show(expected) + ", shown " + Show(actual);
        }
        case K::Exists:
            if (FindObject(c.object)) return std::nullopt;
            return "expected an object at " + Quoted(c.object) + ", but there is none";
        case K::Missing:
            if (!FindObject(c.object)) return std::nullopt;
            return "expected no object at " + Quoted(c.object) + ", but there is one";
        case K::Quit: {
            // The same two sources that Frame tests, so once this is true no step that needs a
            // frame can succeed.
            bool quit = Engine::QuitRequested() || Platform::QuitRequested();
            if (quit == c.value.AsBool()) return std::nullopt;
            return quit ? "expected the game to keep running, but it has quit" : "expected the game to have quit, but it is running";
        }
        case K::Position: {
            SceneObject* o = FindObject(c.object);
            if (!o) return "expected an object at " + Quoted(c.object) + ", but there is none";
            const Vector3 p = o->GetTransform().Position();
            const float at[3] = {p.x, p.y, p.z};
            const JsonValue& lo = c.value.Get("min");
            const JsonValue& hi = c.value.Get("max");
            bool inside = true;
            for (size_t i = 0; i < 3; ++i) {
                // Bounds are inclusive and a null leaves that side of the axis open. With min [0,
                // null, -5] and max [10, null, 5], the point (10, 99, 0) is inside and (10.5, 0,
                // 0) is not.
                if (!lo[i].IsNull() && at[i] < lo[i].AsNumber()) inside = false;
                if (!hi[i].IsNull() && at[i] > hi[i].AsNumber()) inside = false;
            }
            if (inside) return std::nullopt;
            JsonValue where = JsonValue::MakeArray();
            for (float a : at) where.Push(JsonValue::MakeNumber(a));
            return Quoted(c.object) + " is at " + Show(where) + ", outside " + Show(lo) + " .. " + Show(hi);
        }
        case K::Cursor: {
            const bool visible = Cursor::Visible();
            const bool locked = Cursor::LockMode() == CursorLockMode::Locked;
            const JsonValue* wantVisible = c.value.Find("visible");
            const JsonValue* wantLocked = c.value.Find("locked");
            // Either key may be left out and is then neither tested nor mentioned as expected. Any
            // lock mode other than Locked counts as free.
            if ((!wantVisible || wantVisible->AsBool() == visible) && (!wantLocked || wantLocked->AsBool() == locked)) return std::nullopt;
            return std::string("expected the cursor ") + (wantVisible ? (wantVisible->AsBool() ? "shown" : "hidden") : "") +
                   (wantVisible && wantLocked ? " and " : "") + (wantLocked ? (wantLocked->AsBool() ? "locked" : "free") : "") +
                   ", but it is " + (visible ? "shown" : "hidden") + " and " + (locked ? "locked" : "free");
        }
    }
    return std::nullopt;
}

}  // namespace engine
