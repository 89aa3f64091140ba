#pragma once
// The in-house analytics client as earlier subsystems see it: events with a
// name and a table of fields, and `Telvar::Instance().SendEvent`. The client
// proper (player stamping, loggers, batching) comes with the analytics
// subsystem and installs itself; until then the instance is a client with no
// logger, which drops every event, as the real one does while none is added.
//
// Threading: main thread only.

#include <string>

#include "engine/Json.h"

namespace Moorfield::Services::Telvar {

class TelvarEvent {
public:
    explicit TelvarEvent(std::string name) : _name(std::move(name)) {}
    virtual ~TelvarEvent() = default;

    const std::string& name() const { return _name; }
    // The event's own fields, in the order they are written.
    const Engine::Json& fields() const { return _fields; }

protected:
    Engine::Json _fields = Engine::Json::object();

private:
    std::string _name;
};

// "abTest": the test a player joined and the group they are in, each cut to 64 characters.
class ABTestEvent : public TelvarEvent {
public:
    static constexpr int kMaxLength = 64;
    ABTestEvent(const std::string& testName, const std::string& groupName);
};

// "gameAction": what the player or the game did, and where.
class GameActionEvent : public TelvarEvent {
public:
    GameActionEvent(const std::string& action, const std::string& source);
};

// "screenView": a screen or dialog the player now sees.
class ScreenViewEvent : public TelvarEvent {
public:
    ScreenViewEvent(const std::string& screen, bool isDialog);
};

// "install": a new install and where it came from.
class InstallEvent : public TelvarEvent {
public:
    InstallEvent(const std::string& type, const std::string& source, const std::string& subSource);
};

// "sessionBegin" and "sessionEnd" (with why the session ended).
class SessionBeginEvent : public TelvarEvent {
public:
    SessionBeginEvent() : TelvarEvent("sessionBegin") {}
};
class SessionEndEvent : public TelvarEvent {
public:
    SessionEndEvent(const std::string& callStack, const std::string& exception, const std::string& reason);
};

class Telvar {
public:
    virtual ~Telvar() = default;

    // The installed client, or the process-wide one without loggers.
    static Telvar& Instance();
    // Installs a client (null puts the default back).
    static void SetInstance(Telvar* client);

    virtual void SendEvent(const TelvarEvent& event) { (void)event; }
    virtual void SetUserProperty(const std::string& key, const std::string& value) {
        (void)key;
        (void)value;
    }
    // While set the client holds its events back (no account id yet).
    virtual void SetDeferSendingEvents(bool defer) { _deferSendingEvents = defer; }
    bool deferSendingEvents() const { return _deferSendingEvents; }

private:
    bool _deferSendingEvents = false;
};

}  // namespace Moorfield::Services::Telvar
