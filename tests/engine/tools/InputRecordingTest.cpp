/*
 * Checks the binary format of session recordings by writing blocks and parsing them back. A file
 * is a header, then frames with checkpoints between them, then an optional end block. One sample,
 * built by MakeSample, serves the round trip, the cuts at every length and the replaced bytes,
 * while the table of damaged files builds its bytes by hand where the encoder would not write such
 * a fault. Failures are judged by the offset as well as the message, so a change to the layout of
 * a block also moves the offsets expected here.
 */
#include "engine/tools/InputRecording.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace engine;

// A view that owns nothing: the string must live as long as the span is read. A temporary will do
// when the parse is part of the same expression.
std::span<const uint8_t> Span(const std::string& bytes) { return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}; }

// A recording with every kind of event and block, and where each block of its file begins.
struct Sample {
    std::string bytes;
    std::vector<size_t> boundaries;  // offsets at which a complete prefix ends
    size_t headerSize = 0;
    std::vector<size_t> frameStart;
};

// The interval of 2 agrees with MakeSample, which writes a checkpoint after every second frame.
// The seed is a field of its own and not one of the options, so looking up an option of that name
// must find nothing.
RecordingHeader SampleHeader() {
    RecordingHeader h;
    h.contentFingerprint = 0x0123456789ABCDEFull;
    h.seed = 42;
    h.checkpointInterval = 2;
    h.screen = {320, 240, true};
    h.preferences = "ironbloom-prefs 1\ni LevelProgress 2\nend\n";
    h.scene = "Level1";
    h.options = {{"language", "Arabic"}, {"touch", "true"}};
    return h;
}

std::vector<RecordedFrame> SampleFrames() {
    RecordedFrame every;
    // The round-trip test picks out entries 6 and 13 by position, so new kinds belong at the end
    // of this list. The two load samples give both flags each of their values.
    every.events = {
        InputEvent{KeyEvent{Key::W, true}},
        InputEvent{MouseMoveEvent{{10.5f, -3.0f}}},
        InputEvent{MouseMotionEvent{{-2.0f, 4.25f}}},
        InputEvent{MouseButtonEvent{2, true}},
        InputEvent{WheelEvent{-1.5f}},
        InputEvent{TouchEvent{-7, {100.0f, 200.0f}, TouchPhase::Canceled}},
        InputEvent{ConnectEvent{3, "Wireless Controller", JoystickKind::DualSense, true}},
        InputEvent{JoystickButtonEvent{3, GamepadButton::DpadRight, true}},
        InputEvent{JoystickAxisEvent{3, GamepadAxis::RightTrigger, 0.75f}},
        InputEvent{DisconnectEvent{3}},
        UiPointerInput{UiPointerInput::Kind::Down, 12.0f, 34.0f, 1, 2},
        RecordedScreen{1920, 1080, false},
        LoadSample{7, 0.45f, false, false},
        LoadSample{7, 0.9f, true, true},
        RecordedLowMemory{},
    };
    RecordedFrame empty;  // the same time step: stored without it
    RecordedFrame slow;
    // A changed step has to be written; the frame after it has the same 0.25 and can again leave
    // it out.
    slow.seconds = 0.25;
    slow.events = {InputEvent{KeyEvent{Key::W, false}}};
    RecordedFrame stillSlow;
    stillSlow.seconds = 0.25;
    return {every, empty, slow, stillSlow};
}

Checkpoint SampleCheckpoint(uint64_t frame) {
    Checkpoint c;
    c.frame = frame;
    c.scene = "Level1";
    c.hasPlayer = true;
    c.player = {1.5f, 0.0f, -3.25f};
    // True only for the checkpoint after the fourth and last frame, so both values of the flag
    // pass through the encoder.
    c.quit = frame == 4;
    c.random = {{1, 2, 3, 4}};
    c.preferencesDigest = 99;
    c.objectsDigest = 100;
    c.extras = {{"cured", "2 of 3"}};
    return c;
}

