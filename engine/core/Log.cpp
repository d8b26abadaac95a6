/*
 * Sends log lines to the console on stderr, to a file once openFile has succeeded, and to memory
 * while capture is on. The level helpers all end in write, which records the line under the
 * capture mutex and then hands it to the spdlog logger, where each sink filters by its own level.
 * Quieter lines can wait in a buffer until flushIfDue, called regularly with a running clock,
 * writes them out.
 */
#include "engine/core/Log.h"

#include "engine/core/OwnFile.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <unistd.h>

#include <cstdio>

namespace gb {
namespace {

/// The log file, written through a descriptor opened by openOwnFile (never through a link).
class OwnFileSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    // Takes ownership of the stream: the destructor closes it, and copying is deleted because two
    // copies would close it twice.
    explicit OwnFileSink(std::FILE* file) : file_(file) {}
    ~OwnFileSink() override { std::fclose(file_); }
    OwnFileSink(const OwnFileSink&) = delete;
    OwnFileSink& operator=(const OwnFileSink&) = delete;

protected:
    // The base class uses a null mutex, which does no locking, so calls into this sink must come
    // from one thread at a time.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        std::fwrite(formatted.data(), 1, formatted.size(), file_);
    }
    void flush_() override { std::fflush(file_); }

private:
    std::FILE* file_;
};

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            return spdlog::level::off;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return spdlog::level::info;
}
}  // namespace

bool parseLogLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warn", LogLevel::Warn},   {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    // The match is exact and case-sensitive, so "Info" fails; out keeps its old value on failure.
    for (const auto& [name, level] : kNames) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

Log::Log(LogLevel consoleLevel) {
    // stderr keeps stdout free for the machine-readable lines (--json) that tools parse.
    console_ = std::make_shared<spdlog::sinks::stderr_sink_st>();
    console_->set_level(toSpd(consoleLevel));
    console_->set_pattern("[%L] %v");
    // An unregistered logger: every Engine has its own and nothing lives in spdlog's global registry.
    logger_ = std::make_shared<spdlog::logger>("gearbrawl", console_);
    // The logger passes everything on and leaves filtering to the sinks. Set to info here, it
    // would keep debug lines from the file, whatever the file sink's level.
    logger_->set_level(spdlog::level::trace);
    logger_->flush_on(spdlog::level::warn);
}

Log::~Log() {
    if (logger_) logger_->flush();
}

void Log::setConsoleLevel(LogLevel level) {
    console_->set_level(toSpd(level));
}

bool Log::openFile(const std::filesystem::path& file) {
    std::string whyNot;
    const int fd = openOwnFile(file, true, whyNot);
    std::FILE* stream = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!stream) {
        // A valid descriptor here means fdopen failed and did not take it over, so it is closed by
        // hand. After a success the stream owns it, and fclose closes both.
        if (fd >= 0) {
            whyNot = fmt::format("Cannot write {}", file.string());
            ::close(fd);
        }
        warn(fmt::format("No log file this run: {}", whyNot));
        return false;
    }
    auto sink = std::make_shared<OwnFileSink>(stream);
    // Trace lines stay out of the file; they can still reach the console and the capture.
    sink->set_level(spdlog::level::debug);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger_->sinks().push_back(sink);
    return true;
}

void Log::flushIfDue(double now) {
    // With the last flush at 5.0, a call at 5.4 waits and one at 6.0 flushes. A clock restarted at
    // 2.0 fails the first test and flushes; without that test, -3 < 1 would block flushing until
    // the clock reached 6.0 again.
    if (now >= lastFlush_ && now - lastFlush_ < kFlushInterval) return;
    lastFlush_ = now;
    logger_->flush();
}

void Log::startCapture() {
    std::lock_guard lock(captureMutex_);
    capturing_ = true;
}

std::vector<LogLine> Log::captured() const {
    std::lock_guard lock(captureMutex_);
    // Returns a copy made under the lock, so the caller can read it while new lines arrive.
    return lines_;
}

bool Log::contains(std::string_view text) const {
    return count(text) > 0;
}

std::size_t Log::count(std::string_view text) const {
    std::lock_guard lock(captureMutex_);
    std::size_t n = 0;
    // Compares whole lines, so contains("Loaded") does not find "Loaded scene 1 (intro)".
    for (const auto& line : lines_)
        if (line.text == text) ++n;
    return n;
}

void Log::clearCaptured() {
    std::lock_guard lock(captureMutex_);
    // Capturing itself stays on.
    lines_.clear();
}

void Log::write(LogLevel level, std::string_view text) {
    {
        // The inner block releases the mutex before the sinks do their output. Capture comes
        // before any level filter, so it also keeps lines the console drops.
        std::lock_guard lock(captureMutex_);
        if (capturing_) lines_.push_back({level, std::string(text)});
    }
    // The text goes in as an argument, so braces inside it are not read as format fields.
    logger_->log(toSpd(level), "{}", text);
}

}  // namespace gb
