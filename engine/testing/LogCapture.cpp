/*
 * Installs a sink in the shared Logger that copies each entry into a list for tests to query, and
 * puts the previous sink back at the end. The mutex guards the list, so other threads may log
 * while a test reads it.
 */
#include "engine/testing/LogCapture.h"

#include <iostream>

namespace Engine {

namespace Testing {

LogCapture::LogCapture(bool echo) : echo_(echo) {
    previous_ = Logger::instance().SetSink([this](const LogEntry& entry) {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(entry);
        }
        // Written outside the lock, so slow output does not hold up readers.
        if (echo_)
            WriteToStderr(entry);
    });
}

LogCapture::~LogCapture() {
    // The sink captures this, so it must leave the Logger before the members are destroyed.
    Logger::instance().SetSink(std::move(previous_));
}

// Returns a copy, which later logging or Clear does not change.
std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<LogEntry> LogCapture::entries(LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<LogEntry> out;
    for (const auto& e : entries_)
        if (e.type == type)
            out.push_back(e);
    return out;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos)
            return true;
    return false;
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.type == type)
            ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Testing

}  // namespace Engine
