#pragma once
// The engine log: one line per message, with a level and, when given, the name of the
// object the message is about. Lines go to stderr by default; tests and the scenario
// runner install a capture to read them back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string context;  // name of the object the message is about, may be empty
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message, std::string_view context = {});

    // Echo to stderr (on by default). Captured lines are kept either way.
    static void SetEcho(bool echo);
    // Minimum level that is echoed to stderr.
    static void SetEchoLevel(LogLevel level);

    static const std::vector<LogLine>& Lines();
    static void ClearLines();
    static std::string Format(const LogLine& line);
};

// Keeps every line written while it lives, and turns the stderr echo off meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;

private:
    size_t _first;
    bool _previousEcho;
};

}  // namespace engine
