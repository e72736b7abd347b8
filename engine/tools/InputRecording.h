#pragma once
// A recorded session: what `ironbloom --record FILE` writes and `--replay FILE` plays again.
//
// A session is deterministic given its start (content, seed, preferences, options, screen) and,
// per frame, its time step and everything the outside world handed the engine that frame: device
// events, pointer input to the UI, screen changes, the low-memory warning, and what each frame
// saw of its background loads. The recording keeps exactly that, plus a checkpoint every
// `checkpointInterval` frames (scene, player, random state, ...) so a replay that goes elsewhere
// can say where.
//
// The file (little-endian; "varint" is an unsigned LEB128 of at most 10 bytes, "zint" a zig-zag
// varint, "f32"/"f64" IEEE-754 bits, "text" a varint byte count and the bytes):
//
//   header      magic "IBREC\r\n\x1a" (8 bytes: a copy through a text-mode tool shows at once)
//               u16 version, u64 content fingerprint, u64 seed, varint checkpoint interval
//               varint screen width, varint screen height, u8 full screen
//               u8 has preferences, then the preference file as text when it has
//               text start scene, varint option count, then (text key, text value) each
//   blocks      each opens with a tag byte:
//     'F'       one frame: u8 flags (bit 0: a new time step follows as f64; the first frame
//               always has one, later frames reuse the last), varint event count, the events
//     'C'       a checkpoint: the state after the frames so far
//     'E'       the end of a run that finished cleanly: varint frame count, a checkpoint that
//               also carries the preference file; nothing may follow
//
//   an event    a type byte, then
//     0 key             u8 key, u8 down
//     1 mouse move      f32 x, f32 y
//     2 mouse motion    f32 dx, f32 dy
//     3 mouse button    u8 button, u8 down
//     4 wheel           f32 notches
//     5 touch           zint finger, f32 x, f32 y, u8 phase
//     6 pad connected   zint pad, text name, u8 kind, u8 can rumble
//     7 pad removed     zint pad
//     8 pad button      zint pad, u8 button, u8 down
//     9 pad axis        zint pad, u8 axis, f32 value
//    16 UI pointer      u8 kind (move, down, up, leave), zint pointer, u8 button, f32 x, f32 y
//    17 screen          varint width, varint height, u8 full screen
//    18 background load varint load number, f32 progress, u8 flags (bit 0 ready, bit 1 failed)
//    19 low memory
//
//   a checkpoint  varint frames so far, text scene, u8 has player, then f32 x, y, z when it
//                 has, u8 the game asked to quit, 4 x u32 random state, u64 preferences digest,
//                 u64 objects digest,
//                 varint extra count, then (text name, text value) each, u8 has preference
//                 file, then the file as text when it has
//
// A recorder writes whole frames and flushes at each checkpoint, so a run that is killed leaves
// a file that ends between two frames: it replays up to there. A file cut or damaged anywhere
// else is refused with the byte offset of the fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UiSystem.h"

namespace engine {

inline constexpr uint16_t RECORDING_VERSION = 1;
inline constexpr char RECORDING_MAGIC[8] = {'I', 'B', 'R', 'E', 'C', '\r', '\n', '\x1a'};

// Limits a file must keep; each is far above what a real run writes, so passing one means a
// damaged file (and without them a few bytes could claim gigabytes).
struct RecordingLimits {
    static constexpr uint64_t EVENTS_PER_FRAME = 65536;    // a 1000 Hz mouse over a long stall is 250
    static constexpr uint64_t PREFERENCES_BYTES = 1 << 20;  // a player's file is a few hundred bytes
    static constexpr uint64_t TEXT_BYTES = 4096;            // names, scenes, option values
    static constexpr uint64_t NAMED_VALUES = 64;            // options, checkpoint extras
    static constexpr uint64_t CHECKPOINT_INTERVAL = 1000000;
    static constexpr double FRAME_SECONDS = 10.0;           // the window caps a step at 0.25 s
    static constexpr uint64_t SCREEN_SIDE = 65535;
};

struct RecordedScreen {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool operator==(const RecordedScreen&) const = default;
};

struct RecordedLowMemory {
    bool operator==(const RecordedLowMemory&) const = default;
};

using RecordedEvent = std::variant<InputEvent, UiPointerInput, RecordedScreen, LoadSample, RecordedLowMemory>;

struct RecordedFrame {
    double seconds = 1.0 / 60.0;
    std::vector<RecordedEvent> events;
};

using NamedValues = std::vector<std::pair<std::string, std::string>>;

struct Checkpoint {
    uint64_t frame = 0;  // frames run when it was taken
    std::string scene;
    bool hasPlayer = false;
    Vector3 player;  // world position of the object tagged "Player"
    bool quit = false;  // the game has asked to quit
    RandomStream::State random{};
    uint64_t preferencesDigest = 0;
    uint64_t objectsDigest = 0;  // names and positions of every active object
    NamedValues extras;          // what the game adds (StateProbe)
    std::optional<std::string> preferences;  // the end's checkpoint carries the file
};

struct RecordingHeader {
    uint16_t version = RECORDING_VERSION;
    uint64_t contentFingerprint = 0;
    uint64_t seed = 0;
    uint32_t checkpointInterval = 30;
    RecordedScreen screen;
    std::optional<std::string> preferences;  // the preference file the run started with, if any
    std::string scene;                       // the scene the first frame ran in
    NamedValues options;                     // the run's options (language, touch, platform, ...)

    const std::string* Option(std::string_view key) const;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    std::vector<Checkpoint> checkpoints;  // in frame order
    std::optional<Checkpoint> end;        // only in a recording that finished cleanly
    size_t bytes = 0;
};

struct RecordingError {
    size_t offset = 0;
    std::string message;
};

// The file's bytes to a recording. Never reads outside `bytes`, allocates in proportion to them,
// and returns false with the offset of the first fault for anything that is not a recording this
// build reads (the entry point for fuzzing).
bool ParseRecording(std::span<const uint8_t> bytes, Recording& out, RecordingError& error);
// Reads and parses a file; the message is "FILE: byte N: what is wrong".
bool LoadRecording(const std::filesystem::path& file, Recording& out, std::string& error);

// The pieces of a file, appended to `out`. A frame carries its time step only when it differs
// from `previousSeconds` (null for the first frame).
void EncodeHeader(const RecordingHeader& header, std::string& out);
void EncodeFrame(const RecordedFrame& frame, const double* previousSeconds, std::string& out);
void EncodeCheckpoint(const Checkpoint& checkpoint, std::string& out);
void EncodeEnd(uint64_t frames, const Checkpoint& final, std::string& out);

}  // namespace engine
