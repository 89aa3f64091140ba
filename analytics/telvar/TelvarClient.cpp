/*
 * Turns game events into JSON data maps and passes them to the registered loggers. Sending wraps
 * an event with a callback to BuildEventData, so the map is built only when a logger asks for it;
 * with DebugLogger alone nothing is built and the player stats are not read. The map draws on the
 * user data and configuration stored by Setup, and on the client's clock, session start and asset
 * version.
 */
#include "analytics/telvar/TelvarClient.h"

#include <stdexcept>

#include "core/time/TimeUtils.h"

namespace Moorfield::Services::Telvar {

const std::shared_ptr<Engine::Json>& LoggedEvent::GetEventData() {
    if (!_data)
        _data = std::make_shared<Engine::Json>(_builder(_event));
    return _data;
}

TelvarClient::TelvarClient(bool install) {
    if (install)
        Telvar::SetInstance(this);
}

TelvarClient::~TelvarClient() {
    // Loggers keep a bare pointer to this client, so they go first, while the configuration and
    // user data they reach through it still exist.
    _loggers.reset();
    if (&Telvar::Instance() == this)
        Telvar::SetInstance(nullptr);
}

TelvarClient& TelvarClient::Instance() {
    static TelvarClient* client = new TelvarClient(!Telvar::isInstalled());  // lives for the process
    return *client;
}

void TelvarClient::Setup(TelvarConfig config, std::shared_ptr<ITelvarUserData> userData) {
    // Stored before a logger is attached, so that Attach can already read the new values through
    // config().
    _config = std::move(config);
    _userData = std::move(userData);
    _loggers.reset();  // the old loggers go before the new list is made
    _loggers.emplace();
    if (_config->showDebugEvents)
        AddLogger<DebugLogger>();
}

void TelvarClient::Cleanup() {
    _loggers.reset();
    _config.reset();
    _userData.reset();
}

const TelvarConfig& TelvarClient::config() const {
    if (_config)
        return *_config;
    // Built on the first call that finds no configuration, then kept: its credentials and cache
    // path are those of that moment.
    static const TelvarConfig* defaults = new TelvarConfig();
    return *defaults;
}

void TelvarClient::BeforeSendEventData(Engine::Json& eventData) {
    if (_config && _config->onBeforeSendEvent)
        _config->onBeforeSendEvent(eventData);
}

Engine::Json TelvarClient::BuildEventData(const TelvarEvent& event) {
    Engine::Json data = Engine::Json::object();
    data["event"] = event.name();
    Engine::Json stats = _userData ? _userData->GetUserStats() : Engine::Json::object();
    // A stats value that is not an object becomes an empty map, which then fails the check below
    // on "id". A null value counts as missing, while 0 or "" passes.
    if (!stats.is_object())
        stats = Engine::Json::object();
    for (const char* key : {"id", "level"}) {
        const auto found = stats.find(key);
        if (found == stats.end() || found->is_null())
            throw std::runtime_error(std::string("User stats are missing required key: ") + key);
    }
    data["user"] = std::move(stats);
    if (event.currencyIn().is_array())
        data["currencyIn"] = event.currencyIn();
    if (event.currencyOut().is_array())
        data["currencyOut"] = event.currencyOut();
    // Later writes win: the event's fields can replace any key set above, even the whole "user"
    // map, and AddEventData, running last, can replace the fields.
    for (const auto& [key, value] : event.fields().items())
        data[key] = value;
    TelvarEventContext context;
    context.nowSeconds =
        unixSeconds ? unixSeconds() : Moorfield::Core::TimeUtils::GetUnixTimeStampInSeconds();
    context.sessionStartTime = &sessionStartTime;
    context.platformRevenueCutPercent = _config ? _config->platformRevenueCutPercent : 0.0f;
    context.assetVersion = assetVersion ? assetVersion() : std::string();
    event.AddEventData(data, context);
    return data;
}

void TelvarClient::SendEvent(const TelvarEvent& event) {
    if (!canSendEvents())
        return;
    // Holds a reference to the event and lives only for this call; a logger that needs the data
    // later must keep the shared pointer from GetEventData.
    LoggedEvent logged(event, [this](const TelvarEvent& e) { return BuildEventData(e); });
    // By index: a logger may add or remove loggers while it takes the event.
    for (size_t i = 0; _loggers && i < _loggers->size(); ++i)
        (*_loggers)[i]->LogEvent(logged);
}

void TelvarClient::SendBatchEvents(const std::vector<const TelvarEvent*>& events) {
    if (!canSendEvents())
        return;
    std::vector<LoggedEvent> logged;
    logged.reserve(events.size());
    for (const TelvarEvent* event : events)
        if (event != nullptr)
            logged.emplace_back(*event, [this](const TelvarEvent& e) { return BuildEventData(e); });
    for (size_t i = 0; _loggers && i < _loggers->size(); ++i)
        (*_loggers)[i]->LogBatchEvents(logged);
}

}  // namespace Moorfield::Services::Telvar
