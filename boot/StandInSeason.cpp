/*
 * Provides a playable season and its rewards from the design data. The season data makes business
 * entries on request and caches them, builds one trade from the first repeater, and passes goal
 * questions on to a permanent season of the design data. The service claims the global season and
 * economy slots together, and only when no season service holds them. Beside that, the map helpers
 * fill empty repeater perks with liquor or shard rewards, connect the character panel to the map's
 * hooks, and give a new player a first set of shards.
 */
#include "boot/StandInSeason.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "assets/AssetManager.h"
#include "assets/records/AssetReferences.h"
#include "characters/ShardUtilities.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "economy/records/TradeData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/trades/TradeService.h"
#include "goals/records/ActiveBusinessData.h"
#include "map/GameMapScreen.h"
#include "map/MainCharacterPanel.h"
#include "map/MapCharacterSlot.h"
#include "map/TradeBubble.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"

std::vector<std::shared_ptr<BusinessData>> StandInSeasonData::activeBusinessDatas() const {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->allPermanentBusinessesData()
                           : std::vector<std::shared_ptr<BusinessData>>();
}

// Finds the business by address among the active ones and returns its cached entry, building it
// when needed. A business that is not in the list gets null and leaves no entry in the cache.
std::shared_ptr<ActiveBusinessData> StandInSeasonData::GetActiveBusinessData(
    const AbstractBusinessData& business) const {
    const auto active = activeBusinessDatas();
    const auto listed =
        std::find_if(active.begin(), active.end(),
                     [&](const std::shared_ptr<BusinessData>& d) { return d.get() == &business; });
    if (listed == active.end())
        return nullptr;
    Entry& made = _entries[&business];
    // A new key has an empty Entry and falls through to the building below. So does one whose weak
    // pointer has expired, since lock() then gives null, which never equals the listed business.
    if (made.entry && made.of.lock() == *listed)
        return made.entry;
    made.of = *listed;
    // A rebuilt entry is a new object, so whoever still holds the old one keeps it unchanged.
    made.entry = std::make_shared<ActiveBusinessData>();
    ActiveBusinessData* entry = made.entry.get();
    for (int32_t level : kBreakpointLevels) {
        BusinessData::Breakpoint breakpoint;
        // The id joins asset name and level: a business asset named "Bakery" gets "Bakery-10",
        // "Bakery-25" and so on up to "Bakery-200". Renaming the asset or changing a level changes
        // the ids.
        breakpoint._id = business.assetName() + "-" + std::to_string(level);
        breakpoint.level = level;
        entry->breakpoints.push_back(breakpoint);
    }
    // Each business's breakpoints give its own crate of the design data.
    entry->breakpointCrateData =
        Moorfield::Services::AssetManagement::AssetManager::Instance().GetAsset<CrateData>(
            "Assets/AssetBundles/Data/Crates/" + business.assetName() + "Breakpoint.asset");
    entry->canAutoCollect = true;
    // No character is asked for; the business asks only to be owned (level 1).
    entry->requiredBusinessLevel = kAutoCollectBusinessLevel;
    // A price that is not a finite, non-negative amount offers no automation.
    const double price = (*listed)->buyingCost() * kAutoCollectPriceFactor;
    // A cost of 100 gives a price of 500 and the formula text "500". With 17 significant digits
    // the text reads back as the same double, and even the longest such number fits well within
    // the 64 characters.
    if (std::isfinite(price) && price >= 0) {
        char formula[64];
        std::snprintf(formula, sizeof formula, "%.17g", price);
        entry->autoCollectCost = EconomyEquationField("autoCollectCost", formula);
    } else {
        entry->canAutoCollect = false;
    }
    return made.entry;
}

// Returns the first permanent season that is not this object. Leaving itself out matters because
// the goal getters forward to the result, and forwarding to itself would recurse without end.
std::shared_ptr<SeasonData> StandInSeasonData::Shipped() const {
    const DataManager* data = ShardUtilities::services().Data();
    if (data == nullptr)
        return nullptr;
    for (const auto& season : data->allPermanentSeasonsData)
        if (season != nullptr && season.get() != this)
            return season;
    return nullptr;
}

