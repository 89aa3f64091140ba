#pragma once
// The season the program plays until the goals subsystem loads the season's
// own entries: every permanent business of the design data is active, in its
// order, with the milestones (breakpoints) at kBreakpointLevels and the
// automatic collection offered from the start at kAutoCollectPriceFactor
// times the business's price, asking no character and only that the business
// is owned (level kAutoCollectBusinessLevel). Each breakpoint gives the
// business's crate of the design data ("Crates/<business>Breakpoint.asset"). It serves as the season service
// while no other is installed, and steps aside (uninstalls itself) when it goes.
//
// Threading: main thread.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemKinds.h"
#include "economy/records/CharacterData.h"
#include "engine/Bundles.h"
#include "goals/SeasonEconomyView.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"

class AbstractCharacterData;
class TradeData;

// The season's one trade until the season data lists its trades: the
// repeater of the map (the design data's first repeater, when the player owns
// it) buys kTradeTakesCash cash for kTradeGivesLiquor liquor, offered every
// kTradeSpawnSecondsMin to kTradeSpawnSecondsMax seconds.
struct StandInTrade {
    static constexpr double kTradeTakesCash = 250;
    static constexpr double kTradeGivesLiquor = 5;
    static constexpr int32_t kTradeSpawnSecondsMin = 20;
    static constexpr int32_t kTradeSpawnSecondsMax = 40;
};

class StandInSeasonData final : public SeasonData {
public:
    static constexpr std::array<int32_t, 5> kBreakpointLevels{10, 25, 50, 100, 200};
    static constexpr double kAutoCollectPriceFactor = 5;
    static constexpr int32_t kAutoCollectBusinessLevel = 1;

    std::shared_ptr<ActiveBusinessData> GetActiveBusinessData(
        const AbstractBusinessData& business) const override;
    std::vector<std::shared_ptr<BusinessData>> activeBusinessDatas() const override;
    std::vector<std::shared_ptr<TradeData>> availableTradeData() const override;
    int32_t tradeSpawnIntervalMin() const override { return StandInTrade::kTradeSpawnSecondsMin; }
    int32_t tradeSpawnIntervalMax() const override { return StandInTrade::kTradeSpawnSecondsMax; }
    // The goal parts are the shipped season's (the first of the permanent
    // seasons of the design data); none without it.
    std::vector<std::shared_ptr<GoalTargetData>> GoalChain(GoalType type) const override;
    int32_t totalGoalsInSeason() const override;
    int32_t maxSimultaneousGoals() const override;
    int32_t goalsUntilComplete() const override;
    // The shipped season's finale boss.
    std::shared_ptr<FinaleBossData> finaleBossData() const override;

private:
    std::shared_ptr<SeasonData> Shipped() const;
    // Made on first use; a design reloaded (a reset) at the same address is a
    // new business, told apart by its expired owner.
    struct Entry {
        std::weak_ptr<BusinessData> of;
        std::shared_ptr<ActiveBusinessData> entry;
    };
    mutable std::map<const AbstractBusinessData*, Entry> _entries;
    // The trade, made again when the repeater it names was reloaded.
    mutable std::weak_ptr<AbstractCharacterData> _tradeOf;
    mutable std::shared_ptr<TradeData> _trade;
};

class StandInSeasonService final : public SeasonService {
public:
    // Installs itself, and the economy's view of it, when no season service
    // is installed.
    StandInSeasonService();
    ~StandInSeasonService() override;
    StandInSeasonService(const StandInSeasonService&) = delete;
    StandInSeasonService& operator=(const StandInSeasonService&) = delete;

    std::shared_ptr<SeasonData> currentSeasonData() override { return _season; }

private:
    std::shared_ptr<StandInSeasonData> _season = std::make_shared<StandInSeasonData>();
    SeasonEconomyView _economyView{*this};
    bool _installed = false;
};

// A repeater's liquor reward until the crates subsystem brings the crate items
// the design data can name: it grants its amount of liquor through the wallet.
// An amount that is not a finite, non-negative number grants nothing (logged).
class StandInLiquorRewardItem final : public Engine::Asset, public LiquorsCrateItemData {
public:
    double _amount = 0;

    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    double GenerateRewardItemQuantity() override { return generatedQuantity = SafeAmount(); }
    double GetRewardItemQuantity() override { return SafeAmount(); }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;
    UserDataCurrency GetCurrencyType() const override { return UserDataCurrency::Liquor; }
    std::string GetRewardName() const override { return "liquor"; }

private:
    double SafeAmount() const;
};

// A repeater's shard reward until crates bring the shard items the design
// data can name: kRewardShards unlock shards of the first character (in the
// shard list's order) that the player does not own yet; nothing once every
// one is owned. Its shards reach the unlock offer like any others.
class StandInShardRewardItem final : public Engine::Asset, public CrateItemDataBase {
public:
    static constexpr int32_t kRewardShards = 5;

    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::Shard; }
    double GenerateRewardItemQuantity() override { return generatedQuantity = kRewardShards; }
    double GetRewardItemQuantity() override { return kRewardShards; }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;
    std::string GetRewardName() const override { return "shards"; }
};

// The map's repeater panel until the season data brings the map's
// characters: the map's character panels are set up and cleaned up with the
// map and its trades refreshed with it. The repeaters themselves come from the
// design data (owned by default or unlocked from shards); each repeater level
// without a reward yields kRewardLiquor liquor until crates bring the rewards
// the data can name, and its first level yields a StandInShardRewardItem.
class StandInMapCharacters {
public:
    static constexpr double kRewardLiquor = 2;

    // The map screen's character and trade hooks. Idempotent.
    static void InstallMapHooks();
    // Until crates grant shards: a new player (no business bought yet) who
    // has never held shards of the first character the shard list unlocks
    // (and does not own it) is given its unlock cost, once, before the unlock
    // offers listen: the player unlocks it from its card.
    static void GiveStartingShards();
    // Once the player is loaded: the repeaters' rewards, then the season's trades.
    static void Start();
};
