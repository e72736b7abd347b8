#include "engine/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/AsciiText.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataDir.h"
#include "engine/core/DirectoryLock.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

// File layout, one record per line, every line ending in '\n':
//
//   ironbloom-prefs 1
//   i <key> <int>
//   f <key> <float>
//   s <key> <text>
//   end
//
// Keys and texts are escaped so they never hold a raw space or control byte: \\ \s \n \t \r and
// \xHH for other control bytes and for bytes that are not valid UTF-8; an empty one is written
// as \- . Floats use the shortest form that reads back to the same bits. The closing "end" line
// tells a file that was cut short from a complete one.

namespace engine {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "preferences store ints as 32-bit");

constexpr std::string_view HEADER = "ironbloom-prefs 1";
constexpr std::string_view HEADER_PREFIX = "ironbloom-prefs ";
constexpr std::string_view END_LINE = "end";
constexpr std::string_view EMPTY_TOKEN = "\\-";
constexpr std::string_view LOG_CONTEXT = "Preferences";
constexpr char HEX_DIGITS[] = "0123456789abcdef";

using Value = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

struct Store {
    Entries entries;
    bool loaded = false;
    bool dirty = false;
    // Why a file we could not read or move aside is still in place. Saving would replace it
    // with values the player never had, so Save refuses while this is set, quietly once the
    // log has been told (under keepFileKey).
    std::string keepFileReason;
    std::string keepFileKey;

    // Held while this process may write the data directory. Kept across reloads of the file.
    DirectoryLock lock;
    // Another game holds the lock: this one plays on and never writes, not even once the other
    // has gone, since that one may have saved progress this one never saw.
    bool lockedOut = false;
    // The last problem with saving that the log was told of. A save that fails again for the
    // same reason says nothing: the player hears once that progress cannot be saved.
    std::string toldProblem;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string ErrnoText(int err) { return std::system_category().message(err); }

// Length of the valid UTF-8 sequence that starts at text[i], or 0 when none does.
size_t Utf8Length(std::string_view text, size_t i) {
    const Utf8Step step = DecodeUtf8At(text, i);
    return step.valid ? step.length : 0;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void AppendToken(std::string& out, std::string_view text) {
    if (text.empty()) {
        out += EMPTY_TOKEN;
        return;
    }
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        switch (c) {
            case '\\': escape = "\\\\"; break;
            case ' ': escape = "\\s"; break;
            case '\n': escape = "\\n"; break;
            case '\t': escape = "\\t"; break;
            case '\r': escape = "\\r"; break;
            default: break;
        }
        if (escape != nullptr) {
            out += escape;
            ++i;
            continue;
        }
        const size_t length = IsControl(c) ? 0 : Utf8Length(text, i);
        if (length == 0) {
            out += "\\x";
            out += HEX_DIGITS[c >> 4];
            out += HEX_DIGITS[c & 0xF];
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
}

bool DecodeToken(std::string_view token, std::string& out, std::string& why) {
    out.clear();
    if (token == EMPTY_TOKEN) return true;
    if (token.empty()) {
        why = "empty field";
        return false;
    }
    for (size_t i = 0; i < token.size();) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c == '\\') {
            if (i + 1 >= token.size()) {
                why = "escape cut off at the end of a field";
                return false;
            }
            switch (token[i + 1]) {
                case '\\': out += '\\'; break;
                case 's': out += ' '; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'x': {
                    const int high = i + 2 < token.size() ? HexDigitValue(token[i + 2]) : -1;
                    const int low = i + 3 < token.size() ? HexDigitValue(token[i + 3]) : -1;
                    if (high < 0 || low < 0) {
                        why = "\\x escape without two hex digits";
                        return false;
                    }
                    out += static_cast<char>(high * 16 + low);
                    i += 4;
                    continue;
                }
                default:
                    why = "unknown escape";
                    return false;
            }
            i += 2;
            continue;
        }
        if (IsControl(c)) {
            why = "raw control byte";
            return false;
        }
        const size_t length = Utf8Length(token, i);
        if (length == 0) {
            why = "invalid UTF-8";
            return false;
        }
        out.append(token.substr(i, length));
        i += length;
    }
    return true;
}

template <typename Number>
bool ParseNumber(std::string_view token, Number& value, std::string& why) {
    const char* end = token.data() + token.size();
    auto [stop, ec] = std::from_chars(token.data(), end, value);
    if (ec == std::errc() && stop == end) return true;
    why = ec == std::errc::result_out_of_range ? "number out of range" : "bad number";
    return false;
}

bool ParseEntry(std::string_view line, Entries& out, std::string& why) {
    if (line.empty()) {
        why = "blank line";
        return false;
    }
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        why = "expected '<type> <key> <value>'";
        return false;
    }
    const std::string_view type = line.substr(0, first);
    const std::string_view valueToken = line.substr(second + 1);
    std::string key;
    if (!DecodeToken(line.substr(first + 1, second - first - 1), key, why)) {
        why = "key: " + why;
        return false;
    }
    Value value;
    if (type == "i") {
        int number = 0;
        if (!ParseNumber(valueToken, number, why)) return false;
        value = number;
    } else if (type == "f") {
        float number = 0.0f;
        if (!ParseNumber(valueToken, number, why)) return false;
        value = number;
    } else if (type == "s") {
        std::string text;
        if (!DecodeToken(valueToken, text, why)) {
            why = "value: " + why;
            return false;
        }
        value = std::move(text);
    } else {
        why = "unknown value type";
        return false;
    }
    if (!out.emplace(std::move(key), std::move(value)).second) {
        why = "key appears twice";
        return false;
    }
    return true;
}