std::vector<std::shared_ptr<GoalTargetData>> StandInSeasonData::GoalChain(GoalType type) const {
    const auto shipped = Shipped();
    return shipped ? shipped->GoalChain(type) : std::vector<std::shared_ptr<GoalTargetData>>();
}

int32_t StandInSeasonData::totalGoalsInSeason() const {
    const auto shipped = Shipped();
    return shipped ? shipped->totalGoalsInSeason() : 0;
}

int32_t StandInSeasonData::maxSimultaneousGoals() const {
    const auto shipped = Shipped();
    // The fallback is one goal at a time, unlike the two goal totals, which fall back to zero.
    return shipped ? shipped->maxSimultaneousGoals() : 1;
}

int32_t StandInSeasonData::goalsUntilComplete() const {
    const auto shipped = Shipped();
    return shipped ? shipped->goalsUntilComplete() : 0;
}

std::shared_ptr<FinaleBossData> StandInSeasonData::finaleBossData() const {
    const auto shipped = Shipped();
    return shipped ? shipped->finaleBossData() : nullptr;
}

StandInSeasonService::StandInSeasonService() {
    // An object made while another service is installed stays passive: it takes neither slot, and
    // _installed keeps its destructor from clearing them.
    if (SeasonService::instance() == nullptr) {
        SeasonService::SetInstance(this);
        SeasonEconomy::SetInstance(&_economyView);
        _installed = true;
    }
}

StandInSeasonService::~StandInSeasonService() {
    // The slots are emptied only if this object still holds the season slot, so a service
    // installed later is not removed along with it.
    if (_installed && SeasonService::instance() == this) {
        SeasonService::SetInstance(nullptr);
        SeasonEconomy::SetInstance(nullptr);
    }
}

std::vector<std::shared_ptr<TradeData>> StandInSeasonData::availableTradeData() const {
    const DataManager* data = ShardUtilities::services().Data();
    if (data == nullptr)
        return {};
    std::shared_ptr<AbstractCharacterData> repeater;
    // The first repeater in the character list is taken, whether or not the player owns it.
    // Without one there is no trade.
    for (const auto& character : data->allCharacterDatas())
        if (std::dynamic_pointer_cast<RepeaterData>(character) != nullptr) {
            repeater = character;
            break;
        }
    if (repeater == nullptr)
        return {};
    // The trade is kept between calls, so callers get the same object as long as the repeater is
    // the same. An expired _tradeOf locks to null and leads to a new trade.
    if (_trade == nullptr || _tradeOf.lock() != repeater) {
        auto trade =
            RuntimeTradeData::Create(repeater, false, StandInTrade::kTradeTakesCash, UserDataCurrency::Cash,
                                     StandInTrade::kTradeGivesLiquor, UserDataCurrency::Liquor);
        trade->name = repeater->GetDataName() + " trade";
        _trade = std::move(trade);
        _tradeOf = repeater;
    }
    return {_trade};
}

// Both quantity getters go through this check, so a negative, infinite or NaN amount counts as 0
// and is logged at each reading.
double StandInLiquorRewardItem::SafeAmount() const {
    if (!std::isfinite(_amount) || _amount < 0) {
        Moorfield::Core::Debug::LogError("[StandInLiquorRewardItem] " + name +
                                         ": the amount is not a finite, "
                                         "non-negative number; it grants nothing");
        return 0;
    }
    return _amount;
}

