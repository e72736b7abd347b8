/*
 * Turns a session recording into bytes and back. The Encode functions append a header, then tagged
 * blocks for frames, checkpoints and the end, to a string the caller owns; ParseRecording walks
 * the same layout with a Reader, and LoadRecording feeds it a whole file. The Put helpers and the
 * Read functions mirror each other field by field, so a change on one side needs the same change
 * on the other. A refused value throws a ParseFailure, which ParseRecording turns into a byte
 * offset and a message.
 */
#include "engine/tools/InputRecording.h"

#include <bit>
#include <cmath>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/input/InputDevices.h"

namespace engine {
namespace {

enum Tag : uint8_t { FRAME_TAG = 'F', CHECKPOINT_TAG = 'C', END_TAG = 'E' };

// Event type bytes: device events by their place in InputEvent, the rest from 16 on.
enum EventType : uint8_t { UI_POINTER = 16, SCREEN = 17, BACKGROUND_LOAD = 18, LOW_MEMORY = 19 };
// Keeps the index bytes of device events below 16; otherwise one of them would share its byte with
// a type above, and ReadEvent would take the latter for a device event.
static_assert(std::variant_size_v<InputEvent> <= UI_POINTER);

// Set when a frame carries its own time step; when clear, the frame lasts as long as the one
// before it.
constexpr uint8_t FRAME_HAS_SECONDS = 1;
// Bits of a load's flag byte. LOAD_FAILED is valid only together with LOAD_READY, so the byte is
// 0, 1 or 3.
constexpr uint8_t LOAD_READY = 1, LOAD_FAILED = 2;
constexpr size_t MAGIC_SIZE = sizeof RECORDING_MAGIC;

// ---- writing ----

void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }

// Writes the lowest byte first by shifting, so the bytes do not depend on the machine's byte
// order. T sets the width: a uint16_t of 0x0102 becomes 02 01. Changing the type of a field
// written this way changes the format.
template <class T>
void PutLittle(std::string& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i) PutU8(out, static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

// Seven bits a byte, lowest group first, with the top bit set on all but the last byte. 300
// becomes AC 02: its low seven bits are 2C, marked with 80, and 300 >> 7 is 2. Values below 128
// take one byte, the largest 64-bit ones ten.
void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        PutU8(out, static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    PutU8(out, static_cast<uint8_t>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short as well: 0, -1, 1,
// -2 become 0, 1, 2, 3. Without it, -1 would take ten bytes.
void PutZint(std::string& out, int64_t v) { PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
// The exact bits are kept, so a value reads back unchanged; Reader::F32 and F64 refuse NaN and
// infinities, though, so those must not be written.
void PutF32(std::string& out, float v) { PutLittle(out, std::bit_cast<uint32_t>(v)); }
void PutF64(std::string& out, double v) { PutLittle(out, std::bit_cast<uint64_t>(v)); }
void PutBool(std::string& out, bool v) { PutU8(out, v ? 1 : 0); }

// The length counts bytes and is not limited here, while Reader::Text refuses anything over its
// limit.
void PutText(std::string& out, std::string_view text) {
    PutVarint(out, text.size());
    out.append(text);
}

void PutNamedValues(std::string& out, const NamedValues& values) {
    PutVarint(out, values.size());
    for (const auto& [name, value] : values) {
        PutText(out, name);
        PutText(out, value);
    }
}

// The type byte is the event's index in InputEvent, which makes the order of the variant's
// alternatives part of the format: moving one would change the meaning of existing recordings. A
// new alternative needs a branch here and a case in ReadDeviceEvent.
void PutDeviceEvent(std::string& out, const InputEvent& event) {
    PutU8(out, static_cast<uint8_t>(event.index()));
    std::visit(
        [&out](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, KeyEvent>) {
                PutU8(out, static_cast<uint8_t>(e.key));
                PutBool(out, e.down);
            } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
                PutF32(out, e.position.x);
                PutF32(out, e.position.y);
            } else if constexpr (std::is_same_v<E, MouseMotionEvent>) {
                PutF32(out, e.delta.x);
                PutF32(out, e.delta.y);
            } else if constexpr (std::is_same_v<E, MouseButtonEvent>) {
                PutU8(out, static_cast<uint8_t>(e.button));
                PutBool(out, e.down);
            } else if constexpr (std::is_same_v<E, WheelEvent>) {
                PutF32(out, e.delta);
            } else if constexpr (std::is_same_v<E, TouchEvent>) {
                PutZint(out, e.id);
                PutF32(out, e.position.x);
                PutF32(out, e.position.y);
                PutU8(out, static_cast<uint8_t>(e.phase));
            } else if constexpr (std::is_same_v<E, ConnectEvent>) {
                PutZint(out, e.id);
                // Cut to the limit that ReadDeviceEvent applies, since one overlong pad name would
                // otherwise make the whole recording unreadable. The cut counts bytes, not
                // characters.
                PutText(out, std::string_view(e.name).substr(0, RecordingLimits::TEXT_BYTES));
                PutU8(out, static_cast<uint8_t>(e.kind));
                PutBool(out, e.canRumble);
            } else if constexpr (std::is_same_v<E, DisconnectEvent>) {
                PutZint(out, e.id);
            } else if constexpr (std::is_same_v<E, JoystickButtonEvent>) {
                PutZint(out, e.id);
                PutU8(out, static_cast<uint8_t>(e.button));
                PutBool(out, e.down);
            } else if constexpr (std::is_same_v<E, JoystickAxisEvent>) {
                PutZint(out, e.id);
                PutU8(out, static_cast<uint8_t>(e.axis));
                PutF32(out, e.value);
            }
        },
        event);
}

// Device events get their type byte from PutDeviceEvent; each of the others writes its own first.
// Fields follow in the order ReadEvent takes them.
void PutEvent(std::string& out, const RecordedEvent& event) {
    std::visit(
        [&out](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, InputEvent>) {
                PutDeviceEvent(out, e);
            } else if constexpr (std::is_same_v<E, UiPointerInput>) {
                PutU8(out, UI_POINTER);
                PutU8(out, static_cast<uint8_t>(e.kind));
                PutZint(out, e.pointerId);
                PutU8(out, static_cast<uint8_t>(e.button));
                PutF32(out, e.x);
                PutF32(out, e.y);
            } else if constexpr (std::is_same_v<E, RecordedScreen>) {
                PutU8(out, SCREEN);
                PutVarint(out, static_cast<uint64_t>(e.width));
                PutVarint(out, static_cast<uint64_t>(e.height));
                PutBool(out, e.fullScreen);
            } else if constexpr (std::is_same_v<E, LoadSample>) {
                PutU8(out, BACKGROUND_LOAD);
                PutVarint(out, e.load);
                PutF32(out, e.progress);
                PutU8(out, static_cast<uint8_t>((e.ready ? LOAD_READY : 0) | (e.failed ? LOAD_FAILED : 0)));
            } else if constexpr (std::is_same_v<E, RecordedLowMemory>) {
                PutU8(out, LOW_MEMORY);
            }
        },
        event);
}

// ---- reading ----

struct ParseFailure {
    // Where in the recording the trouble lies: usually the first byte of the refused value, or the
    // recording's size when the bytes ran out.
    size_t offset;
    std::string message;
};

// A cursor over bytes it does not own, which must outlive it. Reads check what is left before they
// touch it, so _pos never passes the end, and failures throw, so callers use results without
// testing them. Methods that check a value note its start first, so the error points at the value
// rather than behind it.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    size_t Offset() const { return _pos; }
    bool AtEnd() const { return _pos == _bytes.size(); }
    // What is being read, for the message when the bytes run out ("frame 12 (from byte 345)").
    void SetContext(std::string context) { _context = std::move(context); }

    // Being noreturn is what lets ReadEvent end on a failing default case without a return value.
    [[noreturn]] void Fail(size_t offset, std::string message) const { throw ParseFailure{offset, std::move(message)}; }

    uint8_t U8() {
        Need(1);
        return _bytes[_pos++];
    }
    template <class T>
    T Little() {
        // Checked once for the whole number, so a cut number is never partly consumed.
        Need(sizeof(T));
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(_bytes[_pos + i]) << (8 * i);
        _pos += sizeof(T);
        return static_cast<T>(v);
    }
    uint64_t Varint() {
        const size_t start = _pos;
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = U8();
            // The tenth byte has room for one bit only, as nine bytes already hold 63. Refusing
            // anything above 1 catches both lost high bits and a continuation mark, so the loop
            // ends after ten bytes at most.
            if (shift == 63 && b > 1) Fail(start, "a number longer than 64 bits");
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
    }
    // Both bounds are inclusive. Callers rely on the check before narrowing the result to int or
    // uint32_t.
    uint64_t Varint(uint64_t min, uint64_t max, const char* what) {
        const size_t start = _pos;
        const uint64_t v = Varint();
        if (v < min || v > max)
            Fail(start, std::string(what) + " " + std::to_string(v) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        return v;
    }
    int Zint(const char* what) {
        const size_t start = _pos;
        const uint64_t z = Varint();
        // Undoes PutZint: for 3, z >> 1 is 1 and the set low bit gives -1, and 1 ^ -1 is -2.
        const int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        if (v < INT32_MIN || v > INT32_MAX) Fail(start, std::string(what) + " " + std::to_string(v) + " is out of range");
        return static_cast<int>(v);
    }
    bool Bool(const char* what) {
        const size_t start = _pos;
        const uint8_t b = U8();
        if (b > 1) Fail(start, std::string(what) + " must be 0 or 1, not " + std::to_string(b));
        return b == 1;
    }
    // For bytes that become enum values or indexes: accepts 0 to count - 1, so the cast that
    // follows yields a known value.
    uint8_t Below(unsigned count, const char* what) {
        const size_t start = _pos;
        const uint8_t b = U8();
        if (b >= count) Fail(start, "unknown " + std::string(what) + " " + std::to_string(b));
        return b;
    }
    float F32(const char* what) {
        const size_t start = _pos;
        const float v = std::bit_cast<float>(Little<uint32_t>());
        // A NaN would also slip through later range checks, because every comparison with it is
        // false.
        if (!std::isfinite(v)) Fail(start, std::string(what) + " is not a finite number");
        return v;
    }
    double F64(const char* what) {
        const size_t start = _pos;
        const double v = std::bit_cast<double>(Little<uint64_t>());
        if (!std::isfinite(v)) Fail(start, std::string(what) + " is not a finite number");
        return v;
    }
    std::string Text(uint64_t maxBytes, const char* what) {
        const size_t start = _pos;
        const uint64_t n = Varint();
        // The limit comes before Need and the allocation, so a damaged length is named as such and
        // never leads to a huge string.
        if (n > maxBytes) Fail(start, std::string(what) + " of " + std::to_string(n) + " bytes is longer than " + std::to_string(maxBytes));
        Need(static_cast<size_t>(n));
        // A copy, so the text stays valid after the recording's bytes are gone.
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _pos), static_cast<size_t>(n));
        _pos += static_cast<size_t>(n);
        return s;
    }
    NamedValues Named(const char* what) {
        NamedValues values;
        const uint64_t n = Varint(0, RecordingLimits::NAMED_VALUES, what);
        for (uint64_t i = 0; i < n; ++i) {
            // Read in separate statements because the order in which function arguments are
            // evaluated is not fixed; inside the emplace_back call, name and value could swap.
            std::string name = Text(RecordingLimits::TEXT_BYTES, "a name");
            std::string value = Text(RecordingLimits::TEXT_BYTES, "a value");
            values.emplace_back(std::move(name), std::move(value));
        }
        return values;
    }

private:
    void Need(size_t n) const {
        // Subtracting cannot wrap, as _pos is at most the size, whereas _pos + n could for a large
        // n.
        if (_bytes.size() - _pos < n) Fail(_bytes.size(), "the recording ends inside " + _context);
    }

