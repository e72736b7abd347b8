/*
 * Surrounds a run with the recording or replaying of its input and settles its random seed. A
 * recording notes the conditions the run starts under in a header of named options; a replay reads
 * that header back and restores the same conditions before the engine starts. Prepare creates the
 * replayer, and the later calls go by whether it exists, so Prepare has to come first. Both sides
 * use the same GameState probe, so their checkpoints carry the same game values to compare.
 */
#include "app/RunSession.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Preferences.h"
#include "engine/input/Platform.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/tools/ContentFingerprint.h"
#include "game/GameOptions.h"
#include "game/gameplay/QuestManager.h"

namespace app {
namespace {

// These names are part of the recording's format: BeforeStart writes them and the replay looks
// them up by the same text. If one is renamed, existing recordings read as if they lacked that
// option.
constexpr const char* BACKEND = "backend";
constexpr const char* PLATFORM = "platform";
constexpr const char* LANGUAGE = "language";
constexpr const char* DEBUG = "debug";
constexpr const char* TOUCH = "touch";
constexpr const char* TOUCH_EMULATION = "touchEmulation";
constexpr const char* WINDOW_SIZE = "windowSize";  // "follows" the game's requests, or "fixed"

// The replay compares with exactly "true" and takes any other text as off, so the two spellings
// here must stay in step with Prepare.
std::string Flag(bool on) { return on ? "true" : "false"; }

// What the game adds to every checkpoint: the level's cures, the first thing a drift in a fight
// changes. Read without QuestManager::Instance(), which would cache what it finds.
engine::NamedValues GameState() {
    engine::NamedValues values;
    // A scene without a QuestManager adds nothing to its checkpoint. With 3 of 10 cured the value
    // reads "3 of 10".
    if (const auto* quest = engine::World::Get().FindObjectOfType<game::QuestManager>())
        values.emplace_back("cured", std::to_string(quest->Cured()) + " of " + std::to_string(quest->InitialCount()));
    return values;
}

// Makes a directory that did not exist before, so no earlier replay's files can leak into this
// one. The process id keeps replays running side by side apart, and the counter steps past
// leftovers from an earlier process with the same id.
std::filesystem::path FreshReplayDir() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int i = 0;; ++i) {
        std::filesystem::path dir = base / ("ironbloom-replay-" + std::to_string(::getpid()) + "-" + std::to_string(i));
        std::error_code ec;
        // create_directory returns false without an error when the directory is already there, and
        // only then does the loop go on: if number 0 exists, number 1 is tried. A real error
        // throws, as it would likely repeat for every number.
        if (std::filesystem::create_directory(dir, ec)) return dir;
        if (ec) throw std::filesystem::filesystem_error("cannot make a data directory for the replay", dir, ec);
    }
}

}  // namespace

// In the window, two 32-bit draws fill the upper and lower halves of the seed. The cast must come
// before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t DefaultSeed(bool headless) {
    if (headless) return engine::RandomStream::DEFAULT_SEED;
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// _replayData is set only from FreshReplayDir, so what gets deleted is a directory this session
// made itself. The error_code form keeps a failed removal from throwing out of the destructor. The
// session must outlive the engine's use of the directory.
RunSession::~RunSession() {
    if (!_replayData.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_replayData, ec);
    }
}

