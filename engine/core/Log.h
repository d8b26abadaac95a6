#pragma once

#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gb {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

/// Parses "trace", "debug", "info", "warn", "error" or "off"; false when the text is none of them.
bool parseLogLevel(std::string_view text, LogLevel& out);

/// One captured log line, as tests see it.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// The engine log: a console sink, an optional file sink in the data directory, and a capture that tests
/// read. Each Engine owns one, so tests never share log state.
class Log {
public:
    explicit Log(LogLevel consoleLevel = LogLevel::Info);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Lines below a warning wait in the file's buffer at most this long (of the run's clock); warnings and
    /// errors are written out at once, so a killed run still leaves its last words.
    static constexpr double kFlushInterval = 1.0;

    void setConsoleLevel(LogLevel level);
    /// Adds a file sink, emptying the file; returns false (and logs why) when the file cannot be opened or is
    /// not the game's own (a symbolic link, a hard link, anything but a plain file), which is never written.
    bool openFile(const std::filesystem::path& file);
    /// Writes out what waits in the buffers when kFlushInterval has passed since the last time; `now` is the
    /// run's clock in seconds (the engine calls it every frame). A clock that went back flushes too.
    void flushIfDue(double now);
    /// Keeps every line from now on in memory, at all levels.
    void startCapture();
    std::vector<LogLine> captured() const;
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clearCaptured();

    void write(LogLevel level, std::string_view text);
    void trace(std::string_view text) { write(LogLevel::Trace, text); }
    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warn(std::string_view text) { write(LogLevel::Warn, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    template <class... A>
    void infof(fmt::format_string<A...> f, A&&... a) {
        info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void warnf(fmt::format_string<A...> f, A&&... a) {
        warn(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void debugf(fmt::format_string<A...> f, A&&... a) {
        debug(fmt::format(f, std::forward<A>(a)...));
    }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::sinks::sink> console_;
    mutable std::mutex captureMutex_;
    bool capturing_ = false;
    std::vector<LogLine> lines_;
    double lastFlush_ = 0;
};

}  // namespace gb
