#pragma once
// The analytics client's sinks. The client hands every event to each logger in
// registration order, as a LoggedEvent: the event and its data, built once on
// the first GetEventData and shared by every logger after (keys one logger adds,
// such as the batching logger's "appId", are seen by the loggers after it).
//
// Loggers are made by the client (TelvarClient::AddLogger) with their default
// constructor; Attach then tells them their client, before the first event.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "engine/Json.h"

namespace Moorfield::Services::Telvar {

class TelvarConfig;

// The loggers' view of the client.
class ILoggerDelegate {
public:
    virtual ~ILoggerDelegate() = default;
    virtual bool deferSendingEvents() const = 0;
    // Runs the configuration's before-send hook on an event map about to go out.
    virtual void BeforeSendEventData(Engine::Json& eventData) = 0;
    // The configuration given to Setup.
    virtual const TelvarConfig& config() const = 0;
};

class LoggedEvent {
public:
    using Builder = std::function<Engine::Json(const TelvarEvent&)>;
    LoggedEvent(const TelvarEvent& event, Builder builder) : _event(event), _builder(std::move(builder)) {}

    const TelvarEvent& event() const { return _event; }
    // The event's data map, built on the first call (a failure to build it
    // reaches the caller, and the next call tries again).
    const std::shared_ptr<Engine::Json>& GetEventData();

private:
    const TelvarEvent& _event;
    Builder _builder;
    std::shared_ptr<Engine::Json> _data;
};

class Logger {
public:
    virtual ~Logger() = default;

    virtual void LogEvent(LoggedEvent& event) = 0;
    virtual void LogBatchEvents(std::vector<LoggedEvent>& events) = 0;

    // Called once by the client right after making the logger.
    virtual void Attach(ILoggerDelegate& client) { _client = &client; }

protected:
    bool deferSendingEvents() const { return _client != nullptr && _client->deferSendingEvents(); }
    // The loggers' internal diagnostics: written nowhere.
    void LogInternal(const std::string& text) const { (void)text; }
    void BeforeSendEventData(Engine::Json& eventData) {
        if (_client != nullptr)
            _client->BeforeSendEventData(eventData);
    }
    ILoggerDelegate* client() const { return _client; }

private:
    ILoggerDelegate* _client = nullptr;
};

// The non-production builds' silent logger.
class DebugLogger : public Logger {
public:
    void LogEvent(LoggedEvent& event) override { (void)event; }
    void LogBatchEvents(std::vector<LoggedEvent>& events) override {
        for (LoggedEvent& event : events)
            LogEvent(event);
    }
};

}  // namespace Moorfield::Services::Telvar
