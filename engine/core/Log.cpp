/*
 * Sends each log line to stderr and to a list of registered sinks. The level shortcuts all go
 * through one write routine, which reads the shared sink list and the stderr switch from a single
 * process-wide state object under its mutex. The calls that change those settings take the same
 * mutex. A capturing sink keeps lines in memory for later queries, and a scoped guard registers
 * such a sink and mutes stderr while it lives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool stderrEnabled = true;
    StderrSink stderrSink;
};
LogState& State() {
    // Built on first use, so code running during static initialisation can already log.
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void CaptureSink::Write(LogLevel level, std::string_view message) {
    entries.push_back({level, std::string(message)});
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        // An empty text is found at position 0 of every message, so the test then depends on the
        // level alone.
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

bool CaptureSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

size_t CaptureSink::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::string CaptureSink::Dump() const {
    std::string out;
    for (const auto& e : entries) {
        out += "[";
        out += LogLevelName(e.level);
        out += "] ";
        out += e.message;
        out += "\n";
    }
    return out;
}

void StderrSink::Write(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Sinks are copied under the lock and called after it is released. The mutex is not recursive,
    // so a sink that logs or changes the sink list from its own Write would otherwise deadlock.
    // The copied shared pointers also keep each sink alive until the loop ends.
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool toStderr;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        toStderr = s.stderrEnabled;
    }
    if (toStderr) s.stderrSink.Write(level, message);
    for (auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Matches by pointer identity and drops every copy, so a sink added twice goes in one call and
    // an unknown one changes nothing.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::Reset(bool withStderr) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
    s.stderrEnabled = withStderr;
}

void Log::SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

ScopedLogCapture::ScopedLogCapture() : sink(std::make_shared<CaptureSink>()) {
    Log::AddSink(sink);
    Log::SetStderrEnabled(false);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink);
    Log::SetStderrEnabled(true);
}

}  // namespace engine
