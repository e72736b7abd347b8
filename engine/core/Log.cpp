/*
 * Keeps log lines in one process-wide state and echoes those at or above a set level to stderr.
 * Info, Warning and Error all go through Write. A LogCapture stores no lines itself: it remembers
 * how long the log was and later copies what follows.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    size_t keep = 100000;  // a long run must not grow the kept lines without bound
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

std::string Log::Format(const LogLine& line) {
    std::string out = LevelName(line.level);
    out += ": ";
    if (!line.context.empty()) {
        out += "[";
        out += line.context;
        out += "] ";
    }
    out += line.message;
    return out;
}

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
    LogState& s = State();
    // Held through the echo too, so stderr shows lines in stored order.
    std::lock_guard lock(s.mutex);
    LogLine line{level, std::string(context), std::string(message)};
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s\n", Format(line).c_str());
    }
    if (s.lines.size() >= s.keep) {
        // Dropping half at once keeps the costly shift rare: at 100000 lines the oldest 50000 go,
        // and the push leaves 50001.
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<long>(s.keep / 2));
    }
    s.lines.push_back(std::move(line));
}

void Log::Info(std::string_view message, std::string_view context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, std::string_view context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, std::string_view context) { Write(LogLevel::Error, message, context); }

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().echoLevel = level;
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }

void Log::ClearLines() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

LogCapture::LogCapture() : _first(Log::Lines().size()), _previousEcho(State().echo) { Log::SetEcho(false); }

// Restoring the saved setting keeps the echo off when an inner capture ends inside an outer one.
LogCapture::~LogCapture() { Log::SetEcho(_previousEcho); }

// The buffer is shared per thread: a later call, also through Count or on another capture,
// overwrites the returned view.
const std::vector<LogLine>& LogCapture::Lines() const {
    // Lines written before the capture started stay out of the view.
    static thread_local std::vector<LogLine> view;
    const auto& all = Log::Lines();
    // A start index past the end, as after ClearLines, falls back to 0.
    size_t first = _first <= all.size() ? _first : 0;
    view.assign(all.begin() + static_cast<long>(first), all.end());
    return view;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const LogLine& line : Lines()) {
        // Counts lines, not occurrences; the formatted text lets a fragment such as "error: ["
        // match too.
        if (line.message.find(fragment) != std::string::npos || Log::Format(line).find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
