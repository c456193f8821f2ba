#pragma once
// The engine's log: plain English lines at three levels, fanned out to sinks.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Keeps every line, for tests.
class CaptureSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<LogEntry>& Entries() const { return entries; }
    void Clear() { entries.clear(); }
    bool Contains(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    std::string Dump() const;

private:
    std::vector<LogEntry> entries;
};

class StderrSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Sinks are shared; a removed sink is never written again.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Drops every sink and installs stderr again (unless quiet).
    static void Reset(bool withStderr = true);
    static void SetStderrEnabled(bool enabled);
};

// Installs a capture sink for its lifetime and mutes stderr meanwhile.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& operator*() { return *sink; }
    CaptureSink* operator->() { return sink.get(); }

private:
    std::shared_ptr<CaptureSink> sink;
};

}  // namespace engine