// Lays down the header, four frames with a checkpoint after the second and the fourth, and the end
// block if asked for. The length is noted after each block, which gives eight boundaries in the
// full sample.
Sample MakeSample(bool withEnd = true) {
    Sample s;
    EncodeHeader(SampleHeader(), s.bytes);
    s.headerSize = s.bytes.size();
    s.boundaries.push_back(s.bytes.size());
    const std::vector<RecordedFrame> frames = SampleFrames();
    for (size_t i = 0; i < frames.size(); ++i) {
        s.frameStart.push_back(s.bytes.size());
        // A frame is encoded against the step of the one before it. The first has none to lean on,
        // so it gets a null pointer and must carry its own.
        EncodeFrame(frames[i], i > 0 ? &frames[i - 1].seconds : nullptr, s.bytes);
        s.boundaries.push_back(s.bytes.size());
        if ((i + 1) % 2 == 0) {
            EncodeCheckpoint(SampleCheckpoint(i + 1), s.bytes);
            s.boundaries.push_back(s.bytes.size());
        }
    }
    if (withEnd) {
        Checkpoint end = SampleCheckpoint(frames.size());
        // Only the end block's checkpoint carries the preferences text; those along the way leave
        // it unset.
        end.preferences = "ironbloom-prefs 1\ni LevelProgress 3\nend\n";
        EncodeEnd(frames.size(), end, s.bytes);
        s.boundaries.push_back(s.bytes.size());
    }
    return s;
}

// Encodes a parsed recording again, block by block, as the recorder would have written it.
std::string Reencode(const Recording& rec) {
    std::string out;
    EncodeHeader(rec.header, out);
    size_t next = 0;
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        // Checkpoints go back right after the frame whose count they name. One that names any
        // other count is never written and holds up those behind it, so the bytes come out
        // different and the comparison fails.
        EncodeFrame(rec.frames[i], i > 0 ? &rec.frames[i - 1].seconds : nullptr, out);
        while (next < rec.checkpoints.size() && rec.checkpoints[next].frame == i + 1) EncodeCheckpoint(rec.checkpoints[next++], out);
    }
    if (rec.end) EncodeEnd(rec.frames.size(), *rec.end, out);
    return out;
}

TEST(InputRecordingTest, EveryEventAndBlockReadsBackAsWritten) {
    const Sample s = MakeSample();
    Recording rec;
    RecordingError error;
    ASSERT_TRUE(ParseRecording(Span(s.bytes), rec, error)) << "byte " << error.offset << ": " << error.message;
    // Equal bytes show that nothing the encoder writes was lost or changed in parsing, without
    // comparing every type field by field. The checks below then make sure that the parsed values
    // themselves are the expected ones.
    EXPECT_EQ(Reencode(rec), s.bytes);

    EXPECT_EQ(rec.header.seed, 42u);
    EXPECT_EQ(rec.header.screen, (RecordedScreen{320, 240, true}));
    ASSERT_NE(rec.header.Option("language"), nullptr);
    EXPECT_EQ(*rec.header.Option("language"), "Arabic");
    EXPECT_EQ(rec.header.Option("seed"), nullptr);
    ASSERT_EQ(rec.frames.size(), 4u);
    EXPECT_EQ(rec.frames[0].events.size(), SampleFrames()[0].events.size());
    EXPECT_EQ(rec.frames[1].seconds, 1.0 / 60.0) << "a frame without a time step keeps the last one";
    EXPECT_EQ(rec.frames[2].seconds, 0.25);
    EXPECT_EQ(rec.frames[3].seconds, 0.25);
    // A recorded event is a variant that may hold an InputEvent, itself a variant, hence the two
    // steps.
    const auto& connect = std::get<ConnectEvent>(std::get<InputEvent>(rec.frames[0].events[6]));
    EXPECT_EQ(connect.name, "Wireless Controller");
    EXPECT_EQ(connect.kind, JoystickKind::DualSense);
    EXPECT_EQ(std::get<LoadSample>(rec.frames[0].events[13]), (LoadSample{7, 0.9f, true, true}));
    ASSERT_EQ(rec.checkpoints.size(), 2u);
    EXPECT_EQ(rec.checkpoints[1].frame, 4u);
    ASSERT_TRUE(rec.end);
    EXPECT_EQ(rec.end->preferences.value_or(""), "ironbloom-prefs 1\ni LevelProgress 3\nend\n");
}

