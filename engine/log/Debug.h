#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// The debug log every part of the game writes to. The default sink prints to stderr.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty function restores the default. Returns the previous sink.
    static LogSink SetSink(LogSink sink);
    // Silences info lines on the default sink (errors still print).
    static void SetQuiet(bool quiet);
};

// Collects every line written while it lives (for tests); restores the previous sink when destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines; }
    int Count(LogLevel level, std::string_view text) const;
    int CountErrors() const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    LogSink previous;
};

} // namespace engine
