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
#include "engine/core/DataDir.h"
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
    // with values the player never had, so Save refuses while this is set.
    std::string keepFileReason;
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

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& out, int& err) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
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

void LoadInto(Store& store) {
    store.entries.clear();
    store.loaded = true;
    store.dirty = false;
    store.keepFileReason.clear();

    const std::filesystem::path file = Preferences::FilePath();
    std::string content;
    int err = 0;
    switch (ReadWholeFile(file, content, err)) {
        case ReadResult::Missing: return;
        case ReadResult::Failed:
            store.keepFileReason = "it could not be read (" + ErrnoText(err) + ")";
            Log::Error("Could not read preferences file " + file.string() + ": " + ErrnoText(err) +
                           "; using defaults and leaving the file as it is",
                       LOG_CONTEXT);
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
    const std::filesystem::path aside = DamagedPath(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        store.keepFileReason = "it is damaged and could not be moved aside (" + ec.message() + ")";
        message += "could not move it aside (" + ec.message() + "), using defaults and leaving it as it is";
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

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SaveStore(Store& store) {
    if (!store.dirty) return true;
    const std::filesystem::path file = Preferences::FilePath();
    auto fail = [&](const std::string& what) {
        Log::Error("Could not save preferences to " + file.string() + ": " + what + "; the values are kept in memory",
                   LOG_CONTEXT);
        return false;
    };
    if (!store.keepFileReason.empty()) return fail("the file there is kept because " + store.keepFileReason);

    const std::filesystem::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return fail("cannot create directory " + dir.string() + " (" + ec.message() + ")");
    }

    // Write a full copy beside the file and rename it over: rename replaces atomically, so a
    // crash leaves the old file or the new one, never a mix.
    std::filesystem::path temp = file;
    temp += ".tmp";
    const std::string data = Serialize(store.entries);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string() + " (" + ErrnoText(errno) + ")");
    auto failAndRemove = [&](const std::string& step, int err) {
        ::unlink(temp.c_str());
        return fail(step + " " + temp.string() + " failed (" + ErrnoText(err) + ")");
    };
    if (!WriteAll(fd, data)) {
        const int err = errno;
        ::close(fd);
        return failAndRemove("writing", err);
    }
    // Without the flush the rename can reach the disk before the data does.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return failAndRemove("flushing", err);
    }
    if (::close(fd) != 0) return failAndRemove("closing", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return failAndRemove("renaming", errno);

    // Make the rename itself durable. Some file systems refuse fsync on a directory; the new
    // file is in place either way, so that is not a failure.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    store.dirty = false;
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

std::filesystem::path Preferences::FilePath() { return DataDir() / "prefs.txt"; }

}  // namespace engine