    std::span<const uint8_t> _bytes;
    size_t _pos = 0;
    // The header is read first, before anyone calls SetContext; ReadBody then names each block as
    // it starts.
    std::string _context = "its header";
};

// The case numbers are the indexes PutDeviceEvent wrote. The caller has checked that type is below
// the number of alternatives; whatever has no case of its own is read as an axis event. Earlier
// fields are read into locals first to keep the order of the bytes plain.
InputEvent ReadDeviceEvent(Reader& r, uint8_t type) {
    switch (type) {
        case 0: {
            const Key key = static_cast<Key>(r.Below(KEY_COUNT, "key"));
            return KeyEvent{key, r.Bool("a key's state")};
        }
        case 1: {
            const float x = r.F32("a mouse position");
            return MouseMoveEvent{{x, r.F32("a mouse position")}};
        }
        case 2: {
            const float dx = r.F32("a mouse motion");
            return MouseMotionEvent{{dx, r.F32("a mouse motion")}};
        }
        case 3: {
            const int button = r.Below(MOUSE_BUTTON_COUNT, "mouse button");
            return MouseButtonEvent{button, r.Bool("a mouse button's state")};
        }
        case 4: return WheelEvent{r.F32("a wheel turn")};
        case 5: {
            const int id = r.Zint("finger");
            const float x = r.F32("a touch position");
            const float y = r.F32("a touch position");
            return TouchEvent{id, {x, y}, static_cast<TouchPhase>(r.Below(TOUCH_PHASE_COUNT, "touch phase"))};
        }
        case 6: {
            const int id = r.Zint("pad");
            std::string name = r.Text(RecordingLimits::TEXT_BYTES, "a pad's name");
            const auto kind = static_cast<JoystickKind>(r.Below(JOYSTICK_KIND_COUNT, "pad kind"));
            return ConnectEvent{id, std::move(name), kind, r.Bool("a pad's rumble flag")};
        }
        case 7: return DisconnectEvent{r.Zint("pad")};
        case 8: {
            const int id = r.Zint("pad");
            const auto button = static_cast<GamepadButton>(r.Below(GAMEPAD_BUTTON_COUNT, "pad button"));
            return JoystickButtonEvent{id, button, r.Bool("a pad button's state")};
        }
        default: {
            const int id = r.Zint("pad");
            const auto axis = static_cast<GamepadAxis>(r.Below(GAMEPAD_AXIS_COUNT, "pad axis"));
            return JoystickAxisEvent{id, axis, r.F32("a pad axis")};
        }
    }
}