struct ParseError {
    size_t line;
    std::string reason;
    std::string text;  // the offending line as read, may be empty
};

std::optional<ParseError> Parse(std::string_view content, Entries& out) {
    size_t lineNumber = 0;
    bool ended = false;
    size_t pos = 0;
    while (pos < content.size()) {
        ++lineNumber;
        const size_t newline = content.find('\n', pos);
        if (newline == std::string_view::npos) {
            return ParseError{lineNumber, "line cut off (file cut short?)", std::string(content.substr(pos))};
        }
        std::string_view line = content.substr(pos, newline - pos);
        pos = newline + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // saved by a Windows editor
        auto fail = [&](std::string reason) { return ParseError{lineNumber, std::move(reason), std::string(line)}; };

        if (lineNumber == 1) {
            if (line == HEADER) continue;
            return fail(line.starts_with(HEADER_PREFIX) ? "unsupported format version" : "not a preferences header");
        }
        if (ended) return fail("text after the end line");
        if (line == END_LINE) {
            ended = true;
            continue;
        }
        std::string why;
        if (!ParseEntry(line, out, why)) return fail(std::move(why));
    }
    if (lineNumber == 0) return ParseError{1, "file is empty", {}};
    if (!ended) return ParseError{lineNumber + 1, "end line missing (file cut short?)", {}};
    return std::nullopt;
}

// The bad line as it can be shown in a log line: printable ASCII, the rest as \xHH, kept short.
std::string Excerpt(std::string_view text) {
    constexpr size_t MAX_BYTES = 60;
    std::string out;
    for (const char ch : text.substr(0, MAX_BYTES)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += HEX_DIGITS[c >> 4];
            out += HEX_DIGITS[c & 0xF];
        }
    }
    if (text.size() > MAX_BYTES) out += "...";
    return out;
}