TEST(InputRecordingTest, EveryPrefixIsEitherCompleteFramesOrACutAtItsLength) {
    // A killed recorder leaves a prefix that ends between blocks: it reads, with the frames
    // that are complete. Anything shorter inside a block is a cut, reported where it is.
    const Sample s = MakeSample();
    // Runs from the empty file to the whole one. Length 0 is not a boundary, because even the
    // header is missing.
    for (size_t length = 0; length <= s.bytes.size(); ++length) {
        Recording rec;
        RecordingError error;
        const bool ok = ParseRecording(Span(s.bytes.substr(0, length)), rec, error);
        const bool boundary = std::find(s.boundaries.begin(), s.boundaries.end(), length) != s.boundaries.end();
        EXPECT_EQ(ok, boundary) << "prefix of " << length << " bytes: " << error.message;
        if (!ok) {
            EXPECT_EQ(error.offset, length);
            EXPECT_NE(error.message.find("the recording ends inside"), std::string::npos) << error.message;
        } else {
            // Without the end block a recording still parses, and the unset end is how a reader
            // tells a run that was cut short.
            EXPECT_EQ(rec.end.has_value(), length == s.bytes.size());
        }
    }
}

TEST(InputRecordingTest, DamagedBytesAreRefusedWithinTheFileNeverRead) {
    // Every byte replaced in turn, by its inverse and by a lone continuation bit: the parser
    // either reads something or names an offset inside the file.
    const Sample s = MakeSample();
    for (size_t i = 0; i < s.bytes.size(); ++i) {
        // The inverse changes every bit of the byte. 0x80 tells a variable-length number to go on
        // while adding nothing to its value, which can push the parser into the bytes that follow.
        for (unsigned char replacement : {static_cast<unsigned char>(~static_cast<unsigned char>(s.bytes[i])), static_cast<unsigned char>(0x80)}) {
            std::string damaged = s.bytes;
            damaged[i] = static_cast<char>(replacement);
            Recording rec;
            RecordingError error;
            if (!ParseRecording(Span(damaged), rec, error)) {
                // No particular outcome is asked for, since a changed letter in a name, for
                // example, still makes a valid recording. An offset equal to the size is allowed,
                // as that is where a cut is reported.
                EXPECT_LE(error.offset, damaged.size()) << "byte " << i;
                EXPECT_FALSE(error.message.empty());
            }
        }
    }
}

// ---- a table of damaged files ----

void Byte(std::string& out, int v) { out.push_back(static_cast<char>(v)); }
// Writes seven bits to a byte, lowest first, with the top bit set on all but the last. 200 becomes
// C8 01, and 5000 becomes 88 27.
void Varint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        Byte(out, static_cast<int>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    Byte(out, static_cast<int>(v));
}
// Writes the bits lowest byte first whatever the machine's own order. Copying the bits also
// carries a NaN through, which the table needs.
void F64(std::string& out, double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) Byte(out, static_cast<int>((bits >> (8 * i)) & 0xFF));
}

std::string Header() {
    std::string out;
    EncodeHeader(SampleHeader(), out);
    return out;
}

// A frame with a time step of 1/60 s and the raw `events` bytes, claiming `count` events.
std::string RawFrame(uint64_t count, const std::string& events, double seconds = 1.0 / 60.0) {
    // Built without the encoder so that count and contents can disagree. The flags byte 1 says
    // that a time step follows, so the count starts at byte 10 of the frame: one for the tag, one
    // for the flags, eight for the step.
    std::string out;
    Byte(out, 'F');
    Byte(out, 1);
    F64(out, seconds);
    Varint(out, count);
    return out + events;
}

struct DamageCase {
    const char* name;
    std::function<std::string(size_t& offset)> make;  // the file, and where its fault is
    const char* fragment;
};