RecordedEvent ReadEvent(Reader& r) {
    const size_t start = r.Offset();
    const uint8_t type = r.U8();
    // Bytes between the last device event and UI_POINTER match neither this test nor a case below,
    // and are refused as unknown.
    if (type < std::variant_size_v<InputEvent>) return ReadDeviceEvent(r, type);
    switch (type) {
        case UI_POINTER: {
            UiPointerInput p;
            // Kinds 0 to 3 are accepted; a further kind needs a larger count here.
            p.kind = static_cast<UiPointerInput::Kind>(r.Below(4, "UI pointer kind"));
            p.pointerId = r.Zint("UI pointer");
            p.button = r.U8();
            p.x = r.F32("a UI pointer position");
            p.y = r.F32("a UI pointer position");
            return p;
        }
        case SCREEN: {
            RecordedScreen s;
            s.width = static_cast<int>(r.Varint(1, RecordingLimits::SCREEN_SIDE, "screen width"));
            s.height = static_cast<int>(r.Varint(1, RecordingLimits::SCREEN_SIDE, "screen height"));
            s.fullScreen = r.Bool("the full-screen flag");
            return s;
        }
        case BACKGROUND_LOAD: {
            LoadSample l;
            l.load = static_cast<uint32_t>(r.Varint(0, UINT32_MAX, "load number"));
            l.progress = r.F32("a load's progress");
            const size_t at = r.Offset();
            const uint8_t flags = r.U8();
            // Refuses unknown bits and a load that failed without being ready: 0, 1 and 3 pass, 2
            // and anything from 4 up do not.
            if (flags & ~(LOAD_READY | LOAD_FAILED) || (flags & LOAD_FAILED && !(flags & LOAD_READY)))
                r.Fail(at, "bad background load flags " + std::to_string(flags));
            l.ready = flags & LOAD_READY;
            l.failed = flags & LOAD_FAILED;
            return l;
        }
        case LOW_MEMORY: return RecordedLowMemory{};
        default: r.Fail(start, "unknown event type " + std::to_string(type));
    }
}