std::string Serialize(const Entries& entries) {
    std::string out;
    out += HEADER;
    out += '\n';
    for (const auto& [key, value] : entries) {
        char number[64];
        if (const int* i = std::get_if<int>(&value)) {
            out += "i ";
            AppendToken(out, key);
            out += ' ';
            out.append(number, std::to_chars(number, number + sizeof number, *i).ptr);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += "f ";
            AppendToken(out, key);
            out += ' ';
            out.append(number, std::to_chars(number, number + sizeof number, *f).ptr);
        } else {
            out += "s ";
            AppendToken(out, key);
            out += ' ';
            AppendToken(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    out += END_LINE;
    out += '\n';
    return out;
}

// A name next to the file that no earlier damaged copy uses.
std::filesystem::path DamagedPath(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Logs a problem with saving unless the log was told of this one last. `key` names the problem
// (the same key is the same problem, whatever the wording).
void Tell(Store& store, LogLevel level, const std::string& key, const std::string& message) {
    if (store.toldProblem == key) return;
    store.toldProblem = key;
    Log::Write(level, message, LOG_CONTEXT);
}

std::string CannotSave(const std::filesystem::path& dir, const std::string& why) {
    return "Progress and settings cannot be saved in " + dir.string() + ": " + why + "; the game plays on without saving";
}

// The same problem whether the start found it or a save met it: said once.
std::string CannotCreateKey(const std::filesystem::path& dir) { return "cannot create " + dir.string(); }

// Whether this process may write into `dir`, now. Read-only and unreadable folders say so once.
bool Writable(Store& store, const std::filesystem::path& dir) {
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
    const int err = errno;
    Tell(store, LogLevel::Warning, "read-only " + dir.string(), CannotSave(dir, "the folder is read-only (" + ErrnoText(err) + ")"));
    return false;
}

// Crashed saves of an earlier run leave their temporary files (older versions all used one
// name, prefs.txt.tmp); with the lock held nobody else is writing one, so they can go.
void RemoveLeftoverTemporaries(const std::filesystem::path& dir) {
    const std::string file = Preferences::FilePath().filename().string();
    const std::string prefix = TemporaryPrefix(file);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind(prefix, 0) == 0 || name == file + ".tmp") && entry.is_regular_file(ec)) std::filesystem::remove(entry.path(), ec);
    }
}

// Takes the data directory for this process if it is there and free. False when this process
// must not write it (another game holds it, or it cannot be read or written); true also when
// it is not there yet, for the save that creates it to claim it then.
bool ClaimDataDir(Store& store, const std::filesystem::path& dir) {
    if (store.lockedOut) return false;
    if (!store.lock.Holds(dir)) {
        std::string why;
        switch (store.lock.Acquire(dir, why)) {
            case DirectoryLock::Result::Held: RemoveLeftoverTemporaries(dir); break;
            case DirectoryLock::Result::NoDirectory:
                // Not there yet: the first save makes it, unless what is above it cannot take a folder.
                if (!CanWriteDataDir(dir, why)) {
                    Tell(store, LogLevel::Warning, CannotCreateKey(dir), CannotSave(dir, why));
                    return false;
                }
                return true;
            case DirectoryLock::Result::HeldElsewhere:
                store.lockedOut = true;
                Tell(store, LogLevel::Warning, "locked " + dir.string(), CannotSave(dir, "another Ironbloom is using that folder"));
                return false;
            case DirectoryLock::Result::Unreadable:
                Tell(store, LogLevel::Warning, "unreadable " + dir.string(), CannotSave(dir, "the folder cannot be read (" + why + ")"));
                return false;
            case DirectoryLock::Result::Unsupported:
                // Saving stays atomic; only a second game on the same folder goes unnoticed.
                Tell(store, LogLevel::Info, "no lock " + dir.string(),
                     "Cannot lock " + dir.string() + " (" + why + "); saving without a guard against a second game there");
                break;
        }
    }
    return Writable(store, dir);
}

void LoadInto(Store& store) {
    store.entries.clear();
    store.loaded = true;
    store.dirty = false;
    store.keepFileReason.clear();
    store.keepFileKey.clear();

    const std::filesystem::path file = Preferences::FilePath();
    // Taken as the store first loads, so of two games started on one folder the first keeps it.
    // The file is read either way: a second game plays with the progress saved so far.
    const bool folderUsable = ClaimDataDir(store, file.parent_path());
    std::string content;
    int err = 0;
    switch (ReadWholeFile(file, content, err)) {
        case ReadResult::Missing: return;
        case ReadResult::Failed:
            store.keepFileReason = "it could not be read (" + ErrnoText(err) + ")";
            // A folder that cannot be read was reported as the claim found it: that is the one message.
            store.keepFileKey = folderUsable ? "keep " + store.keepFileReason : store.toldProblem;
            Tell(store, LogLevel::Warning, store.keepFileKey,
                 "Could not read preferences file " + file.string() + ": " + ErrnoText(err) +
                     "; using defaults, leaving the file as it is and saving nothing over it");
            return;
        case ReadResult::Ok: break;
    }

    Entries parsed;
    const std::optional<ParseError> error = Parse(content, parsed);
    if (!error) {
        store.entries = std::move(parsed);
        return;
    }

    // Keep nothing from a damaged file: half a set of settings is harder to reason about than
    // defaults, and the whole file is kept aside for whoever wants to look at it.
    std::string message = "Preferences file " + file.string() + " is damaged at line " + std::to_string(error->line);
    if (!error->text.empty()) message += " \"" + Excerpt(error->text) + "\"";
    message += ": " + error->reason + "; ";
    if (!folderUsable) {
        // Not this process's folder to change: the game that has it deals with the file.
        store.keepFileReason = "it is damaged";
        store.keepFileKey = store.toldProblem;
        Log::Warning(message + "using defaults and leaving it as it is", LOG_CONTEXT);
        return;
    }
    const std::filesystem::path aside = DamagedPath(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        store.keepFileReason = "it is damaged and could not be moved aside (" + ec.message() + ")";
        message += "could not move it aside (" + ec.message() + "), using defaults, leaving it as it is and saving nothing over it";
        store.keepFileKey = store.toldProblem = "keep " + store.keepFileReason;
    } else {
        message += "moved it to " + aside.string() + " and started from defaults";
    }
    Log::Warning(message, LOG_CONTEXT);
}

Store& LoadedStore() {
    Store& store = TheStore();
    if (!store.loaded) LoadInto(store);
    return store;
}

bool SaveStore(Store& store) {
    if (!store.dirty) return true;
    const std::filesystem::path file = Preferences::FilePath();
    auto fail = [&](const std::string& key, const std::string& what) {
        Tell(store, LogLevel::Error, key,
             "Could not save preferences to " + file.string() + ": " + what + "; the values are kept in memory");
        return false;
    };
    if (!store.keepFileReason.empty()) return fail(store.keepFileKey, "the file there is kept because " + store.keepFileReason);
    if (store.lockedOut) return false;  // said when the lock was found taken

    const std::filesystem::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return fail(CannotCreateKey(dir), "cannot create directory " + dir.string() + " (" + ec.message() + ")");
    }
    if (!ClaimDataDir(store, dir.empty() ? std::filesystem::path(".") : dir)) return false;

    std::string error;
    if (!WriteFileAtomically(file, Serialize(store.entries), error)) return fail(error, error);
    store.dirty = false;
    store.toldProblem.clear();
    return true;
}

