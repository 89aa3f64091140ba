#pragma once
// The game's own analytics events on the event model of the client
// (GameTelvarEvent adds "assetVersion"), with the rules they share: large
// numbers split into a mantissa and a power of 1000, the currencies' wire names
// and the "event" prefix of time-limited content.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "data/records/UserDataCurrency.h"
#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

namespace Moorfield::Services::Telvar {

struct SplitAmount {
    float mantissa = 0;
    int32_t exponent = 0;
};
// Divides by 1000 while above 999 (on the double); a non-finite amount keeps
// exponent 0 and is its own mantissa (the loop would never end for +inf).
SplitAmount SplitDoubleIntoComponents(double amount);
// "Diamonds" for the premium currency, "PuffPuff" for liquor, else the member's name.
std::string RemapCurrencyName(UserDataCurrency currency);
// "event" + the name with its first letter in upper case (eventPuffpuff, eventCards).
std::string PrefixCurrencyForTimeLimitedEvent(const std::string& name);
// The mantissa with three decimals, as the cash events write it.
std::string MantissaText(float mantissa);

// "currency" with the game's currency entries (and cards and shards as economy variables).
class GameCurrencyEvent : public GameTelvarEvent {
public:
    GameCurrencyEvent() : GameTelvarEvent("currency") {}

    // The entry's "currencyBalance" for the premium currency and liquor is the
    // current player's balance after the change (the caller changes it first).
    void AddCurrencyIn(UserDataCurrency currency, const std::string& source, const std::string& subsource,
                       const std::string& itemType, const std::string& itemSubType,
                       const std::string& itemName, int32_t numberOfPurchases, double amount,
                       int32_t itemsPerPurchase, const std::string& itemDisplayName, bool eventContent);
    void AddCurrencyOut(UserDataCurrency currency, const std::string& source, const std::string& subsource,
                        const std::string& itemType, const std::string& itemSubType,
                        const std::string& itemName, int32_t numberOfPurchases, double amount,
                        int32_t itemsPerPurchase, const std::string& itemDisplayName, bool eventContent);
    void AddEconomyVariableIn(const std::string& currencyName, int32_t amount, const std::string& source,
                              const std::string& subsource, const std::string& itemType,
                              const std::string& itemName, int32_t itemAmount, int32_t balance);
    void AddEconomyVariableOut(const std::string& currencyName, int32_t amount, const std::string& source,
                               const std::string& subsource, const std::string& itemType,
                               const std::string& itemName, int32_t itemAmount, int32_t balance);