void StandInLiquorRewardItem::RewardPlayer(double quantity, const std::string& source,
                                           const std::string& subSource, const std::string& itemType,
                                           const std::string& itemName, int32_t itemAmount,
                                           UserDataContent contentMode) {
    Wallet* wallet = Wallet::instance();
    // The amount granted is the quantity passed in, not _amount, so it is checked again here.
    // Zero, negative and non-finite values grant nothing.
    if (wallet == nullptr || !std::isfinite(quantity) || quantity <= 0)
        return;
    // The quantity is the liquor added; itemAmount only goes into the record of where it came
    // from, where itemName also serves as the display name.
    wallet->AddCurrency(UserDataCurrency::Liquor, quantity,
                        {.source = source,
                         .subSource = subSource,
                         .itemType = itemType,
                         .itemName = itemName,
                         .itemDisplayName = itemName,
                         .numPurchases = 1,
                         .itemCountPerPurchase = itemAmount},
                        contentMode);
}

namespace {

// A data reference that already holds its asset (the reward made here).
struct HeldReference : Moorfield::Services::AssetManagement::AssetReferenceDataAsset {
    // Needs a non-null asset, because its name is read for the path. The struct adds no fields of
    // its own, so assigning it to a plain data reference loses nothing.
    explicit HeldReference(std::shared_ptr<Engine::Asset> asset) {
        _cachedAsset = std::move(asset);
        // The name is read through _cachedAsset because the parameter has already been moved from.
        _path = "stand-in/" + _cachedAsset->name;
    }
};

void GiveRewards(const RepeaterData& repeater) {
    bool first = true;
    for (const std::shared_ptr<RepeaterUpgradePerk>& perk : repeater.upgradeBonuses()) {
        // A null perk, or one with its own reward, still uses up the first place. Where the first
        // perk has a reward and the next two have none, the repeater gets liquor twice and no
        // shards; where the first has none, that one gets the shards.
        if (perk == nullptr || perk->reward() != nullptr) {
            first = false;
            continue;
        }
        if (first) {
            auto shards = std::make_shared<StandInShardRewardItem>();
            shards->name = repeater.GetDataName() + " shards";
            *perk->_reward = HeldReference(std::move(shards));
            first = false;
            continue;
        }
        auto reward = std::make_shared<StandInLiquorRewardItem>();
        reward->name = repeater.GetDataName() + " liquor";
        reward->_amount = StandInMapCharacters::kRewardLiquor;
        *perk->_reward = HeldReference(std::move(reward));
    }
}

}  // namespace

void StandInShardRewardItem::RewardPlayer(double quantity, const std::string& source,
                                          const std::string& subSource, const std::string& itemType,
                                          const std::string& itemName, int32_t itemAmount, UserDataContent) {
    const DataManager* data = ShardUtilities::services().Data();
    const std::shared_ptr<UserData> user = UserData::current();
    // A quantity below 1 would be cut down to zero shards, so it stops here along with NaN and
    // infinity.
    if (data == nullptr || user == nullptr || !std::isfinite(quantity) || quantity < 1)
        return;
    // The limit is applied while the value is still a double, so a huge quantity cannot overflow
    // the conversion. For example, 3.7 gives 3 shards and 1e12 gives 5.
    const int32_t amount = quantity >= double(kRewardShards) ? kRewardShards : int32_t(quantity);
    for (const std::shared_ptr<ShardData>& shard : data->allShardDatas()) {
        if (shard == nullptr || shard->rewardType() != ShardData::RewardType::Unlock)
            continue;
        const std::shared_ptr<AbstractCharacterData> item = shard->unlockData().abstractCharacterData();
        // Characters already unlocked are passed over. The first locked one receives the whole
        // amount and the return below ends the search, so the shards are never split.
        if (item == nullptr || item->IsUnlocked())
            continue;
        user->shards()->AddShards(shard->shardType(), amount,
                                  {.send = true,
                                   .source = source,
                                   .subSource = subSource,
                                   .itemType = itemType,
                                   .itemName = itemName,
                                   .itemAmount = itemAmount});
        return;
    }
}