// Reads what PutCheckpointBody writes, for checkpoint blocks and the end block alike. The frame
// number is only read here; ReadBody compares it with the frames it has seen.
Checkpoint ReadCheckpoint(Reader& r) {
    Checkpoint c;
    c.frame = r.Varint();
    c.scene = r.Text(RecordingLimits::TEXT_BYTES, "a scene name");
    c.hasPlayer = r.Bool("the player flag");
    // The position is present only when the flag is set; reading it regardless would take the
    // following fields for coordinates.
    if (c.hasPlayer) {
        c.player.x = r.F32("the player's position");
        c.player.y = r.F32("the player's position");
        c.player.z = r.F32("the player's position");
    }
    c.quit = r.Bool("the quit flag");
    for (uint32_t& word : c.random.s) word = r.Little<uint32_t>();
    c.preferencesDigest = r.Little<uint64_t>();
    c.objectsDigest = r.Little<uint64_t>();
    c.extras = r.Named("extra count");
    if (r.Bool("the preference file flag")) c.preferences = r.Text(RecordingLimits::PREFERENCES_BYTES, "a preference file");
    return c;
}

void ReadHeader(Reader& r, RecordingHeader& h) {
    for (size_t i = 0; i < MAGIC_SIZE; ++i) {
        // Any mismatch is reported at byte 0, since the file as a whole is of the wrong kind. A
        // file that ends within a matching start fails in U8 as ending inside its header.
        if (r.U8() != static_cast<uint8_t>(RECORDING_MAGIC[i])) r.Fail(0, "not a session recording (its first bytes are not \"IBREC\")");
    }
    const size_t versionAt = r.Offset();
    // Checked before anything behind it is read, so a recording in a newer format is named as such
    // instead of failing on some misread field. Versions 1 to RECORDING_VERSION share the layout
    // below: nothing here branches on h.version.
    h.version = r.Little<uint16_t>();
    if (h.version == 0) r.Fail(versionAt, "format version 0 is not one");
    if (h.version > RECORDING_VERSION)
        r.Fail(versionAt, "recorded by a newer build (format version " + std::to_string(h.version) + "; this one reads up to " +
                              std::to_string(RECORDING_VERSION) + ")");
    h.contentFingerprint = r.Little<uint64_t>();
    h.seed = r.Little<uint64_t>();
    h.checkpointInterval = static_cast<uint32_t>(r.Varint(1, RecordingLimits::CHECKPOINT_INTERVAL, "checkpoint interval"));
    h.screen.width = static_cast<int>(r.Varint(1, RecordingLimits::SCREEN_SIDE, "screen width"));
    h.screen.height = static_cast<int>(r.Varint(1, RecordingLimits::SCREEN_SIDE, "screen height"));
    h.screen.fullScreen = r.Bool("the full-screen flag");
    if (r.Bool("the preference file flag")) h.preferences = r.Text(RecordingLimits::PREFERENCES_BYTES, "the preference file");
    h.scene = r.Text(RecordingLimits::TEXT_BYTES, "the start scene");
    h.options = r.Named("option count");
}