    // The balance of a currency now; the current player's when unset.
    static std::function<double(UserDataCurrency)> balanceSource;

private:
    Engine::Json GameEntry(UserDataCurrency currency, const std::string& source, const std::string& subsource,
                           const std::string& itemType, const std::string& itemSubType,
                           const std::string& itemName, int32_t numberOfPurchases, double amount,
                           int32_t itemsPerPurchase, const std::string& itemDisplayName,
                           bool eventContent) const;
    static Engine::Json EconomyEntry(const std::string& currencyName, int32_t amount,
                                     const std::string& source, const std::string& subsource,
                                     const std::string& itemType, const std::string& itemName,
                                     int32_t itemAmount, int32_t balance);
};

// "cashIn" / "eventCashIn" and "cashOut" / "eventCashOut".
class GameCashEvent : public GameTelvarEvent {
protected:
    GameCashEvent(const char* name, double amount, const std::string& source, const std::string& subsource,
                  const std::string& itemType, const std::string& itemName, int32_t itemAmount);
};
class GameCashInEvent : public GameCashEvent {
public:
    GameCashInEvent(double amount, const std::string& source, const std::string& subsource,
                    const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                    bool eventCash)
        : GameCashEvent(eventCash ? "eventCashIn" : "cashIn", amount, source, subsource, itemType, itemName,
                        itemAmount) {}
};
class GameCashOutEvent : public GameCashEvent {
public:
    GameCashOutEvent(double amount, const std::string& source, const std::string& subsource,
                     const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                     bool eventCash)
        : GameCashEvent(eventCash ? "eventCashOut" : "cashOut", amount, source, subsource, itemType, itemName,
                        itemAmount) {}
};

class BossFightCompleteEvent : public GameTelvarEvent {
public:
    enum class Result : int32_t { Win = 0, Lose = 1 };
    static constexpr int32_t RESULT_SIZE = 16;
    static constexpr int32_t REWARD_SIZE = 64;
    // The seconds remaining are not sent.
    BossFightCompleteEvent(Result result, float secondsRemaining, double tapPower, const std::string& reward);
};

class PlotPointDialogViewedEvent : public GameTelvarEvent {
public:
    static constexpr int32_t PLOT_POINT_NAME_SIZE = 64;
    PlotPointDialogViewedEvent(const std::string& plotPointName, int32_t plotPointNumber,
                               int32_t dialogScreenNumber, int32_t totalDialogScreens, float durationSeconds);
};

// An event for the other loggers only ("level_complete", "tutorial_complete", "watched10ads").
class SimpleNonTelvarEvent : public GameTelvarEvent, public ITelvarUnsupportedEvent {
public:
    explicit SimpleNonTelvarEvent(const std::string& name) : GameTelvarEvent(name) {}
};

class UITelvarEvent : public TelvarEvent {
public:
    static constexpr const char* EVENT_NAME = "ui";
    static constexpr int32_t SOURCE_SIZE = 64;
    static constexpr int32_t SUB_SOURCE_SIZE = 64;
    UITelvarEvent(const std::string& source, const std::string& subsource);
};

class GraphicSpecsTelvarEvent : public UITelvarEvent {
public:
    static constexpr const char* NAME = "graphicSpecs";
    // The graphics API version and the device memory in megabytes.
    GraphicSpecsTelvarEvent(const std::string& graphicVersion, int32_t systemRamMegabytes);
};

class UnlockEvent : public GameTelvarEvent {
public:
    static constexpr const char* ITEM_TYPE_CHARACTER = "Character";
    static constexpr const char* ITEM_TYPE_REPEATER = "Repeater";
    static constexpr const char* ITEM_TYPE_COSTUME = "Costume";
    static constexpr int32_t STRING_SIZE = 64;
    UnlockEvent(const std::string& source, const std::string& subsource, const std::string& itemName,
                const std::string& itemType);
};

class ContentSummaryEvent : public GameTelvarEvent {
public:
    static constexpr int32_t SOURCE_SIZE = 64;
    static constexpr int32_t CONTENT_TYPE_SIZE = 64;
    static constexpr int32_t REWARD_TIER_SIZE = 64;
    static constexpr int32_t LEADERBOARD_SIZE = 64;
    static constexpr int32_t SUMMARY_ID_SIZE = 256;
    ContentSummaryEvent(const std::string& contentType, const std::string& source, int32_t rewardTier,
                        const std::string& summaryId, const std::string& leaderboardStanding);
    // "main-game" is written "main"; any other source as it is.
    static std::string ContentSource(const std::string& source);
};

class ContentSummaryItemsEvent : public GameTelvarEvent {
public:
    ContentSummaryItemsEvent(const std::string& itemName, const std::string& itemType, int32_t itemCount,
                             int32_t itemLevel, const std::string& itemRarity, const std::string& source,
                             const std::string& subsource, int32_t rewardTier, const std::string& summaryId);
};

// One item of a crate opening, as the reward text names it: the item's reward
// name and the quantity generated for the opening.
struct RewardedItem {
    std::string name;
    double quantity = 0;
};

// The reward text of a crate opening: "cash,<amount>|" when there is cash,
// then "<reward name>,<whole quantity>|" per item; nothing gives "".
std::string GenerateRewardString(double cash, const std::vector<RewardedItem>& items);

// "trunkOpened": a crate opened, where and with what.
class TrunkOpenedEvent : public GameTelvarEvent {
public:
    static constexpr int32_t STRING_SIZE = 64;
    static constexpr int32_t REWARDS_SIZE = 256;
    TrunkOpenedEvent(const std::string& source, const std::string& subSource, const std::string& itemType,
                     const std::string& itemName, double cashReward,
                     const std::vector<RewardedItem>& rewards);
};

// "eventReward": an event's milestone rewards collected, with the liquor it converted.
class EventRewardEvent : public GameTelvarEvent {
public:
    EventRewardEvent(const std::string& eventId, int32_t rewardTier, const std::vector<RewardedItem>& rewards,
                     int32_t eventLiquorConverted, int32_t liquorGained, Engine::TimeSpan serverOffset,
                     bool connected);
    // "<UTC now, en-US general date>|<server offset>|<True or False>".
    static std::string ClientDetails(Engine::DateTime utcNow, Engine::TimeSpan serverOffset, bool connected);
};

// "leaderboardReward": an event's leaderboard reward tier collected.
class LeaderboardRewardEvent : public GameTelvarEvent {
public:
    static constexpr int32_t EVENT_ID_SIZE = 64;
    static constexpr int32_t REWARDS_SIZE = 256;
    LeaderboardRewardEvent(const std::string& eventId, int32_t rewardTier,
                           const std::vector<RewardedItem>& rewards, int32_t leaderboardStanding);
};

}  // namespace Moorfield::Services::Telvar
