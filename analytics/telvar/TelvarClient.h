#pragma once
// TelvarClient: the game's analytics client. It owns no transport: it stamps
// every event with the player-data source's "user" map and hands it to each of
// its loggers in registration order (the batching TelvarLogger, the analytics
// SDK's logger, the silent DebugLogger). Making a client installs it as
// Telvar::Instance(); the game's one lives for the process (TelvarClient::Instance).
//
// Before Setup and after Cleanup there is no logger list: events are dropped
// silently and AddLogger / RemoveLogger do nothing. The client catches nothing:
// a failure while building an event's data (the player data without "id" or
// "level") reaches the caller of SendEvent, and later loggers miss that event.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/Logger.h"
#include "analytics/telvar/TelvarConfig.h"

namespace Moorfield::Services::Telvar {

// A player-data source over a function (the game's user record answers through it).
class TelvarUserStats final : public ITelvarUserData {
public:
    explicit TelvarUserStats(std::function<Engine::Json()> stats) : _stats(std::move(stats)) {}
    Engine::Json GetUserStats() override { return _stats ? _stats() : Engine::Json::object(); }

private:
    std::function<Engine::Json()> _stats;
};

class TelvarClient final : public Telvar, public ILoggerDelegate {
public:
    // Installs itself unless told not to.
    explicit TelvarClient(bool install = true);
    ~TelvarClient() override;
    TelvarClient(const TelvarClient&) = delete;
    TelvarClient& operator=(const TelvarClient&) = delete;

    // The game's client, made on first use; installed then unless another
    // client (a test's) is installed already.
    static TelvarClient& Instance();

    void Setup(TelvarConfig config, std::shared_ptr<ITelvarUserData> userData);
    void Cleanup();

    void SendEvent(const TelvarEvent& event) override;
    void SendBatchEvents(const std::vector<const TelvarEvent*>& events);

    // Registers a new T unless a logger that is a T is registered already.
    template <class T>
    T* AddLogger() {
        if (!_loggers)
            return nullptr;
        if (T* existing = FindLogger<T>())
            return existing;
        auto logger = std::make_unique<T>();
        T* raw = logger.get();
        _loggers->push_back(std::move(logger));
        raw->Attach(*this);
        return raw;
    }
    // Removes the first registered logger that is a T.
    template <class T>
    void RemoveLogger() {
        if (!_loggers)
            return;
        for (auto it = _loggers->begin(); it != _loggers->end(); ++it)
            if (dynamic_cast<T*>(it->get()) != nullptr) {
                std::unique_ptr<Logger> removed = std::move(*it);
                _loggers->erase(it);
                return;
            }
    }
    template <class T>
    T* FindLogger() const {
        if (!_loggers)
            return nullptr;
        for (const auto& logger : *_loggers)
            if (T* typed = dynamic_cast<T*>(logger.get()))
                return typed;
        return nullptr;
    }

    bool canSendEvents() const { return _loggers && !_loggers->empty(); }
    bool isSessionStarted() const { return sessionStartTime != -1; }
    bool hasConfig() const { return _config.has_value(); }

    // ILoggerDelegate
    bool deferSendingEvents() const override { return Telvar::deferSendingEvents(); }
    void BeforeSendEventData(Engine::Json& eventData) override;
    // The configuration given to Setup (defaults before it).
    const TelvarConfig& config() const override;

    // The event's data: "event", the player's "user" map, the currency lists,
    // the event's own keys, then the keys known only now.
    Engine::Json BuildEventData(const TelvarEvent& event);

    int64_t sessionStartTime = -1;
    // The version of the running content, for the game's own events; the boot installs it.
    std::function<std::string()> assetVersion;
    // The current Unix time in seconds (the engine's clock unless a test sets it).
    std::function<int64_t()> unixSeconds;

private:
    std::optional<std::vector<std::unique_ptr<Logger>>> _loggers;
    std::shared_ptr<ITelvarUserData> _userData;
    std::optional<TelvarConfig> _config;
};

}  // namespace Moorfield::Services::Telvar
