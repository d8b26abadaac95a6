#pragma once

#include <string>
#include <vector>

namespace gb {

/// The analytics-events service the game reports to. The local implementation keeps events in memory and in
/// the log; a phone build would forward them to its vendor's service.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void initialize() = 0;
    virtual void startSession() = 0;
    /// A progression start: the arena ("Arena_1" …) and the level ("Lvl_12").
    virtual void progressionStart(const std::string& arena, const std::string& level) = 0;
};

/// Records events locally: nothing leaves the machine.
class LocalAnalytics : public AnalyticsService {
public:
    void initialize() override { initialized = true; }
    void startSession() override { ++sessions; }
    void progressionStart(const std::string& arena, const std::string& level) override {
        events.push_back(arena + "/" + level);
    }
    bool initialized = false;
    int sessions = 0;
    std::vector<std::string> events;
};

}  // namespace gb
