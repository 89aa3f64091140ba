/*
 * Routes each log line from the call to its sink. Write fills a LogEntry on the calling thread,
 * and Deliver either parks it in that thread's innermost LogHold or passes it to the sink under
 * the mutex. Holds form a stack per thread, linked through outer_, so they must be released or
 * destroyed innermost first.
 */
#include "engine/Log.h"

#include <cstdio>

#include "engine/Object.h"

namespace Engine {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Log";
}

void WriteToStderr(const LogEntry& entry) {
    if (entry.contextName.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(entry.type), entry.message.c_str());
    } else {
        std::fprintf(stderr, "[%s] %s (%s)\n", LogTypeName(entry.type), entry.message.c_str(),
                     entry.contextName.c_str());
    }
}

namespace {
thread_local LogHold* innermostHold = nullptr;
}  // namespace

LogHold::LogHold() : outer_(innermostHold) {
    innermostHold = this;
}

LogHold::~LogHold() {
    if (holding_)
        innermostHold = outer_;
}

void LogHold::Release() {
    if (!holding_)
        return;
    holding_ = false;
    // Unhooked before delivery, or Deliver would park the lines in this same hold again.
    innermostHold = outer_;
    std::vector<LogEntry> held = std::move(held_);
    for (LogEntry& entry : held)
        Logger::instance().Deliver(std::move(entry));
}

Logger::Logger() : sink_(WriteToStderr) {}

Logger& Logger::instance() {
    static Logger logger;
    return logger;
}

void Logger::Write(LogType type, std::string_view message, const LogContext& context) {
    if (!logEnabled)
        return;
    LogEntry entry;
    entry.type = type;
    entry.message = std::string(message);
    entry.context = context.object();
    entry.contextName = context.name();
    entry.thread = std::this_thread::get_id();
    Deliver(std::move(entry));
}

void Logger::Deliver(LogEntry entry) {
    if (innermostHold != nullptr) {
        innermostHold->held_.push_back(std::move(entry));
        return;
    }
    // The lock is taken per line, so other threads' lines may fall between those of a released
    // hold. The sink runs under it and must not log or call SetSink, as std::mutex is not
    // recursive.
    std::lock_guard lock(mutex_);
    sink_(entry);
}

Logger::Sink Logger::SetSink(Sink sink) {
    std::lock_guard lock(mutex_);
    Sink previous = std::move(sink_);
    sink_ = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

void Log(LogType type, std::string_view message, const LogContext& context) {
    Logger::instance().Write(type, message, context);
}

}  // namespace Engine
