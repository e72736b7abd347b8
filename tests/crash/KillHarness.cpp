// kill_harness: proves that a save of the preference file survives the game being killed at any
// moment. A child process saves generation after generation of the player's keys (progress, the
// settings line as the options screen writes it, the language, and enough bulk that every write
// takes a while); the harness kills it with SIGKILL at a random moment, again and again, and after
// every kill checks that:
//
//   - the file reads without a complaint (nothing was moved aside as damaged);
//   - it holds one complete generation, every key of it, and that generation is the last one the
//     child reported saved or the one after it (a save that returned is never lost; the one under
//     way when the kill came is either wholly there or not at all);
//   - nothing piles up beside it (a killed save's temporary file is cleared by the next start);
//   - the next start succeeds: the next child reads it, and every so often (and at the end) the
//     game itself starts on it and leaves it as it was.
//
//   kill_harness run --data-dir DIR [--kills N] [--seed S] [--max-delay-us U]
//                    [--game EXE --content DIR [--game-every K]]
//   kill_harness saver DIR        (the child; run by `run`)
//
// Exit status: 0 when every kill left a good file, 1 on the first one that did not (with the seed
// to replay it), 2 for a bad command line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageHandler.h"
#include "game/settings/GameSettings.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

constexpr const char* GENERATION_KEY = "harness.generation";
constexpr const char* PAYLOAD_KEY = "harness.payload";
// Big enough that writing and flushing it takes long enough for kills to land inside a save.
constexpr size_t PAYLOAD_BYTES = 96 * 1024;
// Keys that come and go with the generation, so the file's length and layout change too.
constexpr int MAX_EXTRA_KEYS = 40;

// ---- what generation g holds ----

// The options a player might have chosen by generation g, stored as the game stores them.
game::GameSettings Settings(int g) {
    game::GameSettings s;
    s.resolution = g % 4;
    s.screenMode = g % 3;
    s.musicVolume = static_cast<float>(g % 11) / 10.0f;
    s.cameraSensitivity = 0.5f + static_cast<float>(g % 7) / 4.0f;
    s.invertY = g % 2 != 0;
    s.enableShadows = g % 5 != 0;
    return s;
}

std::string Language(int g) { return g % 2 != 0 ? "Arabic" : "English"; }

std::string Payload(int g) {
    std::string text(PAYLOAD_BYTES, ' ');
    // Spaces and backslashes are escaped in the file, so its size differs from the text's.
    for (size_t i = 0; i < text.size(); ++i) text[i] = "ab \\cd\xd9\x84"[(i + static_cast<size_t>(g)) % 8];
    return text;
}

int ExtraKeys(int g) { return g % (MAX_EXTRA_KEYS + 1); }

void StoreGeneration(int g) {
    Preferences::SetInt(game::GameManager::LEVEL_PROGRESS_SAVE_TAG, g % 3);
    Preferences::SetString(game::LanguageHandler::LANGUAGE_SAVE_TAG, Language(g));
    Preferences::SetString(game::GameSettings::SETTINGS_SAVE_TAG, Settings(g).Serialize());
    Preferences::SetString(PAYLOAD_KEY, Payload(g));
    for (int i = 0; i < MAX_EXTRA_KEYS; ++i) {
        const std::string key = "harness.extra" + std::to_string(i);
        if (i < ExtraKeys(g)) {
            Preferences::SetFloat(key, static_cast<float>(g) + static_cast<float>(i) / 8.0f);
        } else {
            Preferences::DeleteKey(key);
        }
    }
    Preferences::SetInt(GENERATION_KEY, g);
}

// Empty when the store holds exactly generation g (0: a fresh store without harness keys).
std::string Mismatch(int g) {
    if (g == 0) return Preferences::HasKey(PAYLOAD_KEY) ? "a payload without a generation" : "";
    if (Preferences::GetInt(game::GameManager::LEVEL_PROGRESS_SAVE_TAG, -1) != g % 3) return "LevelProgress";
    if (Preferences::GetString(game::LanguageHandler::LANGUAGE_SAVE_TAG) != Language(g)) return "Language";
    game::GameSettings stored;
    if (!stored.DeSerialize(Preferences::GetString(game::GameSettings::SETTINGS_SAVE_TAG)) ||
        stored.Serialize() != Settings(g).Serialize()) {
        return "Settings";
    }
    if (Preferences::GetString(PAYLOAD_KEY) != Payload(g)) return "the payload";
    for (int i = 0; i < MAX_EXTRA_KEYS; ++i) {
        const std::string key = "harness.extra" + std::to_string(i);
        if (i < ExtraKeys(g)) {
            if (Preferences::GetFloat(key, -1.0f) != static_cast<float>(g) + static_cast<float>(i) / 8.0f) return key;
        } else if (Preferences::HasKey(key)) {
            return key + " (should be gone)";
        }
    }
    return "";
}

