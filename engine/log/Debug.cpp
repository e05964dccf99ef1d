/*
 * Sends log messages to one process-wide sink, or to stderr when none is set. Log and LogError
 * both pass through Write. LogCapture installs itself as the sink while it lives and then puts the
 * previous one back, so nested captures must be destroyed in reverse order.
 */
#include "engine/log/Debug.h"

#include <cstdio>

namespace engine {
namespace {
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}
bool quietInfo = false;
} // namespace

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // Quiet mode affects only stderr: a sink still receives Info messages, and errors are still
    // printed.
    if (level == LogLevel::Info && quietInfo) return;
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(message.size()), message.data());
}

LogSink Debug::SetSink(LogSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}
void Debug::SetQuiet(bool quiet) {
    quietInfo = quiet;
}

LogCapture::LogCapture() {
    previous = Debug::SetSink([this](LogLevel level, std::string_view text) {
        // The text is copied because the view may not outlive the call.
        lines.push_back({level, std::string(text)});
    });
}
LogCapture::~LogCapture() {
    Debug::SetSink(std::move(previous));
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int count = 0;
    for (const auto& line : lines)
        if (line.level == level && line.text == text) ++count;
    return count;
}

int LogCapture::CountErrors() const {
    int count = 0;
    for (const auto& line : lines)
        if (line.level == LogLevel::Error) ++count;
    return count;
}

// Matches part of a line at either level, whereas Count needs the whole text and the level to be
// equal.
bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