// Reads one frame behind its tag and appends it once it is complete. Its number, used in messages,
// is the count of frames read so far, so the first is frame 0.
void ReadFrame(Reader& r, Recording& rec) {
    const size_t number = rec.frames.size();
    const size_t flagsAt = r.Offset();
    const uint8_t flags = r.U8();
    if (flags & ~FRAME_HAS_SECONDS) r.Fail(flagsAt, "frame " + std::to_string(number) + " has unknown flags " + std::to_string(flags));
    RecordedFrame frame;
    if (flags & FRAME_HAS_SECONDS) {
        const size_t at = r.Offset();
        frame.seconds = r.F64("a frame's time step");
        // F64 has already refused NaN, which would pass both of these comparisons.
        if (frame.seconds < 0 || frame.seconds > RecordingLimits::FRAME_SECONDS)
            r.Fail(at, "frame " + std::to_string(number) + " lasts " + std::to_string(frame.seconds) + " s (0 to " +
                           std::to_string(static_cast<int>(RecordingLimits::FRAME_SECONDS)) + " s)");
    } else if (rec.frames.empty()) {
        // There is no earlier frame to take a time step from; EncodeFrame avoids this case by
        // writing the step when previousSeconds is null.
        r.Fail(flagsAt, "the first frame has no time step");
    } else {
        frame.seconds = rec.frames.back().seconds;
    }
    const size_t countAt = r.Offset();
    const uint64_t count = r.Varint();
    // Checked before the loop so that a damaged count is reported itself, not as a failure in some
    // later event.
    if (count > RecordingLimits::EVENTS_PER_FRAME)
        r.Fail(countAt, "frame " + std::to_string(number) + " claims " + std::to_string(count) + " events (at most " +
                            std::to_string(RecordingLimits::EVENTS_PER_FRAME) + " in a frame)");
    for (uint64_t i = 0; i < count; ++i) frame.events.push_back(ReadEvent(r));
    rec.frames.push_back(std::move(frame));
}

