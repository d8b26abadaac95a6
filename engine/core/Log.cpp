#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace gb {
namespace {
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
    return spdlog::level::info;
}
}  // namespace

bool parseLogLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warn", LogLevel::Warn},   {"error", LogLevel::Error}, {"off", LogLevel::Off}};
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
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), true);
        sink->set_level(spdlog::level::debug);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger_->sinks().push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        warn(fmt::format("Cannot open the log file {}: {}", file.string(), e.what()));
        return false;
    }
}

void Log::startCapture() {
    std::lock_guard lock(captureMutex_);
    capturing_ = true;
}

std::vector<LogLine> Log::captured() const {
    std::lock_guard lock(captureMutex_);
    return lines_;
}

bool Log::contains(std::string_view text) const {
    return count(text) > 0;
}

std::size_t Log::count(std::string_view text) const {
    std::lock_guard lock(captureMutex_);
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.text == text) ++n;
    return n;
}

void Log::clearCaptured() {
    std::lock_guard lock(captureMutex_);
    lines_.clear();
}

void Log::write(LogLevel level, std::string_view text) {
    {
        std::lock_guard lock(captureMutex_);
        if (capturing_) lines_.push_back({level, std::string(text)});
    }
    logger_->log(toSpd(level), "{}", text);
}

}  // namespace gb