bool RunSession::Prepare(engine::EngineOptions& options, std::string& error) {
    _contentDir = options.contentDir;
    // Opening the file now makes a path that cannot be written fail before the run starts; the
    // header follows in BeforeStart.
    if (Recording()) return _recorder.Open(_cl.record, error);
    if (!Replaying()) return true;
    if (!engine::LoadRecording(_cl.replay, _recording, error)) return false;
    const engine::RecordingHeader& h = _recording.header;

    uint64_t now = 0;
    std::string why;
    // Neither a changed nor an unreadable fingerprint stops a replay, since it may still play the
    // same; Finish reports a drift if there is one. A recording is stricter and fails without a
    // fingerprint.
    if (!engine::ContentFingerprint(options.contentDir, now, why)) {
        std::fprintf(stderr, "ironbloom: warning: %s; cannot tell whether the content changed since the recording\n", why.c_str());
    } else if (now != h.contentFingerprint) {
        std::fprintf(stderr, "ironbloom: warning: content changed since the recording (fingerprint %s then, %s now); replaying, and reporting where it drifts\n",
                     engine::FingerprintText(h.contentFingerprint).c_str(), engine::FingerprintText(now).c_str());
    }

    // The replay plays on a copy of the preferences the run started with: the same start, and
    // the player's own files stay as they are.
    try {
        _replayData = FreshReplayDir();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // A recording without preferences leaves the new directory empty, so the replay also starts
    // with no preference file.
    if (h.preferences) {
        std::string why2;
        if (!engine::WriteFileAtomically(_replayData / "prefs.txt", *h.preferences, why2)) {
            error = "cannot set up the replay's preferences: " + why2;
            return false;
        }
    }
    options.dataDir = _replayData;
    options.firstScene = h.scene;

    game::GameOptions game;
    if (const std::string* language = h.Option(LANGUAGE)) game.language = *language;
    // An empty language is valid and means none was forced; the saved choice in the copied
    // preferences then decides.
    if (!game.language.empty() && !IsGameLanguage(game.language)) {
        error = _cl.replay + ": the recording's language \"" + game.language + "\" is not one the game has";
        return false;
    }
    // An option the recording lacks comes back as null and counts as off.
    game.debug = h.Option(DEBUG) && *h.Option(DEBUG) == "true";
    game.touch = h.Option(TOUCH) && *h.Option(TOUCH) == "true";
    game::SetGameOptions(game);
    engine::Platform::TouchEmulation() = h.Option(TOUCH_EMULATION) && *h.Option(TOUCH_EMULATION) == "true";
    _replayer = std::make_unique<engine::SessionReplayer>(_recording, !_cl.headless);
    _replayer->SetProbe(GameState);
    return true;
}

bool RunSession::BeforeStart(const uint64_t* defaultSeed, std::string& error) {
    if (_replayer) {
        const engine::RecordingHeader& h = _recording.header;
        if (const std::string* name = h.Option(PLATFORM)) {
            if (auto platform = engine::ParsePlatform(*name)) engine::Platform::OverrideCurrent(*platform);
            else std::fprintf(stderr, "ironbloom: warning: the recording ran as platform \"%s\", which this build does not know\n", name->c_str());
        }
        _replayer->ApplyStartScreen();
        engine::Random::Seed(h.seed);
        return true;
    }
    // --seed wins over defaultSeed. With neither, the generator is left untouched and a
    // recording's header notes DEFAULT_SEED.
    uint64_t seed = engine::RandomStream::DEFAULT_SEED;
    if (_cl.seedGiven || defaultSeed) {
        seed = _cl.seedGiven ? _cl.seed : *defaultSeed;
        engine::Random::Seed(seed);
    }
    if (!Recording()) return true;

    engine::SessionRecorder::Start start;
    if (!engine::ContentFingerprint(_contentDir, start.contentFingerprint, error)) return false;
    start.seed = seed;
    std::string preferences;
    int err = 0;
    // Read before the engine starts, so the recording holds the preferences as the run found them.
    // If the file cannot be read, the field stays unset and the recording goes on.
    if (engine::ReadWholeFile(engine::Preferences::FilePath(), preferences, err) == engine::ReadResult::Ok) start.preferences = std::move(preferences);
    const game::GameOptions& game = game::Options();
    // The values in force are stored, not the command line's text, so a platform or option set by
    // other means is recorded too. The window size "follows" only in a window run without --size.
    start.options = {{BACKEND, _cl.headless ? "headless" : "window"},
                     {PLATFORM, std::string(engine::PlatformName(engine::Platform::Current()))},
                     {LANGUAGE, game.language},
                     {DEBUG, Flag(game.debug)},
                     {TOUCH, Flag(game.touch)},
                     {TOUCH_EMULATION, Flag(engine::Platform::TouchEmulation())},
                     {WINDOW_SIZE, !_cl.headless && !_cl.sizeGiven ? "follows" : "fixed"}};
    _recorder.SetProbe(GameState);
    _recorder.Begin(std::move(start));
    _recordingStarted = true;
    return true;
}

// A recording without this option counts as fixed.
bool RunSession::ReplayWindowFollowsResolution() const {
    const std::string* size = _recording.header.Option(WINDOW_SIZE);
    return size && *size == "follows";
}

void RunSession::Started() {
    if (_replayer) _replayer->Install();
}

int RunSession::Finish() {
    if (_replayer) {
        const engine::ReplayResult result = _replayer->Finish();
        if (result.status == engine::ReplayResult::Status::Drifted) {
            std::fprintf(stderr, "ironbloom: %s\n", result.message.c_str());
            return 1;
        }
        std::printf("%s\n", result.message.c_str());
        return 0;
    }
    if (_recordingStarted) {
        // Cleared first, so a second call returns 0 without finishing the recorder twice. The flag
        // also skips a recording that was opened but never begun.
        _recordingStarted = false;
        std::string error;
        if (!_recorder.Finish(error)) {
            std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
            return 1;
        }
        const engine::Checkpoint& end = _recorder.Final();
        // The temporary position string lives until the end of the whole printf statement, so its
        // c_str() stays valid for the call.
        std::printf("recorded %llu frames to %s: scene \"%s\"%s\n", static_cast<unsigned long long>(_recorder.Frames()), _cl.record.c_str(),
                    end.scene.c_str(), end.hasPlayer ? (", player at " + engine::FormatPosition(end.player)).c_str() : "");
    }
    return 0;
}

}  // namespace app
