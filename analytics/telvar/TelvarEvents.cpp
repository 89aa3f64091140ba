/*
 * Builds the standard analytics events in two stages. Constructors write what is known at once
 * into _fields, which the client copies into the data map. AddEventData then adds what must wait
 * until the map is built: revenue, which needs the platform's cut from the context, entries for
 * the "user" map, and device facts. Since it runs after the copy, its values replace placeholders
 * left by the constructor.
 */
#include "analytics/telvar/TelvarEvents.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstdio>

#include "core/files/PlayerID.h"
#include "engine/Device.h"

namespace Moorfield::Services::Telvar {

namespace {
// Short local name for the port's cutting function; the second argument is the limit for that
// field.
std::string CutTelvarEvents(const std::string& text, int32_t size) {
    return TelvarEvent::FormatString(text, size);
}
}  // namespace

std::string FloatText(float value) {
    char buffer[48];
    // Seven significant digits hide the error of widening a float to double: 0.1f prints as 0.1,
    // not 0.1000000015. %g also drops trailing zeros, so 5.0 gives "5" and 2.50 gives "2.5".
    std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
    return buffer;
}

AchievmentEvent::AchievmentEvent(const std::string& name, int32_t points) : TelvarEvent("achievement") {
    _fields["name"] = CutTelvarEvents(name, 64);
    _fields["points"] = points;
}

AwardEvent::AwardEvent(const std::string& itemType, const std::string& itemSubtype,
                       const std::string& itemName, const std::string& itemDisplayName,
                       int32_t numberOfPurchases, int32_t itemsPerPurchase, const std::string& source,
                       const std::string& subsource)
    : TelvarEvent("award") {
    _fields["itemType"] = CutTelvarEvents(itemType, 64);
    // The subtype and the display name are stored at full length, unlike the fields around them.
    _fields["itemSubtype"] = itemSubtype;
    _fields["itemName"] = CutTelvarEvents(itemName, 64);
    _fields["itemDisplayName"] = itemDisplayName;
    // Two separate numbers, with no total worked out: 2 purchases of a 50-piece pack give
    // itemAmount 2 and itemCount 50.
    _fields["itemAmount"] = numberOfPurchases;
    _fields["itemCount"] = itemsPerPurchase;
    _fields["source"] = CutTelvarEvents(source, 64);
    _fields["subsource"] = CutTelvarEvents(subsource, 64);
}

// Shared by failures and refunds, which differ only in the event name and in the key that holds
// the reason. An empty cost marks the short form, for which no price is known.
FailedPurchaseEvent::FailedPurchaseEvent(const char* name, const char* reasonKey,
                                         const std::string& currencyCode, std::optional<float> cost,
                                         const std::string& transactionId, const std::string& itemType,
                                         const std::string& itemName, int32_t numberOfPurchases,
                                         const std::string& reason)
    : TelvarEvent(name), _cost(cost) {
    _fields["itemType"] = CutTelvarEvents(itemType, 64);
    _fields["itemName"] = CutTelvarEvents(itemName, 64);
    _fields["itemAmount"] = numberOfPurchases;
    // Placeholders: both keys are present even in the short form, where AddEventData leaves them
    // as empty strings.
    _fields["cost"] = "";
    _fields["revenue"] = "";
    _fields["currency"] = CutTelvarEvents(currencyCode, 16);
    _fields["transactionId"] = CutTelvarEvents(transactionId, 350);
    _fields[reasonKey] = CutTelvarEvents(reason, 128);
}

// Only the reason is known here, so the other texts are empty and the amount is 0, yet the event
// still carries the same keys as the long form.
FailedPurchaseEvent::FailedPurchaseEvent(const std::string& failureReason)
    : FailedPurchaseEvent("purchaseFailed", "failureReason", "", std::nullopt, "", "", "", 0, failureReason) {
}

FailedPurchaseEvent::FailedPurchaseEvent(const std::string& currencyCode, float cost,
                                         const std::string& transactionId, const std::string& itemType,
                                         const std::string& itemName, int32_t numberOfPurchases,
                                         const std::string& failureReason)
    : FailedPurchaseEvent("purchaseFailed", "failureReason", currencyCode, cost, transactionId, itemType,
                          itemName, numberOfPurchases, failureReason) {}

// Tests whether a cost was given, not whether it is zero: a cost of 0 writes "0", while the short
// form keeps "". With a cost of 4.99 and a cut of 0.3, revenue is 4.99 * 0.7, written as "3.493".
void FailedPurchaseEvent::AddEventData(Engine::Json& data, TelvarEventContext& context) const {
    if (!_cost)
        return;
    data["cost"] = FloatText(*_cost);
    data["revenue"] = FloatText(*_cost * (1.0f - context.platformRevenueCutPercent));
}

RefundPurchaseEvent::RefundPurchaseEvent(const std::string& refundReason)
    : FailedPurchaseEvent("purchaseRefund", "refundReason", "", std::nullopt, "", "", "", 0, refundReason) {}

// Cost and revenue keep the sign the caller passes: a refund given as 4.99 is reported as "4.99",
// and only the event name tells it from a failed purchase.
RefundPurchaseEvent::RefundPurchaseEvent(const std::string& currencyCode, float cost,
                                         const std::string& transactionId, const std::string& itemType,
                                         const std::string& itemName, int32_t numberOfPurchases,
                                         const std::string& refundReason)
    : FailedPurchaseEvent("purchaseRefund", "refundReason", currencyCode, cost, transactionId, itemType,
                          itemName, numberOfPurchases, refundReason) {}

PlayerDataEvent::PlayerDataEvent(const std::string& email, const std::string& advertisingId,
                                 const std::string& facebookId, const std::string& deviceId,
                                 const std::string& deviceModel, const std::string& deviceOs,
                                 const std::string& ipAddress, const std::string& country,
                                 const std::string& language, const std::string& locale)
    : TelvarEvent("playerData") {
    // Kept apart from _fields on purpose of the merge: a "user" entry there would replace the
    // client's whole map, losing "id" and "level".
    _user["email"] = CutTelvarEvents(email, 64);
    _user["advertisingId"] = CutTelvarEvents(advertisingId, 80);
    _user["facebookId"] = CutTelvarEvents(facebookId, 40);
    _user["deviceId"] = CutTelvarEvents(deviceId, 80);
    _user["deviceModel"] = CutTelvarEvents(deviceModel, 64);
    _user["deviceOs"] = CutTelvarEvents(deviceOs, 64);
    _user["ipAddress"] = CutTelvarEvents(ipAddress, 15);
    _user["country"] = CutTelvarEvents(country, 64);
    _user["language"] = CutTelvarEvents(language, 64);
    _user["locale"] = CutTelvarEvents(locale, 15);
}

void PlayerDataEvent::AddEventData(Engine::Json& data, TelvarEventContext& context) const {
    (void)context;
    // Merges key by key, so the player's other stats survive; where a key exists on both sides,
    // this event's value wins.
    for (const auto& [key, value] : _user.items())
        data["user"][key] = value;
}

PurchaseEvent::PurchaseEvent(const std::string& currencyCode, const std::string& transactionId,
                             const std::string& itemType, const std::string& itemSubtype,
                             const std::string& itemName, int32_t numberOfPurchases, int32_t itemsPerPurchase,
                             float cost, const std::string& itemDisplayName)
    : TelvarEvent("purchase"), _cost(cost) {
    _fields["currency"] = CutTelvarEvents(currencyCode, 16);
    // Empty until AddEventData runs, because revenue depends on the cut, which the constructor
    // does not have.
    _fields["cost"] = "";
    _fields["revenue"] = "";
    _fields["transactionId"] = CutTelvarEvents(transactionId, 350);
    _fields["itemType"] = CutTelvarEvents(itemType, 64);
    _fields["itemSubtype"] = itemSubtype;
    _fields["itemName"] = CutTelvarEvents(itemName, 64);
    _fields["itemAmount"] = numberOfPurchases;
    _fields["itemCount"] = itemsPerPurchase;
    // Falls back to the item name, cut to 64, only when the display name is empty; a given display
    // name is stored uncut.
    _fields["itemDisplayName"] = itemDisplayName.empty() ? CutTelvarEvents(itemName, 64) : itemDisplayName;
}

// The cost is a plain float here, so both texts are written each time, even for 0. Without a
// platform cut the two are equal.
void PurchaseEvent::AddEventData(Engine::Json& data, TelvarEventContext& context) const {
    data["cost"] = FloatText(_cost);
    data["revenue"] = FloatText(_cost * (1.0f - context.platformRevenueCutPercent));
}

PushNotificationEvent::PushNotificationEvent(NotificationType type, const std::string& name,
                                             const std::string& source)
    : TelvarEvent("pushNotification") {
    // A value outside the enumeration gives an empty type; the key itself is still written.
    _fields["type"] = type == NotificationType::Remote  ? "remote"
                      : type == NotificationType::Local ? "local"
                                                        : "";
    _fields["name"] = CutTelvarEvents(name, 128);
    _fields["source"] = CutTelvarEvents(source, 64);
}

// The caller picks the event name, which is how begin, end and fail share one set of keys. Step
// numbers are stored as given, with no check that the step lies within the total.
QuestEvent::QuestEvent(const std::string& eventName, const std::string& questName,
                       const std::string& chainName, int32_t stepNumber, int32_t totalSteps)
    : TelvarEvent(eventName) {
    _fields["name"] = CutTelvarEvents(questName, 64);
    _fields["chainName"] = CutTelvarEvents(chainName, 64);
    _fields["chainStepNumber"] = stepNumber;
    _fields["chainTotalSteps"] = totalSteps;
}

SocialPushEvent::SocialPushEvent(SocialPushType type, const std::string& source, const std::string& subsource)
    : TelvarEvent("socialPush") {
    // Stays empty if the value matches no case, so "type" is written for any input. A new
    // enumerator needs its own case here, or it is sent as "".
    const char* text = "";
    switch (type) {
        case SocialPushType::FacebookFeed:
            text = "feed";
            break;
        case SocialPushType::FacebookOpenGraph:
            text = "opengraph";
            break;
        case SocialPushType::FaceBookViral:
            text = "fb-viral";
            break;
        case SocialPushType::Twitter:
            text = "twitter";
            break;
        case SocialPushType::Email:
            text = "email";
            break;
    }
    _fields["type"] = text;
    _fields["source"] = CutTelvarEvents(source, 64);
    _fields["subsource"] = CutTelvarEvents(subsource, 64);
}

// Keeps both ids uncut in members; they are cut when the data is built.
UserDetailsEvent::UserDetailsEvent(const std::string& facebookId, const std::string& advertisingId)
    : TelvarEvent("userUpdate"), _facebookId(facebookId), _advertisingId(advertisingId) {}

void UserDetailsEvent::AddEventData(Engine::Json& data, TelvarEventContext& context) const {
    (void)context;
    // Written straight into the client's "user" map, so "id" and "level" stay beside the new keys.
    // The player id, device facts and address are read at this point, not when the event was made,
    // and not at all if no logger asks for the data.
    Engine::Json& user = data["user"];
    user["facebookId"] = CutTelvarEvents(_facebookId, 40);
    user["advertisingID"] = CutTelvarEvents(_advertisingId, 80);
    user["android_id"] = CutTelvarEvents(Moorfield::Services::PlayerID::PlayerID::GetPlayerID(), 80);
    user["deviceModel"] = CutTelvarEvents(Engine::Device::facts().deviceModel, 64);
    user["deviceOs"] = CutTelvarEvents(Engine::Device::facts().operatingSystem, 64);
    user["ip"] = CutTelvarEvents(IpAddress::local(), 15);
}

const std::string& IpAddress::local() {
    // The initializer runs on the first call and its result stays for the life of the process: a
    // later network change is not seen, and an empty result from a failed lookup is not retried.
    static const std::string address = [] {
        std::string last;
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return last;
        for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
            // An interface can be listed without an address, so the pointer is tested before its
            // family is read. The family test also makes the cast to sockaddr_in below valid.
            if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET)
                continue;
            // INET_ADDRSTRLEN has room for the longest dotted IPv4 text and its terminator.
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
            // Overwrites instead of stopping at the first match: if the system lists lo and then
            // wlan0, the address of wlan0 is returned. A failed conversion keeps the earlier one.
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
                last = text;
        }
        // The nodes walked above belong to this list, so it is freed only after the loop; the
        // result is a string copy and outlives it.
        freeifaddrs(list);
        return last;
    }();
    return address;
}

}  // namespace Moorfield::Services::Telvar