namespace {

// The panel is looked up again at each hook call, so no pointer to it outlives the map. The result
// is null when there is no map or it has no panel.
MainCharacterPanel* MapCharacterPanel() {
    GameMapScreen* map = GameMapScreen::instance();
    return map != nullptr ? map->node()->GetComponentInChildren<MainCharacterPanel>() : nullptr;
}

}  // namespace

// The hooks are shared by all map screens and the lambdas capture nothing, so they hold no pointer
// to a particular map, and installing twice just sets them again.
void StandInMapCharacters::InstallMapHooks() {
    GameMapScreen::Hooks& hooks = GameMapScreen::hooks();
    hooks.setupCharacters = [] {
        if (MainCharacterPanel* panel = MapCharacterPanel()) {
            // Setup hands the panel its map before the characters are set up.
            panel->Setup(GameMapScreen::instance());
            panel->SetupCharacters();
        }
    };
    hooks.cleanupCharacters = [] {
        if (MainCharacterPanel* panel = MapCharacterPanel())
            panel->CleanupCharacters();
    };
    hooks.refreshTrades = [] {
        // The timers are brought up to date before the bubbles refresh, so the bubbles are drawn
        // after any change the timers make. Slots without a TradeBubble are skipped.
        if (TradeService* trades = TradeService::instance())
            trades->UpdateTradeTimers();
        if (MainCharacterPanel* panel = MapCharacterPanel())
            for (MapCharacterSlot* slot : panel->GetCharacterList())
                if (auto* bubble = slot->node()->GetComponent<TradeBubble>())
                    bubble->RefreshTrade();
    };
}

// Looks for the first character still locked in the shard list and gives exactly its unlock cost.
// That character alone decides the outcome: once it is found every path returns, so a later one
// never gets the gift instead.
void StandInMapCharacters::GiveStartingShards() {
    const DataManager* data = ShardUtilities::services().Data();
    const std::shared_ptr<UserData> user = UserData::current();
    if (data == nullptr || user == nullptr || user->currentUserDataProgress == nullptr)
        return;
    // A new player's gift: not for one who has built a business already.
    for (const auto& item : user->currentUserDataProgress->businesses())
        if (const auto business = std::dynamic_pointer_cast<Business>(item);
            business && business->purchased())
            return;
    for (const std::shared_ptr<ShardData>& shard : data->allShardDatas()) {
        if (shard == nullptr || shard->rewardType() != ShardData::RewardType::Unlock)
            continue;
        const std::shared_ptr<AbstractCharacterData> item = shard->unlockData().abstractCharacterData();
        if (item == nullptr || item->IsUnlocked())
            continue;
        // Entries are never removed: one that exists was given (or earned) before.
        if (user->shards()->Find(shard->shardType()) != nullptr)
            return;
        const int32_t cost = ShardUtilities::GetRequiredShards(*shard, nullptr);
        // A cost of zero or less, or the largest int32_t, is not taken as an amount to give; the
        // latter would otherwise add over two billion shards.
        if (cost <= 0 || cost == std::numeric_limits<int32_t>::max())
            return;
        user->shards()->AddShards(shard->shardType(), cost,
                                  {.send = true,
                                   .source = "Starting Shards",
                                   .subSource = shard->shardType(),
                                   .itemType = {},
                                   .itemName = item->GetDataName(),
                                   .itemAmount = 1});
        return;
    }
}

// Fills the perks of all repeaters, owned or not, before the trades are updated. A missing data
// manager or trade service skips only its own step.
void StandInMapCharacters::Start() {
    if (const DataManager* data = DataManager::instance())
        for (const auto& character : data->allCharacterDatas())
            if (const auto repeater = std::dynamic_pointer_cast<RepeaterData>(character))
                GiveRewards(*repeater);
    if (TradeService* trades = TradeService::instance()) {
        const ContentMode* mode = ContentMode::instance();
        // Without a ContentMode instance the trades are updated for the permanent content.
        trades->UpdateAvailableTrades(mode ? mode->contentMode() : UserDataContent::Permanent);
    }
}