// Reads blocks until the end block or the last byte. Bytes that stop between two blocks are
// accepted, and rec.end is then not set; a cut inside a block fails in Reader::Need. Expects
// rec.bytes to be filled in already.
void ReadBody(Reader& r, Recording& rec) {
    while (!r.AtEnd()) {
        const size_t start = r.Offset();
        const uint8_t tag = r.U8();
        switch (tag) {
            case FRAME_TAG:
                r.SetContext("frame " + std::to_string(rec.frames.size()) + " (from byte " + std::to_string(start) + ")");
                ReadFrame(r, rec);
                break;
            case CHECKPOINT_TAG: {
                r.SetContext("the checkpoint from byte " + std::to_string(start));
                Checkpoint c = ReadCheckpoint(r);
                // A checkpoint belongs right behind the frames it covers: after 300 frames its
                // number must be 300. A lost or repeated frame block shows up here.
                if (c.frame != rec.frames.size())
                    r.Fail(start, "the checkpoint is for frame " + std::to_string(c.frame) + ", but follows frame " + std::to_string(rec.frames.size()));
                rec.checkpoints.push_back(std::move(c));
                break;
            }
            case END_TAG: {
                r.SetContext("its end block (from byte " + std::to_string(start) + ")");
                const uint64_t frames = r.Varint();
                // The end states the frame count twice, by itself and in its checkpoint, and both
                // must match the frames actually read.
                if (frames != rec.frames.size())
                    r.Fail(start, "the end counts " + std::to_string(frames) + " frames, but the recording has " + std::to_string(rec.frames.size()));
                Checkpoint c = ReadCheckpoint(r);
                if (c.frame != frames) r.Fail(start, "the end's checkpoint is for frame " + std::to_string(c.frame) + ", not " + std::to_string(frames));
                rec.end = std::move(c);
                // The end block must be the last thing in the recording; even a valid block behind
                // it is refused.
                if (!r.AtEnd()) {
                    const size_t extra = rec.bytes - r.Offset();
                    r.Fail(r.Offset(), std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") + " the end");
                }
                return;
            }
            // The tag is shown as a character only when it is printable ASCII, otherwise as '?',
            // with its number beside it.
            default: r.Fail(start, "unknown block '" + std::string(1, tag >= 0x20 && tag < 0x7F ? static_cast<char>(tag) : '?') + "' (byte " + std::to_string(tag) + ")");
        }
    }
}

}  // namespace

// With duplicate keys the first one wins. The pointer leads into options, so it lasts only while
// the header lives and options is unchanged; null means the key is absent, which differs from an
// empty value.
const std::string* RecordingHeader::Option(std::string_view key) const {
    for (const auto& [k, v] : options)
        if (k == key) return &v;
    return nullptr;
}

// Builds the result in a local and moves it out at the end, so on failure out keeps what it held.
// Only ParseFailure becomes an error; other exceptions, such as a failed allocation, pass through.
bool ParseRecording(std::span<const uint8_t> bytes, Recording& out, RecordingError& error) {
    Recording rec;
    rec.bytes = bytes.size();
    Reader r(bytes);
    try {
        ReadHeader(r, rec.header);
        ReadBody(r, rec);
    } catch (const ParseFailure& f) {
        error = RecordingError{f.offset, f.message};
        return false;
    }
    out = std::move(rec);
    return true;
}

