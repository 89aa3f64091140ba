#pragma once
// Engine::Testing::LogCapture: what tests read of the engine log.
//
// Threading: lines may arrive from any thread; read them from the test's thread.

#include <mutex>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace Engine {
namespace Testing {

// Records every line while it lives (and, unless told otherwise, keeps them off
// stderr). Nested captures stack: the innermost one receives the lines.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    std::vector<LogEntry> entries(LogType type) const;
    // Whether any line of that type contains the text.
    bool Contains(LogType type, std::string_view text) const;
    size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    Logger::Sink previous_;
    bool echo_;
};

}  // namespace Testing
}  // namespace Engine
