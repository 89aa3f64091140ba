#pragma once
// The client library's standard events beyond the ones the game's earlier
// subsystems send through the port (analytics/ports/Telvar.h). Each writes its
// own keys after the base's, every cut field through TelvarEvent::FormatString.
//
// Threading: main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/ports/Telvar.h"

namespace Moorfield::Services::Telvar {

class AchievmentEvent : public TelvarEvent {
public:
    AchievmentEvent(const std::string& name, int32_t points);
};

class AwardEvent : public TelvarEvent {
public:
    AwardEvent(const std::string& itemType, const std::string& itemSubtype, const std::string& itemName,
               const std::string& itemDisplayName, int32_t numberOfPurchases, int32_t itemsPerPurchase,
               const std::string& source, const std::string& subsource);
};

// "currency": carries currency entries only.
class CurrencyEvent : public TelvarEvent {
public:
    CurrencyEvent() : TelvarEvent("currency") {}
};

// The long and short forms of the failed and refunded purchases share their keys.
class FailedPurchaseEvent : public TelvarEvent {
public:
    explicit FailedPurchaseEvent(const std::string& failureReason);
    FailedPurchaseEvent(const std::string& currencyCode, float cost, const std::string& transactionId,
                        const std::string& itemType, const std::string& itemName, int32_t numberOfPurchases,
                        const std::string& failureReason);
    void AddEventData(Engine::Json& data, TelvarEventContext& context) const override;

protected:
    FailedPurchaseEvent(const char* name, const char* reasonKey, const std::string& currencyCode,
                        std::optional<float> cost, const std::string& transactionId,
                        const std::string& itemType, const std::string& itemName, int32_t numberOfPurchases,
                        const std::string& reason);

private:
    std::optional<float> _cost;
};

class RefundPurchaseEvent : public FailedPurchaseEvent {
public:
    explicit RefundPurchaseEvent(const std::string& refundReason);
    RefundPurchaseEvent(const std::string& currencyCode, float cost, const std::string& transactionId,
                        const std::string& itemType, const std::string& itemName, int32_t numberOfPurchases,
                        const std::string& refundReason);
};

// Written into the event's own "user" map.
class PlayerDataEvent : public TelvarEvent {
public:
    PlayerDataEvent(const std::string& email, const std::string& advertisingId, const std::string& facebookId,
                    const std::string& deviceId, const std::string& deviceModel, const std::string& deviceOs,
                    const std::string& ipAddress, const std::string& country, const std::string& language,
                    const std::string& locale);
    void AddEventData(Engine::Json& data, TelvarEventContext& context) const override;

private:
    Engine::Json _user = Engine::Json::object();
};

class PurchaseEvent : public TelvarEvent {
public:
    PurchaseEvent(const std::string& currencyCode, const std::string& transactionId,
                  const std::string& itemType, const std::string& itemSubtype, const std::string& itemName,
                  int32_t numberOfPurchases, int32_t itemsPerPurchase, float cost,
                  const std::string& itemDisplayName);
    void AddEventData(Engine::Json& data, TelvarEventContext& context) const override;

private:
    float _cost;
};

class PushNotificationEvent : public TelvarEvent {
public:
    enum class NotificationType : int32_t { Remote = 0, Local = 1 };
    PushNotificationEvent(NotificationType type, const std::string& name, const std::string& source);
};

class QuestEvent : public TelvarEvent {
public:
    QuestEvent(const std::string& eventName, const std::string& questName, const std::string& chainName,
               int32_t stepNumber, int32_t totalSteps);
};
class QuestBeginEvent : public QuestEvent {
public:
    QuestBeginEvent(const std::string& questName, const std::string& chainName, int32_t stepNumber,
                    int32_t totalSteps)
        : QuestEvent("questBegin", questName, chainName, stepNumber, totalSteps) {}
};
class QuestEndEvent : public QuestEvent {
public:
    QuestEndEvent(const std::string& questName, const std::string& chainName, int32_t stepNumber,
                  int32_t totalSteps, bool success)
        : QuestEvent(success ? "questEnd" : "questFail", questName, chainName, stepNumber, totalSteps) {}
};

class SocialPushEvent : public TelvarEvent {
public:
    enum class SocialPushType : int32_t {
        FacebookFeed = 0,
        FacebookOpenGraph = 1,
        FaceBookViral = 2,
        Twitter = 3,
        Email = 4
    };
    SocialPushEvent(SocialPushType type, const std::string& source, const std::string& subsource);
};

// "userUpdate": the device's facts, written into the event's own "user" map.
class UserDetailsEvent : public TelvarEvent {
public:
    UserDetailsEvent(const std::string& facebookId, const std::string& advertisingId);
    void AddEventData(Engine::Json& data, TelvarEventContext& context) const override;

private:
    std::string _facebookId;
    std::string _advertisingId;
};

// The device's IPv4 address: the last one met walking the interfaces in the
// order the system lists them; empty when there is none. Computed once.
class IpAddress {
public:
    static const std::string& local();
};

// A float as decimal text with "." and at most 7 significant digits (4.99, 3.493).
std::string FloatText(float value);

}  // namespace Moorfield::Services::Telvar