template <typename T>
const T* Find(std::string_view key) {
    const Entries& entries = LoadedStore().entries;
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value value) {
    Store& store = LoadedStore();
    const auto it = store.entries.find(key);
    if (it == store.entries.end()) {
        store.entries.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    store.dirty = true;
}

}  // namespace

bool Preferences::HasKey(std::string_view key) {
    const Entries& entries = LoadedStore().entries;
    return entries.find(key) != entries.end();
}

int Preferences::GetInt(std::string_view key, int def) {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : def;
}

float Preferences::GetFloat(std::string_view key, float def) {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : def;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(def);
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Preferences::DeleteKey(std::string_view key) {
    Store& store = LoadedStore();
    const auto it = store.entries.find(key);
    if (it == store.entries.end()) return;
    store.entries.erase(it);
    store.dirty = true;
}

void Preferences::DeleteAll() {
    Store& store = LoadedStore();
    if (store.entries.empty()) return;
    store.entries.clear();
    store.dirty = true;
}

bool Preferences::Save() { return SaveStore(LoadedStore()); }

void Preferences::Load() { LoadInto(TheStore()); }

void Preferences::Reset() { TheStore() = Store{}; }

std::string Preferences::Text() { return Serialize(LoadedStore().entries); }

std::filesystem::path Preferences::FilePath() { return DataDir() / "prefs.txt"; }

}  // namespace engine
