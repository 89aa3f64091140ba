#pragma once
// The in-house analytics client as the game sees it: events with a wire name,
// their own fields and currency entries, and `Telvar::Instance().SendEvent`.
// The client proper (analytics/telvar/TelvarClient.h: player stamping, loggers,
// the batching logger with its disk cache) installs itself in the instance
// slot; until then the instance is a client with no logger, which drops every
// event, as the real one does while none is added.
//
// An event's data (what the loggers send) is built once, when the first logger
// asks for it: "event" = the wire name, the player's "user" map, "currencyIn" and
// "currencyOut" when entries were added, the event's own fields, then the keys
// only known at that moment (AddEventData: session times, the content version).
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace Moorfield::Services::Telvar {

// What building an event's data may read or move besides the event itself.
struct TelvarEventContext {
    // The current Unix time in whole seconds.
    int64_t nowSeconds = 0;
    // The client's session start (-1: no session yet); a session begin moves it.
    int64_t* sessionStartTime = nullptr;
    // The app store's share of a purchase price (0.3 = 30 %).
    float platformRevenueCutPercent = 0;
    // The version of the running content, for the game's own events.
    std::string assetVersion;
};

// Marks events that the batching logger skips; every other logger takes them.
class ITelvarUnsupportedEvent {
public:
    virtual ~ITelvarUnsupportedEvent() = default;
};

// The player-data source stamped on every event as its "user" map; the map must
// hold "id" and "level".
class ITelvarUserData {
public:
    virtual ~ITelvarUserData() = default;
    virtual Engine::Json GetUserStats() = 0;
};

class TelvarEvent {
public:
    static constexpr int32_t CURRENCY_SOURCE_SIZE = 64;
    static constexpr int32_t CURRENCY_SUBSOURCE_SIZE = 64;
    static constexpr int32_t CURRENCY_ITEM_TYPE_SIZE = 64;
    static constexpr int32_t CURRENCY_ITEM_NAME_SIZE = 64;

    explicit TelvarEvent(std::string name) : _name(std::move(name)) {}
    virtual ~TelvarEvent() = default;

    const std::string& name() const { return _name; }
    // The event's own fields, in the order they are written.
    const Engine::Json& fields() const { return _fields; }
    // The currency entries; null until the first one is added.
    const Engine::Json& currencyIn() const { return _currencyIn; }
    const Engine::Json& currencyOut() const { return _currencyOut; }

    // Keys that are only known when the data is built; written after fields().
    virtual void AddEventData(Engine::Json& data, TelvarEventContext& context) const {
        (void)data;
        (void)context;
    }

    // The first `size` UTF-16 units of the text (whole characters only).
    static std::string FormatString(const std::string& text, int32_t size);

    void AddCurrencyIn(const std::string& currencyName, int32_t amount, const std::string& source,
                       const std::string& subsource, const std::string& itemType,
                       const std::string& itemSubType, const std::string& itemName, int32_t numberOfPurchases,
                       int32_t itemsPerPurchase, const std::string& displayName);
    void AddCurrencyOut(const std::string& currencyName, int32_t amount, const std::string& source,
                        const std::string& subsource, const std::string& itemType,
                        const std::string& itemSubType, const std::string& itemName,
                        int32_t numberOfPurchases, int32_t itemsPerPurchase, const std::string& displayName);

protected:
    static Engine::Json CurrencyEntry(const std::string& currencyName, int32_t amount,
                                      const std::string& source, const std::string& subsource,
                                      const std::string& itemType, const std::string& itemSubType,
                                      const std::string& itemName, int32_t numberOfPurchases,
                                      int32_t itemsPerPurchase, const std::string& displayName);
    void AppendCurrencyIn(Engine::Json entry);
    void AppendCurrencyOut(Engine::Json entry);

    Engine::Json _fields = Engine::Json::object();

private:
    std::string _name;
    Engine::Json _currencyIn;
    Engine::Json _currencyOut;
};

// "abTest": the test a player joined and the group they are in, each cut to 64 characters.
class ABTestEvent : public TelvarEvent {
public:
    static constexpr int kMaxLength = 64;
    ABTestEvent(const std::string& testName, const std::string& groupName);
};

// "action" of the client library: a name and a source, with a subsource and
// details only when they are not empty (each cut to 64).
class ActionEvent : public TelvarEvent {
public:
    ActionEvent(const std::string& action, const std::string& source, const std::string& subsource = "",
                const std::string& details = "");
};

// The base of the game's own events: they also carry "assetVersion".
class GameTelvarEvent : public TelvarEvent {
public:
    using TelvarEvent::TelvarEvent;
    void AddEventData(Engine::Json& data, TelvarEventContext& context) const override;
};

// "action": what the player or the game did, and where; the game's most used event.
class GameActionEvent : public GameTelvarEvent {
public:
    static constexpr const char* EVENT_ID = "action";
    GameActionEvent(const std::string& action, const std::string& source, const std::string& subsource = "",
                    const std::string& details = "");
};

// "screenView": a screen or dialog the player now sees (not sent to the service).
class ScreenViewEvent : public TelvarEvent, public ITelvarUnsupportedEvent {
public:
    ScreenViewEvent(const std::string& screen, bool isDialog);
};

// "install": a new install ("new") or a returning one ("reactivate") and where it came from.
class InstallEvent : public TelvarEvent {
public:
    InstallEvent(const std::string& type, const std::string& source, const std::string& subSource);
};

// "sessionBegin": building its data starts the session.
class SessionBeginEvent : public TelvarEvent {
public:
    SessionBeginEvent() : TelvarEvent("sessionBegin") {}
    void AddEventData(Engine::Json& data, TelvarEventContext& context) const override;
};

// "sessionEnd" with why the session ended and its "duration" in seconds.
class SessionEndEvent : public TelvarEvent {
public:
    SessionEndEvent(const std::string& callStack, const std::string& exception, const std::string& reason);
    void AddEventData(Engine::Json& data, TelvarEventContext& context) const override;
};

class Telvar {
public:
    virtual ~Telvar() = default;

    // The installed client, or the process-wide one without loggers.
    static Telvar& Instance();
    // Installs a client (null puts the default back); the player's game actions
    // (player/ports/GameActions.h) are sent to it while it is installed.
    static void SetInstance(Telvar* client);
    // Whether a client other than the default is installed.
    static bool isInstalled();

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