TEST(InputRecordingTest, DamagedFilesSayWhatIsWrongAndWhere) {
    const size_t h = Header().size();
    // A count below 128 takes one byte, so the first event's type is at countAt + 1 and its fields
    // start at countAt + 2. That is why the key is reported at + 2 and the pressed flag after it
    // at + 3.
    const size_t countAt = h + 10;  // tag, flags, f64
    const Sample sample = MakeSample();
    // Each row breaks one thing and leaves what comes before it valid, so the parser gets as far
    // as the fault. A wrong magic is reported at 0 whichever of its bytes is bad; the version is
    // byte 8. Strings that contain zero bytes are given their length, or they would end at the
    // first zero.
    const DamageCase cases[] = {
        {"empty file", [](size_t& at) { at = 0; return std::string(); }, "the recording ends inside its header"},
        {"not a recording", [](size_t& at) { at = 0; return std::string("PK\x03\x04 a zip file, not a recording"); }, "not a session recording"},
        {"bad magic", [](size_t& at) { std::string b = Header(); b[5] = '\n'; at = 0; return b; }, "not a session recording"},
        {"newer version", [](size_t& at) { std::string b = Header(); b[8] = 2; at = 8; return b; }, "newer build (format version 2; this one reads up to 1)"},
        {"version 0", [](size_t& at) { std::string b = Header(); b[8] = 0; at = 8; return b; }, "format version 0"},
        {"cut in the header", [](size_t& at) { at = 20; return Header().substr(0, 20); }, "the recording ends inside its header"},
        {"cut mid-frame",
         [&](size_t& at) {
             // Keeps only the tag of the second frame. Frames are numbered from 0 in messages, and
             // the offset is where the bytes run out, not where the frame began.
             at = sample.frameStart[1] + 1;
             return sample.bytes.substr(0, at);
         },
         "the recording ends inside frame 1 (from byte"},
        {"an absurd event count", [&](size_t& at) { at = countAt; return Header() + RawFrame(4000000000u, ""); }, "frame 0 claims 4000000000 events (at most 65536"},
        {"a number too long",
         [&](size_t& at) {
             // The first ten bytes of the frame stop just before its count, which is replaced by
             // ten bytes that all say more follows, then a last one. Ten groups of seven bits
             // already cover 64, so an eleventh byte is too many. The offset is that of the
             // number's first byte.
             at = countAt;
             return Header() + RawFrame(0, "").substr(0, 10) + std::string(10, '\xff') + '\x01';
         },
         "a number longer than 64 bits"},
        {"an unknown event", [&](size_t& at) { at = countAt + 1; return Header() + RawFrame(1, "\x2a"); }, "unknown event type 42"},
        {"a key out of range", [&](size_t& at) { at = countAt + 2; return Header() + RawFrame(1, std::string("\x00\xc8\x01", 3)); }, "unknown key 200"},
        {"a mouse button out of range", [&](size_t& at) { at = countAt + 2; return Header() + RawFrame(1, std::string("\x03\x07\x01", 3)); }, "unknown mouse button 7"},
        {"a pressed flag that is not 0 or 1", [&](size_t& at) { at = countAt + 3; return Header() + RawFrame(1, std::string("\x00\x01\x05", 3)); }, "must be 0 or 1, not 5"},
        {"a pad name too long",
         [&](size_t& at) {
             // The length sits after the count, the type and one more byte, hence + 3. The 5000
             // characters really are there, so the parser has to object to the limit and not to a
             // cut.
             std::string e = "\x06\x02";
             at = countAt + 3;
             Varint(e, 5000);
             return Header() + RawFrame(1, e + std::string(5000, 'x') + "\x01\x01");
         },
         "5000 bytes is longer than 4096"},
        {"a time step that is not a number", [&](size_t& at) { at = h + 2; return Header() + RawFrame(0, "", std::nan("")); }, "not a finite number"},
        {"a time step of a minute", [&](size_t& at) { at = h + 2; return Header() + RawFrame(0, "", 60.0); }, "frame 0 lasts 60"},
        {"a first frame without its time step", [&](size_t& at) { at = h + 1; return Header() + std::string("F\x00\x00", 3); }, "the first frame has no time step"},
        {"an unknown block", [&](size_t& at) { at = h; return Header() + "Z"; }, "unknown block 'Z'"},
        {"a checkpoint out of place",
         [&](size_t& at) {
             // One frame precedes the checkpoint, so only the number 1 would fit. The fault is
             // placed at the start of the checkpoint block.
             std::string b = Header() + RawFrame(0, "");
             at = b.size();
             EncodeCheckpoint(SampleCheckpoint(7), b);
             return b;
         },
         "the checkpoint is for frame 7, but follows frame 1"},
        {"bytes after the end",
         [&](size_t& at) {
             at = sample.bytes.size();
             return sample.bytes + "F";
         },
         "1 byte follows the end"},
    };
    for (const DamageCase& c : cases) {
        size_t expectedOffset = 0;
        const std::string bytes = c.make(expectedOffset);
        Recording rec;
        RecordingError error;
        // Stops the whole test if a damaged file is accepted, because the error checked next would
        // then mean nothing. Only a part of the message is looked for, so the wording around it is
        // free to change.
        ASSERT_FALSE(ParseRecording(Span(bytes), rec, error)) << c.name;
        EXPECT_EQ(error.offset, expectedOffset) << c.name << ": " << error.message;
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << c.name << ": " << error.message;
    }
}

}  // namespace