bool LoadRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::string bytes;
    int err = 0;
    switch (ReadWholeFile(file, bytes, err)) {
        case ReadResult::Missing: error = file.string() + ": no such file"; return false;
        case ReadResult::Failed: error = file.string() + ": cannot be read (" + std::system_category().message(err) + ")"; return false;
        case ReadResult::Ok: break;
    }
    RecordingError e;
    // The file's bytes may go away on return because the parsed texts are copies.
    if (!ParseRecording(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), out, e)) {
        error = file.string() + ": byte " + std::to_string(e.offset) + ": " + e.message;
        return false;
    }
    return true;
}

// Appends to out without clearing it. ReadHeader refuses a checkpoint interval of 0 and screen
// sides outside 1 to SCREEN_SIDE, and nothing here checks them, so h must already be within those
// limits.
void EncodeHeader(const RecordingHeader& h, std::string& out) {
    out.append(RECORDING_MAGIC, MAGIC_SIZE);
    PutLittle(out, h.version);
    PutLittle(out, h.contentFingerprint);
    PutLittle(out, h.seed);
    PutVarint(out, h.checkpointInterval);
    PutVarint(out, static_cast<uint64_t>(h.screen.width));
    PutVarint(out, static_cast<uint64_t>(h.screen.height));
    PutBool(out, h.screen.fullScreen);
    // The flag keeps no preferences apart from empty ones: the former is a single 0, the latter a
    // 1 followed by a text of length 0.
    PutBool(out, h.preferences.has_value());
    if (h.preferences) PutText(out, *h.preferences);
    PutText(out, h.scene);
    PutNamedValues(out, h.options);
}

// previousSeconds must be the step of the frame encoded just before this one, as ReadFrame repeats
// that one, or null for the first frame. Steps of 0.02, 0.02 and 0.05 give flags 1, 0 and 1, and
// the second frame saves its eight bytes.
void EncodeFrame(const RecordedFrame& frame, const double* previousSeconds, std::string& out) {
    // Compares bits rather than values, so a step is left out only if the reader restores it
    // exactly; 0.0 and -0.0 count as different.
    const bool newSeconds = !previousSeconds || std::bit_cast<uint64_t>(*previousSeconds) != std::bit_cast<uint64_t>(frame.seconds);
    PutU8(out, FRAME_TAG);
    PutU8(out, newSeconds ? FRAME_HAS_SECONDS : 0);
    if (newSeconds) PutF64(out, frame.seconds);
    PutVarint(out, frame.events.size());
    for (const RecordedEvent& e : frame.events) PutEvent(out, e);
}

namespace {
// Shared by checkpoint blocks and the end block, which differ only in what precedes it;
// ReadCheckpoint takes the fields in this order.
void PutCheckpointBody(const Checkpoint& c, std::string& out) {
    PutVarint(out, c.frame);
    PutText(out, c.scene);
    PutBool(out, c.hasPlayer);
    if (c.hasPlayer) {
        PutF32(out, c.player.x);
        PutF32(out, c.player.y);
        PutF32(out, c.player.z);
    }
    PutBool(out, c.quit);
    for (uint32_t word : c.random.s) PutLittle(out, word);
    PutLittle(out, c.preferencesDigest);
    PutLittle(out, c.objectsDigest);
    PutNamedValues(out, c.extras);
    PutBool(out, c.preferences.has_value());
    if (c.preferences) PutText(out, *c.preferences);
}
}  // namespace

// Call it once exactly c.frame frames have been encoded, or ReadBody will refuse the recording.
void EncodeCheckpoint(const Checkpoint& c, std::string& out) {
    PutU8(out, CHECKPOINT_TAG);
    PutCheckpointBody(c, out);
}

// Must come last, with frames equal to both the number of frames encoded and final.frame.
void EncodeEnd(uint64_t frames, const Checkpoint& final, std::string& out) {
    PutU8(out, END_TAG);
    PutVarint(out, frames);
    PutCheckpointBody(final, out);
}

}  // namespace engine
