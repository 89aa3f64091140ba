#pragma once
// The engine's log sink. Every line has a level, its text and, optionally, the
// scene object it concerns. Lines go to stderr by default; a test installs a
// Testing::LogCapture to read what was logged.
//
// Threading: Write may be called from any thread; lines are delivered whole and
// in the order the calls took the sink's lock.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Object.h"

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// The scene object a line concerns: its name, read at the call, and a Ref that
// reads null once the object is gone. Made from a live object (or null), or
// from a Ref (none when the object is gone), so a line never reaches for an
// object that may have been freed.
class LogContext {
public:
    LogContext() = default;
    LogContext(std::nullptr_t) {}
    LogContext(const Object* object) : object_(object) {
        if (object)
            name_ = object->name();
    }
    template <class T>
    LogContext(const Ref<T>& ref) : LogContext(static_cast<const Object*>(ref.Get())) {}

    const std::string& name() const { return name_; }
    const Ref<const Object>& object() const { return object_; }

private:
    std::string name_;
    Ref<const Object> object_;
};

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    // The context object's name at the time of the call (empty without context),
    // and the object while it lives.
    std::string contextName;
    Ref<const Object> context;
    std::thread::id thread;
};

// Holds back the lines this thread writes while it is the innermost hold on
// the thread: Release writes them, in order, where they would have gone (to an
// outer hold, if any); a hold that ends unreleased drops them. For a read that
// may be undone and done again another way, so that its lines come out once.
class LogHold {
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;
    void Release();

private:
    friend class Logger;
    std::vector<LogEntry> held_;
    LogHold* outer_;
    bool holding_ = true;
};

// The logger object game code can reach (the log front exposes it).
class Logger {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static Logger& instance();

    void Write(LogType type, std::string_view message, const LogContext& context = {});

    // Replaces where lines go; an empty sink restores the stderr sink. Returns the
    // sink that was installed before.
    Sink SetSink(Sink sink);

    bool logEnabled = true;

private:
    friend class LogHold;
    Logger();
    void Deliver(LogEntry entry);
    std::mutex mutex_;
    Sink sink_;
};

// The default sink: the line on stderr, with its context name.
void WriteToStderr(const LogEntry& entry);

// Writes a line to the engine log; the free-function short form of Logger::Write.
void Log(LogType type, std::string_view message, const LogContext& context = {});

}  // namespace Engine