struct Reading {
    int generation = 0;
    std::string problem;  // empty when the file was clean and complete
};

// Reads the file as a start of the game would.
Reading ReadStore(const fs::path& dir) {
    engine::SetDataDir(dir);
    Preferences::Reset();
    engine::LogCapture capture;
    Reading r;
    r.generation = Preferences::GetInt(GENERATION_KEY, 0);
    if (!capture.Lines().empty()) {
        r.problem = "reading it logged: " + engine::Log::Format(capture.Lines().front());
    } else if (const std::string mismatch = Mismatch(r.generation); !mismatch.empty()) {
        r.problem = "generation " + std::to_string(r.generation) + " is incomplete: " + mismatch;
    }
    return r;
}

// Reads the file and lets go of the data directory again, so the next process can have it.
Reading CheckStore(const fs::path& dir) {
    const Reading r = ReadStore(dir);
    Preferences::Reset();
    return r;
}

// ---- the child ----

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // One write per line: a pipe write this short is atomic, so a kill never leaves half a line.
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
}

int Saver(const fs::path& dir) {
    const Reading start = ReadStore(dir);  // and keeps the directory, as the game does
    if (!start.problem.empty()) {
        std::fprintf(stderr, "saver: the file did not read back: %s\n", start.problem.c_str());
        return 3;
    }
    Say("ready " + std::to_string(start.generation));
    for (int g = start.generation + 1;; ++g) {
        StoreGeneration(g);
        if (!Preferences::Save()) {
            std::fprintf(stderr, "saver: saving generation %d failed\n", g);
            return 4;
        }
        Say("saved " + std::to_string(g));
    }
}

// ---- the harness ----

struct Options {
    fs::path dataDir;
    int kills = 300;
    unsigned seed = 0;
    bool seedGiven = false;
    long maxDelayUs = 30000;
    std::string game;
    std::string content;
    int gameEvery = 50;
};

struct Child {
    pid_t pid = -1;
    int out = -1;  // the read end of its stdout
};

Child Spawn(const std::string& self, const fs::path& dir) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::execl(self.c_str(), self.c_str(), "saver", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Appends what the child has written; waits up to timeoutMs for the first byte.
bool ReadSome(int fd, std::string& into, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<size_t>(n));
    return true;
}

// The number after the last "saved " line, or `fallback`.
int LastSaved(const std::string& output, int fallback) {
    const size_t at = output.rfind("saved ");
    return at == std::string::npos ? fallback : std::atoi(output.c_str() + at + 6);
}

// What lies in the data directory besides the file: the temporary copies of saves (a kill during
// one leaves it behind, and the next start clears them) and anything else.
struct Leftovers {
    int temporaries = 0;
    std::vector<std::string> others;
};

Leftovers FindLeftovers(const fs::path& dir) {
    Leftovers left;
    const std::string prefix = engine::TemporaryPrefix("prefs.txt");
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "prefs.txt") continue;
        if (name.rfind(prefix, 0) == 0) {
            ++left.temporaries;
        } else {
            left.others.push_back(name);
        }
    }
    return left;
}

// Starts the game on the data directory and lets it play a few frames; its output goes to a log
// beside the data directory.
std::string RunGame(const Options& o) {
    const fs::path log = o.dataDir.parent_path() / "game.log";
    const std::string dir = o.dataDir.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        ::execl(o.game.c_str(), o.game.c_str(), "--headless", "--content", o.content.c_str(), "--data-dir", dir.c_str(), "--frames",
                "10", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return "cannot start the game";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the game failed to start on the file (status " + std::to_string(status) + "; its log: " + log.string() + ")";
    }
    return "";
}

