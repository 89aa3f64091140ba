#pragma once
// The program's player services until the player-state subsystem comes: the
// content mode and the loaded player's record as the game data sees them, and
// the player service whose save loop saves locally.
//
// Threading: main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ports/IResettable.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "player/ports/UserDataService.h"
#include "player/ports/UserService.h"
#include "save/GenericStore.h"

class BaseGameController;

namespace Game {

// The player's content mode (None until the services start switches it) and
// the loaded player's record. The event progress is not kept: the program
// ships no event. Back to None on a game reset.
class LocalUserDataService final : public UserDataService, public IResettable {
public:
    LocalUserDataService() = default;
    ~LocalUserDataService() override;
    LocalUserDataService(const LocalUserDataService&) = delete;
    LocalUserDataService& operator=(const LocalUserDataService&) = delete;

    UserDataContent contentMode() const override { return content_; }
    void SetContentMode(UserDataContent mode) override;
    bool isInitialized() const override { return initialized_; }
    void PostServicesInitialization() override;
    bool hasCurrentUser() const override;
    int32_t currentSeasonIndex() const override { return 0; }
    std::optional<std::string> eventProgressContentName() const override { return std::nullopt; }
    void ResetEventProgress(const std::string&) override {}
    bool forceDebugEventTimes() const override { return false; }
    void ClearNextEventTimes() override {}
    void Reset() override;

    // What the economy asks of the player's records. The program builds no
    // businesses, repeaters or trades yet, so nothing calls these in a run;
    // balances and cards are kept in memory per world so that a caller sees
    // its own changes, and the rest answers "none".
    void AddCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                     const std::string& source, const std::string& subSource, const std::string& itemType,
                     const std::string& itemSubType, const std::string& itemName,
                     const std::string& itemDisplayName, int32_t numPurchases, int32_t itemCountPerPurchase,
                     UserDataContent forceContentType) override;
    void RemoveCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                        const std::string& source, const std::string& subSource, const std::string& itemType,
                        const std::string& itemSubType, const std::string& itemName,
                        const std::string& itemDisplayName, int32_t numPurchases,
                        int32_t itemCountPerPurchase, UserDataContent forceContentType) override;
    double GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const override {
        return GetCurrencyQuantity(currencyType);
    }
    std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity, int32_t, UpgradeableType) const override {
        return std::nullopt;
    }
    int32_t highestBusinessLevel() const override { return highestBusinessLevel_; }
    void SetHighestBusinessLevel(int32_t level) override { highestBusinessLevel_ = level; }
    void AddGoalBusinessUpgradesCompleted(int32_t) override {}
    void AddGoalCustomersPurchased(int32_t) override {}
    int32_t GetCardAmount(UserDataContent content, const std::string& cardType) const override;
    void RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                     const std::string& source, const std::string& subSource, const std::string& itemType,
                     const std::string& itemName, int32_t itemAmount,
                     UserDataContent forceContentType) override;
    Engine::DateTime adBonusEndTimeUtc() const override { return Engine::DateTime(); }
    void AddCashWhileAway(double) override {}
    std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData&) const override {
        return nullptr;
    }
    std::vector<std::shared_ptr<Character>> characters() const override { return {}; }
    void AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent, const std::string& source,
                  const std::string& subSource, const std::string& itemType, const std::string& itemName,
                  int32_t itemAmount, UserDataContent forceContentType) override;
    std::shared_ptr<Repeater> GetRepeater(const RepeaterData&, UserDataContent) const override {
        return nullptr;
    }
    std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent) const override { return {}; }
    void AddGoalRepeatersCollected(UserDataContent, double) override {}
    void AddGoalTradesCompleted(UserDataContent, int32_t) override {}
    std::shared_ptr<TradeState> GetTradeState(UserDataContent) const override { return nullptr; }
    int32_t GetSeasonIndex(UserDataContent) const override { return 0; }
    bool IsUnlocked(UpgradeableType, const IProgressData&) const override { return false; }
    double GetCurrencyQuantity(UserDataCurrency currencyType) const override;
    bool CanAffordTrade(const TradeData&) const override { return false; }

private:
    // The event's world for TimeLimitedEvent, the permanent one otherwise;
    // None names the current mode.
    UserDataContent World(UserDataContent forced) const;

    std::map<std::pair<UserDataContent, UserDataCurrency>, double> balances_;
    std::map<std::pair<UserDataContent, std::string>, int32_t> cards_;
    int32_t highestBusinessLevel_ = 0;
    UserDataContent content_ = UserDataContent::None;
    bool initialized_ = false;
};

// The player's restart ("r"): the game is saved locally first, so the reset
// loses nothing played since the last save.
void RestartGame(Moorfield::GenericStore::GenericStore& store, BaseGameController& controller);

// Its save loop is the local one; the cloud save cannot be reached.
class LocalUserService final : public UserService {
public:
    void Activate() override {}
    void BeginSaveLoop() override;
    // Each error text is logged once a run (there is no backend to send it to).
    void ReportErrorOnce(const std::string& stack, const std::string& message) override;

private:
    std::set<std::string> reported_;
};

// The local save loop: every localSaveAttemptSeconds of game time, unless
// saving is blocked, and at least minRealSeconds of real time apart.
class SaveLoop final : public Engine::Component {
public:
    int saves = 0;
    // On the virtual clock game time runs hundreds of times faster than real
    // time; without a floor the loop would write the files thousands of times a second.
    static double minRealSeconds;

protected:
    void Start() override;

private:
    Engine::Routine Loop();
};

}  // namespace Game
