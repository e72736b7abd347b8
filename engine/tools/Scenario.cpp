/*
 * Turns the JSON text of a scenario into a checked list of steps and a start state, without
 * running any of it. Parse reads the document, then ReadStart and ReadStep go down through one
 * reader per kind of body, each filling part of a ScenarioStart or ScenarioStep. The small helpers
 * at the top check a value's kind and range before it is used and throw Malformed at the first
 * fault. Parse catches that and hands back a message with the place in the file, so a caller sees
 * either a whole scenario or an error. The "what" text passed along names the spot being read,
 * growing as in "step 3 (touch).phase".
 */
#include "engine/tools/Scenario.h"

#include <initializer_list>

#include "engine/content/FileText.h"
#include "engine/input/Platform.h"

namespace engine {
namespace {

// Thrown inside the parser only; Parse turns it into "file:line:column: reason".
struct Malformed {
    // Position of the JSON value at fault, which Parse prints with the file name.
    SourcePos pos;
    std::string message;
};

// Never returns, so callers can use a pointer or optional right after their check. The value
// passed as `at` decides the position shown: a missing key points at the object that lacks it, an
// unknown key at that key's value.
[[noreturn]] void Fail(const JsonValue& at, const std::string& message) { throw Malformed{at.Pos(), message}; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Runs before the As... calls and member lookups in the readers, so those see a value of the kind
// they expect.
void ExpectKind(const JsonValue& v, JsonValue::Kind kind, const std::string& what) {
    if (v.GetKind() != kind)
        Fail(v, what + ": expected " + (kind == JsonValue::Kind::Object ? "an " : "a ") + JsonValue::KindName(kind) + ", found " +
                    JsonValue::KindName(v.GetKind()));
}

// Makes a misspelt optional key an error instead of a setting that is silently ignored. The
// object's kind must be checked first, since this goes straight to its members. A new key has to
// be added to the list at the call as well as read there.
void OnlyKeys(const JsonValue& obj, const std::string& what, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : obj.Members()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Fail(value, what + ": unknown key " + Quoted(key) + " (expected " + list + ")");
    }
}

// Tests presence, not kind: a key holding null counts as present, and it is left to the reader of
// the value to refuse it. The reference points into the parsed document and must not outlive it.
const JsonValue& Required(const JsonValue& obj, std::string_view key, const std::string& what) {
    const JsonValue* v = obj.Find(key);
    if (!v) Fail(obj, what + ": missing " + Quoted(key));
    return *v;
}

// Empty text is refused unless the caller allows it, which is done for a pad's name and the
// scenario's "about".
std::string String(const JsonValue& v, const std::string& what, bool allowEmpty = false) {
    ExpectKind(v, JsonValue::Kind::String, what);
    if (!allowEmpty && v.AsString().empty()) Fail(v, what + ": must not be empty");
    return v.AsString();
}

double Number(const JsonValue& v, const std::string& what) {
    ExpectKind(v, JsonValue::Kind::Number, what);
    return v.AsNumber();
}

// Zero passes. Tolerance relies on the lower bound to keep -1 free as its mark for "not given".
double NonNegative(const JsonValue& v, const std::string& what) {
    double d = Number(v, what);
    if (d < 0) Fail(v, what + ": must not be negative");
    return d;
}

int Integer(const JsonValue& v, const std::string& what) {
    ExpectKind(v, JsonValue::Kind::Number, what);
    // IsInteger is tested first, so AsInt is read only for whole numbers. The range is symmetric:
    // -2147483647 passes and -2147483648 does not, and a number too large gets the same message as
    // a fraction.
    if (!v.IsInteger() || v.AsInt() < -2147483647 || v.AsInt() > 2147483647) Fail(v, what + ": expected a whole number");
    return static_cast<int>(v.AsInt());
}

bool Bool(const JsonValue& v, const std::string& what) {
    ExpectKind(v, JsonValue::Kind::Bool, what);
    return v.AsBool();
}

Key ReadKey(const JsonValue& v, const std::string& what) {
    std::string name = String(v, what);
    auto key = ParseKey(name);
    if (!key) Fail(v, what + ": no key is called " + Quoted(name) + " (key names are like \"A\", \"Alpha1\", \"Space\", \"Escape\", \"LeftShift\", \"UpArrow\")");
    return *key;
}

GamepadButton ReadButton(const JsonValue& v, const std::string& what) {
    std::string name = String(v, what);
    auto button = ParseGamepadButton(name);
    if (!button) Fail(v, what + ": no pad button is called " + Quoted(name) + " (South, East, West, North, LeftShoulder, Start, DpadUp, ...)");
    return *button;
}

GamepadAxis ReadAxis(const JsonValue& v, const std::string& what) {
    std::string name = String(v, what);
    auto axis = ParseGamepadAxis(name);
    // "LeftX" reads as well as "LeftStickX".
    if (!axis && (name.rfind("Left", 0) == 0 || name.rfind("Right", 0) == 0)) {
        // Length of the side's name, where "Stick" is put in: "RightY" splits after 5 letters into
        // "Right" and "Y" and becomes "RightStickY". The name as written was tried first, so one
        // that already parses is never rewritten. If the longer form fails too, the message quotes
        // what the file said.
        size_t side = name[0] == 'L' ? 4 : 5;
        axis = ParseGamepadAxis(name.substr(0, side) + "Stick" + name.substr(side));
    }
    if (!axis) Fail(v, what + ": no pad axis is called " + Quoted(name) + " (LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger)");
    return *axis;
}

// Reads what press, release and hold act on. A bare text is a key name; an object is told apart by
// which of "mouse", "pad" or "action" it has.
ScenarioInput ReadInput(const JsonValue& v, const std::string& what) {
    ScenarioInput in;
    if (v.IsString()) {
        in.device = ScenarioInput::Device::Key;
        in.key = ReadKey(v, what);
        return in;
    }
    if (!v.IsObject()) Fail(v, what + ": expected a key name, {\"mouse\": button}, {\"pad\": id, \"button\": name} or {\"action\": name}");
    if (v.Has("mouse")) {
        // Each branch allows just its own keys, so a mix such as {"mouse": 0, "pad": 1} is refused
        // here and not settled by the order of the tests.
        OnlyKeys(v, what, {"mouse"});
        in.device = ScenarioInput::Device::Mouse;
        in.mouseButton = Integer(v.Get("mouse"), what + ".mouse");
        if (in.mouseButton < 0 || in.mouseButton >= MOUSE_BUTTON_COUNT) Fail(v.Get("mouse"), what + ".mouse: buttons are 0 (left), 1 (right) and 2 (middle)");
    } else if (v.Has("pad")) {
        OnlyKeys(v, what, {"pad", "button"});
        in.device = ScenarioInput::Device::Pad;
        in.pad = Integer(v.Get("pad"), what + ".pad");
        // A pad needs its button named; {"pad": 1} alone is an error.
        in.button = ReadButton(Required(v, "button", what), what + ".button");
    } else if (v.Has("action")) {
        OnlyKeys(v, what, {"action"});
        in.device = ScenarioInput::Device::Action;
        in.action = String(v.Get("action"), what + ".action");
    } else {
        Fail(v, what + ": expected \"mouse\", \"pad\" or \"action\"");
    }
    return in;
}

// Shared by the start's "pads" and the "connect" step. Only the id is required; the other fields
// keep ScenarioPad's defaults when left out.
ScenarioPad ReadPad(const JsonValue& v, const std::string& what) {
    ExpectKind(v, JsonValue::Kind::Object, what);
    OnlyKeys(v, what, {"id", "name", "kind", "canRumble"});
    ScenarioPad pad;
    pad.id = Integer(Required(v, "id", what), what + ".id");
    if (const JsonValue* name = v.Find("name")) pad.name = String(*name, what + ".name", true);
    if (const JsonValue* kind = v.Find("kind")) {
        std::string k = String(*kind, what + ".kind");
        auto parsed = ParseJoystickKind(k);
        if (!parsed) Fail(*kind, what + ".kind: unknown pad kind " + Quoted(k) + " (DualShock4, DualSense, XboxOne, Xbox360, SwitchPro, Generic, Unknown)");
        pad.kind = *parsed;
    }
    if (const JsonValue* rumble = v.Find("canRumble")) pad.canRumble = Bool(*rumble, what + ".canRumble");
    return pad;
}

// Returns -1 when no tolerance is given. A given one is never negative, so the two cases cannot be
// confused, and an explicit 0 remains distinct from none.
double Tolerance(const JsonValue& obj, const std::string& what) {
    const JsonValue* t = obj.Find("tolerance");
    return t ? NonNegative(*t, what + ".tolerance") : -1.0;
}

// Turns one member of an "expect" or "waitUntil" body into a check. The key picks the kind and the
// form its value must have. `object`, `component` and `member` hold the names the check needs,
// with `member` doing duty for a field, preference key, mixer parameter or log text. A new kind
// needs a branch here and its name in the message at the end.
ScenarioCheck ReadCheck(const std::string& key, const JsonValue& v, const std::string& where) {
    using K = ScenarioCheck::Kind;
    ScenarioCheck c;
    c.name = key;
    const std::string what = where + "." + key;
    if (key == "scene") {
        c.kind = K::Scene;
        c.value = JsonValue::MakeString(String(v, what));
    } else if (key == "active") {
        c.kind = K::Active;
        ExpectKind(v, JsonValue::Kind::Object, what);
        OnlyKeys(v, what, {"object", "value"});
        c.object = String(Required(v, "object", what), what + ".object");
        c.value = JsonValue::MakeBool(Bool(Required(v, "value", what), what + ".value"));
    } else if (key == "field") {
        c.kind = K::Field;
        ExpectKind(v, JsonValue::Kind::Object, what);
        OnlyKeys(v, what, {"object", "component", "field", "value", "tolerance"});
        c.object = String(Required(v, "object", what), what + ".object");
        c.component = String(Required(v, "component", what), what + ".component");
        c.member = String(Required(v, "field", what), what + ".field");
        // Any JSON kind passes, null included, because the component's field is not looked up
        // while parsing.
        c.value = Required(v, "value", what);
        c.tolerance = Tolerance(v, what);
    } else if (key == "timeScale") {
        c.kind = K::TimeScale;
        // Two forms are taken: a plain number such as 0.5, or {"value": 0.5, "tolerance": 0.01}.
        // The plain form leaves the check's tolerance at its default.
        if (v.IsObject()) {
            OnlyKeys(v, what, {"value", "tolerance"});
            c.value = JsonValue::MakeNumber(NonNegative(Required(v, "value", what), what + ".value"));
            c.tolerance = Tolerance(v, what);
        } else {
            c.value = JsonValue::MakeNumber(NonNegative(v, what));
        }
    } else if (key == "preference") {
        c.kind = K::Preference;
        ExpectKind(v, JsonValue::Kind::Object, what);
        OnlyKeys(v, what, {"key", "value", "tolerance"});
        c.member = String(Required(v, "key", what), what + ".key");
        const JsonValue& value = Required(v, "value", what);
        // Only numbers and texts, the same kinds that "start.preferences" accepts.
        if (!value.IsNumber() && !value.IsString()) Fail(value, what + ".value: expected a number or a text");
        c.value = value;
        c.tolerance = Tolerance(v, what);
    } else if (key == "preferenceAbsent") {
        c.kind = K::PreferenceAbsent;
        c.member = String(v, what);
    } else if (key == "mixer") {
        c.kind = K::Mixer;
        ExpectKind(v, JsonValue::Kind::Object, what);
        OnlyKeys(v, what, {"parameter", "value", "tolerance"});
        c.member = String(Required(v, "parameter", what), what + ".parameter");
        // Unlike the time scale, a mixer value may be negative.
        c.value = JsonValue::MakeNumber(Number(Required(v, "value", what), what + ".value"));
        c.tolerance = Tolerance(v, what);
    } else if (key == "selected") {
        c.kind = K::Selected;
        // Null is a legal value here: `object` then stays unset and the null is kept in `value`,
        // so the check can still tell it from a name.
        if (!v.IsNull()) c.object = String(v, what);
        c.value = v;
    } else if (key == "log" || key == "noLog") {
        c.kind = key == "log" ? K::Log : K::NoLog;
        c.member = String(v, what);
    } else if (key == "panels") {
        c.kind = K::Panels;
        ExpectKind(v, JsonValue::Kind::Array, what);
        // Called for its checks alone; the array is stored whole. An empty array passes.
        for (const JsonValue& item : v.Items()) String(item, what + "[]");
        c.value = v;
    } else if (key == "exists" || key == "missing") {
        c.kind = key == "exists" ? K::Exists : K::Missing;
        c.object = String(v, what);
    } else if (key == "quit") {
        c.kind = K::Quit;
        c.value = JsonValue::MakeBool(Bool(v, what));
    } else if (key == "position") {
        // A box the object's world position lies in; null on an axis: any value.
        c.kind = K::Position;
        ExpectKind(v, JsonValue::Kind::Object, what);
        OnlyKeys(v, what, {"object", "min", "max"});
        c.object = String(Required(v, "object", what), what + ".object");
        // Both corners must be given with three entries each, even for an axis left open. With min
        // [0, null, 0] and max [5, null, 5] the y axis is free while x and z are bounded by 0 and
        // 5.
        for (const char* bound : {"min", "max"}) {
            const JsonValue& b = Required(v, bound, what);
            ExpectKind(b, JsonValue::Kind::Array, what + "." + bound);
            if (b.Size() != 3) Fail(b, what + "." + bound + ": expected [x, y, z]");
            for (const JsonValue& n : b.Items())
                if (!n.IsNull()) Number(n, what + "." + bound + "[]");
        }
        c.value = v;
    } else if (key == "cursor") {
        c.kind = K::Cursor;
        ExpectKind(v, JsonValue::Kind::Object, what);
        OnlyKeys(v, what, {"visible", "locked"});
        // An empty object would check nothing, so at least one flag is required.
        if (!v.Has("visible") && !v.Has("locked")) Fail(v, what + ": expected \"visible\", \"locked\" or both");
        for (const char* flag : {"visible", "locked"})
            if (const JsonValue* f = v.Find(flag)) Bool(*f, what + "." + flag);
        // The object is kept as written, so a flag left out can be told from one given as false.
        c.value = v;
    } else {
        Fail(v, where + ": unknown check " + Quoted(key) +
                    " (expected scene, active, field, timeScale, preference, preferenceAbsent, mixer, selected, log, noLog, panels, exists, missing, quit, cursor, position)");
    }
    return c;
}

// Adds the checks to the step in member order. `waitUntil` tells which of the two step kinds is
// being read, as only that one has a timeout.
void ReadChecks(const JsonValue& v, const std::string& where, bool waitUntil, ScenarioStep& step) {
    ExpectKind(v, JsonValue::Kind::Object, where);
    for (const auto& [key, value] : v.Members()) {
        // Taken out before ReadCheck sees it. In an "expect" the same key goes on to ReadCheck and
        // fails as an unknown check.
        if (waitUntil && key == "timeout") {
            step.timeout = NonNegative(value, where + ".timeout");
            continue;
        }
        step.checks.push_back(ReadCheck(key, value, where));
    }
    // Catches an empty body and also one with nothing but a timeout, such as {"timeout": 5}.
    if (step.checks.empty()) Fail(v, where + ": nothing to check");
}

std::string ReadObjectPath(const JsonValue& obj, const std::string& what) {
    return String(Required(obj, "object", what), what + ".object");
}

// The object, component and member (method or field) a call or a set names.
void ReadComponentMember(const JsonValue& body, const std::string& what, const char* member, ScenarioStep& step) {
    // The caller has already checked the body's kind and keys; `member` is the JSON key to read,
    // "method" for a call and "field" for a set.
    step.object = ReadObjectPath(body, what);
    step.component = String(Required(body, "component", what), what + ".component");
    step.member = String(Required(body, member, what), what + "." + member);
}

// Each step kind's body, read into `step`; `what` names the step in messages ("step 3 (wait)").
void ReadWait(const JsonValue& body, const std::string& what, ScenarioStep& step) {
    ExpectKind(body, JsonValue::Kind::Object, what);
    OnlyKeys(body, what, {"frames", "seconds", "realSeconds"});
    // OnlyKeys has ruled out other names, so a size of 1 means exactly one of the three. The last
    // branch below depends on this: when it is reached, "realSeconds" must be there.
    if (body.Size() != 1) Fail(body, what + ": give exactly one of \"frames\", \"seconds\" or \"realSeconds\"");
    if (const JsonValue* f = body.Find("frames")) {
        step.frames = Integer(*f, what + ".frames");
        if (step.frames < 0) Fail(*f, what + ".frames: must not be negative");
    } else if (const JsonValue* s = body.Find("seconds")) {
        step.seconds = NonNegative(*s, what + ".seconds");
    } else {
        step.realSeconds = NonNegative(body.Get("realSeconds"), what + ".realSeconds");
    }
}

void ReadStick(const JsonValue& body, const std::string& what, ScenarioStep& step) {
    ExpectKind(body, JsonValue::Kind::Object, what);
    OnlyKeys(body, what, {"pad", "axis", "value"});
    // The pad's number goes in `step.pad.id`, the same field that connect and disconnect use.
    step.pad.id = Integer(Required(body, "pad", what), what + ".pad");
    step.axis = ReadAxis(Required(body, "axis", what), what + ".axis");
    const JsonValue& value = Required(body, "value", what);
    double d = Number(value, what + ".value");
    // Tested as a double, before narrowing to float. Both ends are allowed, and triggers share the
    // range with sticks.
    if (d < -1 || d > 1) Fail(value, what + ".value: sticks and triggers read -1..1");
    step.axisValue = static_cast<float>(d);
}

void ReadTouch(const JsonValue& body, const std::string& what, ScenarioStep& step) {
    ExpectKind(body, JsonValue::Kind::Object, what);
    OnlyKeys(body, what, {"x", "y", "id", "phase"});
    step.x = static_cast<float>(Number(Required(body, "x", what), what + ".x"));
    step.y = static_cast<float>(Number(Required(body, "y", what), what + ".y"));
    if (const JsonValue* id = body.Find("id")) step.touchId = Integer(*id, what + ".id");
    const JsonValue* phase = body.Find("phase");
    // Without a phase `hasPhase` is left alone, so a step that names "Began" differs from one that
    // names none, whatever `phase` holds by default.
    if (!phase) return;
    static const std::pair<const char*, TouchPhase> PHASES[] = {
        {"Began", TouchPhase::Began}, {"Moved", TouchPhase::Moved}, {"Stationary", TouchPhase::Stationary},
        {"Ended", TouchPhase::Ended}, {"Canceled", TouchPhase::Canceled}};
    const std::string p = String(*phase, what + ".phase");
    for (const auto& [name, value] : PHASES) {
        // Exact match, case included: "began" is refused.
        if (p == name) {
            step.phase = value;
            step.hasPhase = true;
            return;
        }
    }
    Fail(*phase, what + ".phase: expected Began, Moved, Stationary, Ended or Canceled");
}

void ReadCall(const JsonValue& body, const std::string& what, ScenarioStep& step) {
    ExpectKind(body, JsonValue::Kind::Object, what);
    OnlyKeys(body, what, {"object", "component", "method", "arg"});
    ReadComponentMember(body, what, "method", step);
    if (const JsonValue* arg = body.Find("arg")) {
        // One simple value at most. Null, arrays and objects are refused, so a method without an
        // argument must leave "arg" out.
        if (!arg->IsBool() && !arg->IsNumber() && !arg->IsString()) Fail(*arg, what + ".arg: expected true/false, a number or a text");
        step.value = *arg;
    }
}

void ReadSet(const JsonValue& body, const std::string& what, ScenarioStep& step) {
    ExpectKind(body, JsonValue::Kind::Object, what);
    OnlyKeys(body, what, {"object", "component", "field", "value"});
    ReadComponentMember(body, what, "field", step);
    // Taken as any JSON kind, unlike a call's "arg", and it must be present.
    step.value = Required(body, "value", what);
}

void ReadMoveTo(const JsonValue& body, const std::string& what, ScenarioStep& step) {
    ExpectKind(body, JsonValue::Kind::Object, what);
    OnlyKeys(body, what, {"object", "target"});
    step.object = ReadObjectPath(body, what);
    const JsonValue& target = Required(body, "target", what);
    // The target's kind picks the form: three numbers fill `step.position`, a text fills
    // `step.target`. Just one of the two is written.
    if (target.IsArray()) {
        if (target.Size() != 3) Fail(target, what + ".target: a position needs 3 numbers");
        for (size_t i = 0; i < 3; ++i) step.position[i] = static_cast<float>(Number(target[i], what + ".target"));
    } else if (target.IsString()) {
        step.target = String(target, what + ".target");
    } else {
        Fail(target, what + ".target: expected an object path or [x, y, z]");
    }
}

// The body of a step of each kind; `step` is the whole step object, for "hold"'s "seconds".
void ReadStepBody(const std::string& kind, const JsonValue& v, const JsonValue& body, const std::string& what, ScenarioStep& step) {
    using K = ScenarioStep::Kind;
    // Picks the reader by the step's name and sets `step.kind` with it. Several names share a
    // branch where their bodies have the same form.
    if (kind == "wait") {
        step.kind = K::Wait;
        ReadWait(body, what, step);
    } else if (kind == "waitUntil" || kind == "expect") {
        step.kind = kind == "expect" ? K::Expect : K::WaitUntil;
        // The last flag but one lets a "timeout" through for waitUntil alone.
        ReadChecks(body, what, step.kind == K::WaitUntil, step);
    } else if (kind == "press" || kind == "release" || kind == "hold") {
        step.kind = kind == "press" ? K::Press : kind == "release" ? K::Release : K::Hold;
        step.input = ReadInput(body, what);
        // The time stands beside "hold", not inside its body, hence the lookup in `v`. ReadStep
        // has already refused a second key for press and release, so this finds one for a hold
        // only.
        if (const JsonValue* s = v.Find("seconds")) step.holdSeconds = NonNegative(*s, what + ".seconds");
    } else if (kind == "action") {
        // A short form: {"action": "Jump"} gives the same kind and input as {"press": {"action":
        // "Jump"}}.
        step.kind = K::Press;
        step.input.device = ScenarioInput::Device::Action;
        step.input.action = String(body, what);
    } else if (kind == "stick") {
        step.kind = K::Stick;
        ReadStick(body, what, step);
    } else if (kind == "touch") {
        step.kind = K::Touch;
        ReadTouch(body, what, step);
    } else if (kind == "pointer") {
        step.kind = K::Pointer;
        ExpectKind(body, JsonValue::Kind::Object, what);
        OnlyKeys(body, what, {"x", "y"});
        step.x = static_cast<float>(Number(Required(body, "x", what), what + ".x"));
        step.y = static_cast<float>(Number(Required(body, "y", what), what + ".y"));
    } else if (kind == "wheel") {
        step.kind = K::Wheel;
        // The body is the number itself, not an object, and either sign is taken.
        step.y = static_cast<float>(Number(body, what));
    } else if (kind == "connect") {
        step.kind = K::Connect;
        step.pad = ReadPad(body, what);
    } else if (kind == "disconnect") {
        step.kind = K::Disconnect;
        step.pad.id = Integer(body, what);
    } else if (kind == "click") {
        step.kind = K::Click;
        step.object = String(body, what);
    } else if (kind == "call") {
        step.kind = K::Call;
        ReadCall(body, what, step);
    } else if (kind == "moveTo") {
        step.kind = K::MoveTo;
        ReadMoveTo(body, what, step);
    } else if (kind == "set") {
        step.kind = K::Set;
        ReadSet(body, what, step);
    } else {
        Fail(v, "step " + std::to_string(step.index) + ": unknown step " + Quoted(kind) +
                    " (expected wait, waitUntil, press, hold, release, action, stick, touch, pointer, wheel, connect, disconnect, click, call, moveTo, set, expect)");
    }
}

// Reads one entry of "steps". The first member's key names the kind and its value is the body.
// Position, index and the step's own JSON text are kept in the result, so a step can be pointed to
// after the document is gone.
ScenarioStep ReadStep(const JsonValue& v, int index) {
    ScenarioStep step;
    step.index = index;
    step.pos = v.Pos();
    step.text = v.Dump();
    const std::string where = "step " + std::to_string(index);
    ExpectKind(v, JsonValue::Kind::Object, where);
    // Must come before the first member is taken: calling front() on an empty list is undefined.
    if (v.Size() == 0) Fail(v, where + ": empty step");
    const std::string& kind = v.Members().front().first;
    const std::string what = where + " (" + kind + ")";
    // One step per object; only a hold says for how long.
    if (kind == "hold") {
        // "hold" has to be the first key. With "seconds" written first, that would be taken as the
        // kind and the step refused below.
        OnlyKeys(v, what, {"hold", "seconds"});
    } else if (v.Size() > 1) {
        // Points at the second member, the first one that does not belong.
        Fail(v.Members()[1].second, what + ": unknown key " + Quoted(v.Members()[1].first) + " (one step per object)");
    }
    ReadStepBody(kind, v, v.Members().front().second, what, step);
    return step;
}

// Reads the optional "start" object. Keys left out keep ScenarioStart's defaults.
ScenarioStart ReadStart(const JsonValue& v) {
    const std::string what = "start";
    ExpectKind(v, JsonValue::Kind::Object, what);
    OnlyKeys(v, what, {"scene", "preferences", "damagedPreferences", "platform", "pads", "language", "debug", "touch"});
    ScenarioStart s;
    // The whole object is kept as well, since "language", "debug" and "touch" are checked below
    // but not copied into fields of their own.
    s.json = v;
    if (const JsonValue* scene = v.Find("scene")) s.scene = String(*scene, "start.scene");
    if (const JsonValue* prefs = v.Find("preferences")) {
        ExpectKind(*prefs, JsonValue::Kind::Object, "start.preferences");
        for (const auto& [key, value] : prefs->Members()) {
            if (key.empty()) Fail(value, "start.preferences: a key must not be empty");
            // Only whole numbers are held to the 32-bit range; 2.5 is not. The full range counts
            // here, so -2147483648 passes although Integer would refuse it.
            if (value.IsNumber() && value.IsInteger() && (value.AsInt() < -2147483648LL || value.AsInt() > 2147483647LL))
                Fail(value, "start.preferences." + key + ": out of range for a whole-number preference");
            if (!value.IsNumber() && !value.IsString()) Fail(value, "start.preferences." + key + ": expected a number or a text");
        }
        // Set even for an empty object, which keeps "preferences": {} distinct from no preferences
        // at all.
        s.hasPreferences = true;
        s.preferences = *prefs;
    }
    if (const JsonValue* damaged = v.Find("damagedPreferences")) {
        s.damagedPreferences = Bool(*damaged, "start.damagedPreferences");
        // The clash arises only when the flag is true; "damagedPreferences": false beside
        // "preferences" is accepted.
        if (s.damagedPreferences && s.hasPreferences) Fail(*damaged, "start: \"preferences\" and \"damagedPreferences\" cannot both be given");
    }
    if (const JsonValue* platform = v.Find("platform")) {
        s.platform = String(*platform, "start.platform");
        // Parsed just to check the name; the text is what gets stored.
        if (!ParsePlatform(s.platform)) Fail(*platform, "start.platform: unknown platform " + Quoted(s.platform) + " (LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGL, ...)");
    }
    if (const JsonValue* pads = v.Find("pads")) {
        ExpectKind(*pads, JsonValue::Kind::Array, "start.pads");
        for (const JsonValue& pad : pads->Items()) s.pads.push_back(ReadPad(pad, "start.pads[]"));
    }
    // Read by the game's start hook; their form is checked here so a typo fails early.
    if (const JsonValue* language = v.Find("language")) String(*language, "start.language");
    if (const JsonValue* debug = v.Find("debug")) Bool(*debug, "start.debug");
    if (const JsonValue* touch = v.Find("touch")) Bool(*touch, "start.touch");
    return s;
}

}  // namespace

std::string ScenarioInput::Describe() const {
    switch (device) {
        case Device::Key: return "key " + std::string(KeyName(key));
        case Device::Mouse: return "mouse button " + std::to_string(mouseButton);
        case Device::Pad: return "pad " + std::to_string(pad) + " button " + std::string(GamepadButtonName(button));
        case Device::Action: return "action " + action;
    }
    // Reached only if `device` holds none of the four values.
    return "input";
}

// Returns true with `out` filled, or false with `error` set and `out` untouched. `file` is used
// for messages and kept in the scenario; nothing is read from disk here.
bool Scenario::Parse(std::string_view text, const std::string& file, Scenario& out, std::string& error) {
    JsonValue doc;
    JsonError jerr;
    if (!ParseJson(text, doc, jerr)) {
        // Broken JSON is reported in the same form as a fault in the scenario itself.
        error = FormatPos(file, jerr.pos) + ": " + jerr.message;
        return false;
    }
    // Built apart from `out` and moved over at the end, so a fault in a late step cannot leave
    // half a scenario behind.
    Scenario parsed;
    parsed._file = file;
    try {
        ExpectKind(doc, JsonValue::Kind::Object, "scenario");
        OnlyKeys(doc, "scenario", {"about", "start", "steps"});
        // Checked to be a text, then dropped. It may be empty.
        if (const JsonValue* about = doc.Find("about")) String(*about, "about", true);
        if (const JsonValue* start = doc.Find("start")) parsed._start = ReadStart(*start);
        // Required, but an empty array passes and gives a scenario without steps.
        const JsonValue& steps = Required(doc, "steps", "scenario");
        ExpectKind(steps, JsonValue::Kind::Array, "steps");
        int index = 0;
        // Steps count from 1, so "step 1" in a message is the first in the file.
        for (const JsonValue& step : steps.Items()) parsed._steps.push_back(ReadStep(step, ++index));
    } catch (const Malformed& m) {
        error = FormatPos(file, m.pos) + ": " + m.message;
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool Scenario::Load(const std::filesystem::path& file, Scenario& out, std::string& error) {
    std::string text;
    if (!ReadFileText(file, text, error)) {
        // The file's name is added here for read errors; those from Parse already carry it.
        error = file.string() + ": " + error;
        return false;
    }
    return Parse(text, file.string(), out, error);
}

}  // namespace engine