int Run(const Options& o, const std::string& self) {
    std::error_code ec;
    fs::remove_all(o.dataDir, ec);
    fs::create_directories(o.dataDir, ec);
    const unsigned seed = o.seedGiven ? o.seed : std::random_device{}();
    std::mt19937 random(seed);
    std::printf("kill_harness: %d kills, seed %u, data in %s\n", o.kills, seed, o.dataDir.c_str());

    int expected = 0;  // the generation the file held after the last check
    long savesSeen = 0;
    int landedMidSave = 0;
    const auto fail = [&](int kill, const std::string& why) {
        std::fprintf(stderr, "kill_harness: after kill %d: %s\n  replay with --seed %u --kills %d\n", kill, why.c_str(), seed, kill);
        return 1;
    };

    for (int kill = 1; kill <= o.kills; ++kill) {
        Child child = Spawn(self, o.dataDir);
        if (child.pid < 0) return fail(kill, std::string("cannot start the saver: ") + std::strerror(errno));
        std::string output;
        while (output.find('\n') == std::string::npos) {
            if (!ReadSome(child.out, output, 10000)) {
                ::kill(child.pid, SIGKILL);
                int status = 0;
                ::waitpid(child.pid, &status, 0);
                return fail(kill, "the saver did not start (the file it found did not read back?)");
            }
        }
        const int before = std::atoi(output.c_str() + 6);  // "ready N"
        if (before != expected) return fail(kill, "the saver found generation " + std::to_string(before) + ", expected " + std::to_string(expected));

        // Mostly anywhere within a run of saves, sometimes right at its start.
        const long delay = kill % 10 == 0 ? std::uniform_int_distribution<long>(0, 300)(random)
                                          : std::uniform_int_distribution<long>(0, o.maxDelayUs)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        while (ReadSome(child.out, output, 0)) {
        }
        ::close(child.out);
        if (!WIFSIGNALED(status)) return fail(kill, "the saver stopped by itself (status " + std::to_string(status) + ")");

        const int acknowledged = LastSaved(output, before);
        savesSeen += acknowledged - before;
        const Reading r = CheckStore(o.dataDir);
        if (!r.problem.empty()) return fail(kill, r.problem);
        if (r.generation != acknowledged && r.generation != acknowledged + 1) {
            return fail(kill, "the file holds generation " + std::to_string(r.generation) + " but generation " +
                                  std::to_string(acknowledged) + " had been saved");
        }
        if (r.generation == acknowledged + 1) ++landedMidSave;
        // One save was under way at most; the starts in between cleared what earlier kills left.
        const Leftovers left = FindLeftovers(o.dataDir);
        if (!left.others.empty()) return fail(kill, "a file left beside the preferences: " + left.others.front());
        if (left.temporaries > 1) return fail(kill, std::to_string(left.temporaries) + " temporary files piled up beside the preferences");
        expected = r.generation;

        if (!o.game.empty() && (kill % o.gameEvery == 0 || kill == o.kills)) {
            const std::string game = RunGame(o);
            if (!game.empty()) return fail(kill, game);
            const Reading after = CheckStore(o.dataDir);
            if (!after.problem.empty() || after.generation != expected) return fail(kill, "the game's start changed the file: " + after.problem);
            if (FindLeftovers(o.dataDir).temporaries != 0) return fail(kill, "the game's start left the temporary file of a killed save");
        }
    }
    std::printf("kill_harness: %d kills, every file complete; %ld saves in all, %d kills landed after a save's rename "
                "and before it returned, the last generation %d\n",
                o.kills, savesSeen, landedMidSave, expected);
    return 0;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--data-dir") {
            o.dataDir = value;
        } else if (flag == "--kills") {
            o.kills = std::atoi(value.c_str());
        } else if (flag == "--seed") {
            o.seed = static_cast<unsigned>(std::stoul(value));
            o.seedGiven = true;
        } else if (flag == "--max-delay-us") {
            o.maxDelayUs = std::atol(value.c_str());
        } else if (flag == "--game") {
            o.game = value;
        } else if (flag == "--content") {
            o.content = value;
        } else if (flag == "--game-every") {
            o.gameEvery = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return !o.dataDir.empty() && o.kills > 0 && o.maxDelayUs >= 0 && o.gameEvery > 0 && o.game.empty() == o.content.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "saver") == 0) return Saver(argv[2]);
    Options options;
    if (argc < 2 || std::strcmp(argv[1], "run") != 0 || !ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: kill_harness run --data-dir DIR [--kills N] [--seed S] [--max-delay-us U]\n"
                     "                        [--game EXE --content DIR [--game-every K]]\n");
        return 2;
    }
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    return Run(options, ec ? std::string(argv[0]) : self.string());
}
