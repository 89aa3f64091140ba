/*
 * Builds analytics events as JSON objects and routes them to whichever client is installed. A
 * constructor fills _fields at once and cuts much of the text with FormatString, while currency
 * entries gather in two arrays of their own. AddEventData runs later, when the data is built, and
 * takes what it needs from the context. The session events are linked through the context's start
 * time: a session begin writes it and a session end reads it, so the begin event's data has to be
 * built first. Senders go through Instance, which falls back to a client that does nothing while
 * no other is installed.
 */
#include "analytics/ports/Telvar.h"

#include <algorithm>
#include <cctype>

#include "core/text/StringExtensions.h"
#include "player/ports/GameActions.h"

namespace Moorfield::Services::Telvar {

namespace {
// Not owned: SetInstance only stores the pointer and never deletes the client it replaces. A
// client must therefore stay alive until another one, or null, takes its place here.
Telvar* installed = nullptr;

// Leaves the key out altogether when the value is empty, so a reader of the event sees either a
// real text or no key, never an empty string.
void PutIfNotEmpty(Engine::Json& fields, const char* key, const std::string& value) {
    if (!value.empty())
        fields[key] = TelvarEvent::FormatString(value, 64);
}
}  // namespace

std::string TelvarEvent::FormatString(const std::string& text, int32_t size) {
    return Moorfield::Core::StringExtensions::Truncate(text, size, false);
}

// Shared by both currency directions, so incoming and outgoing entries have the same shape. The
// name, the item subtype and the display name go in uncut; the other texts are shortened to their
// size constants.
Engine::Json TelvarEvent::CurrencyEntry(const std::string& currencyName, int32_t amount,
                                        const std::string& source, const std::string& subsource,
                                        const std::string& itemType, const std::string& itemSubType,
                                        const std::string& itemName, int32_t numberOfPurchases,
                                        int32_t itemsPerPurchase, const std::string& displayName) {
    Engine::Json entry = Engine::Json::object();
    entry["currencyName"] = currencyName;
    entry["amount"] = amount;
    entry["source"] = FormatString(source, CURRENCY_SOURCE_SIZE);
    entry["subsource"] = FormatString(subsource, CURRENCY_SUBSOURCE_SIZE);
    entry["itemType"] = FormatString(itemType, CURRENCY_ITEM_TYPE_SIZE);
    entry["itemSubType"] = itemSubType;
    entry["itemName"] = FormatString(itemName, CURRENCY_ITEM_NAME_SIZE);
    // The wire names differ from the parameter names: two purchases of five items each give
    // itemAmount 2 and itemCount 5, not a total of 10.
    entry["itemAmount"] = numberOfPurchases;
    entry["itemCount"] = itemsPerPurchase;
    entry["itemDisplayName"] = displayName;
    return entry;
}

void TelvarEvent::AppendCurrencyIn(Engine::Json entry) {
    // The member starts as null and becomes an array with the first entry, which lets the data
    // builder tell an event without currency from one that has some.
    if (!_currencyIn.is_array())
        _currencyIn = Engine::Json::array();
    _currencyIn.push_back(std::move(entry));
}

void TelvarEvent::AppendCurrencyOut(Engine::Json entry) {
    if (!_currencyOut.is_array())
        _currencyOut = Engine::Json::array();
    _currencyOut.push_back(std::move(entry));
}

void TelvarEvent::AddCurrencyIn(const std::string& currencyName, int32_t amount, const std::string& source,
                                const std::string& subsource, const std::string& itemType,
                                const std::string& itemSubType, const std::string& itemName,
                                int32_t numberOfPurchases, int32_t itemsPerPurchase,
                                const std::string& displayName) {
    AppendCurrencyIn(CurrencyEntry(currencyName, amount, source, subsource, itemType, itemSubType, itemName,
                                   numberOfPurchases, itemsPerPurchase, displayName));
}

void TelvarEvent::AddCurrencyOut(const std::string& currencyName, int32_t amount, const std::string& source,
                                 const std::string& subsource, const std::string& itemType,
                                 const std::string& itemSubType, const std::string& itemName,
                                 int32_t numberOfPurchases, int32_t itemsPerPurchase,
                                 const std::string& displayName) {
    // The amount is passed on with its sign unchanged; the direction shows only in which array
    // holds the entry.
    AppendCurrencyOut(CurrencyEntry(currencyName, amount, source, subsource, itemType, itemSubType, itemName,
                                    numberOfPurchases, itemsPerPurchase, displayName));
}

ABTestEvent::ABTestEvent(const std::string& testName, const std::string& groupName) : TelvarEvent("abTest") {
    _fields["testName"] = FormatString(testName, kMaxLength);
    _fields["groupName"] = FormatString(groupName, kMaxLength);
}

ActionEvent::ActionEvent(const std::string& action, const std::string& source, const std::string& subsource,
                         const std::string& details)
    : TelvarEvent("action") {
    _fields["name"] = FormatString(action, 64);
    _fields["source"] = FormatString(source, 64);
    PutIfNotEmpty(_fields, "subsource", subsource);
    PutIfNotEmpty(_fields, "details", details);
}

// The version comes from the context rather than the constructor, so it is the one in force when
// the data is built. A derived event that overrides this must call it too, or it loses the key.
void GameTelvarEvent::AddEventData(Engine::Json& data, TelvarEventContext& context) const {
    data["assetVersion"] = context.assetVersion;
}

GameActionEvent::GameActionEvent(const std::string& action, const std::string& source,
                                 const std::string& subsource, const std::string& details)
    : GameTelvarEvent(EVENT_ID) {
    _fields["name"] = FormatString(action, 64);
    _fields["source"] = FormatString(source, 64);
    PutIfNotEmpty(_fields, "subsource", subsource);
    PutIfNotEmpty(_fields, "details", details);
}

ScreenViewEvent::ScreenViewEvent(const std::string& screen, bool isDialog) : TelvarEvent("screenView") {
    _fields["screen"] = screen;
    _fields["isDialog"] = isDialog;
}

InstallEvent::InstallEvent(const std::string& type, const std::string& source, const std::string& subSource)
    : TelvarEvent("install") {
    std::string lower = type;
    // Works on a copy, so "New" is sent as "new" and the caller's text stays as it was. The lambda
    // takes unsigned char because std::tolower is undefined for negative values other than EOF,
    // which bytes above 127 would be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    _fields["type"] = FormatString(lower, 16);
    _fields["source"] = FormatString(source, 256);
    _fields["subsource"] = FormatString(subSource, 64);
}

// Adds no key; its work is the side effect on the client's session start, reached through the
// context pointer although the event itself is const. Building the data a second time would move
// the start again.
void SessionBeginEvent::AddEventData(Engine::Json& data, TelvarEventContext& context) const {
    (void)data;
    if (context.sessionStartTime != nullptr)
        *context.sessionStartTime = context.nowSeconds;
}

SessionEndEvent::SessionEndEvent(const std::string& callStack, const std::string& exception,
                                 const std::string& reason)
    : TelvarEvent("sessionEnd") {
    _fields["callStack"] = callStack;
    _fields["exception"] = exception;
    _fields["reason"] = reason;
}

// Seconds between the stored start and now: a session begun at 1000 and ended at 1090 gives 90.
// The start is only read here, not reset.
void SessionEndEvent::AddEventData(Engine::Json& data, TelvarEventContext& context) const {
    const int64_t start = context.sessionStartTime != nullptr ? *context.sessionStartTime : -1;
    data["duration"] = int64_t(context.nowSeconds - start);
}

Telvar& Telvar::Instance() {
    if (installed != nullptr)
        return *installed;
    // Created on first use and never deleted, so the reference stays valid even for code that runs
    // while other static objects are being destroyed.
    static Telvar* fallback = new Telvar();  // lives for the process
    return *fallback;
}

void Telvar::SetInstance(Telvar* client) {
    installed = client;
    // The player's game actions go to the installed client.
    if (client == nullptr)
        GameActions::SetSender(nullptr);
    else
        GameActions::SetSender([](const std::string& action, const std::string& source) {
            // Captures nothing and looks the client up on every call, so an action reaches the
            // client installed at that moment, not the one that was there when the sender was set.
            Instance().SendEvent(GameActionEvent(action, source));
        });
}

bool Telvar::isInstalled() {
    return installed != nullptr;
}

}  // namespace Moorfield::Services::Telvar
