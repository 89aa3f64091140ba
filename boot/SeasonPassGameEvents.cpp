/*
 * Builds one ChallengeGameEvents table locally and moves it into the shared instance as the last
 * step. Some sources are addresses of events the game's services own; others are addresses of
 * events in a shared Relays object, raised by handlers that first turn a business, an upgradeable
 * item, a repeater or a store pack into plain values. The remaining entries are lambdas that query
 * the player, the design data, the goals or the season when they are called. Service pointers are
 * captured raw, so the services must stay alive while the table is in use.
 */
#include "boot/SeasonPassGameEvents.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/IProgressData.h"
#include "data/records/StoreCurrencyCards.h"
#include "economy/business/AbstractBusiness.h"
#include "economy/business/Business.h"
#include "economy/ports/ItemActivity.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "economy/trades/TradeService.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "events/EventController.h"
#include "goals/GoalService.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "player/UserDataService.h"
#include "player/records/Cards.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"
#include "seasonpass/ports/ChallengeGameEvents.h"

namespace SeasonPassGameEvents {

namespace {

using Moorfield::SeasonPass::Scripts::Challenges::ChallengeBusinessState;
using Moorfield::SeasonPass::Scripts::Challenges::ChallengeGameEvents;
using Moorfield::SeasonPass::Scripts::Challenges::ChallengeStoreCrate;
using Moorfield::SeasonPass::Scripts::Challenges::ChallengeUpgradeableState;

// Permanent comes first, so ContentOf reports an item under Permanent before it looks at the
// event's lists.
constexpr UserDataContent kContents[] = {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent};

// The events the table hands out where the game raises its own objects, and
// the subscriptions that feed them.
struct Relays {
    // The table stores the addresses of these events, so a Relays object must stay where it was
    // created: it is allocated once on the heap and only the pointer to it changes hands.
    Engine::Event<UserDataContent, const std::string&, double> businessCollected;
    Engine::Event<UserDataContent, const std::string&, int32_t> businessCustomersAdded;
    Engine::Event<UserDataContent, const std::string&> businessAutoCollectPurchased;
    Engine::Event<UserDataContent, const std::string&> businessPurchased;
    // Carries the kind, the content, the data name and the level the item reports when the event
    // is raised.
    Engine::Event<UpgradeableType, UserDataContent, const std::string&, int32_t> upgraded;
    Engine::Event<const std::string&, double> repeaterCollected;
    Engine::Event<double> softCurrencyPurchased;
    Engine::Event<> goalClaimed;
    // Declared last and therefore destroyed first: the subscriptions, whose handlers hold a raw
    // Relays pointer, go before the events those handlers raise.
    std::vector<Engine::Subscription> feeds;
};

// The items of a kind in a content's progress record.
std::vector<Moorfield::GenericStore::GSObjectPtr> Items(UserDataService& player, UpgradeableType type,
                                                        UserDataContent content) {
    // A content without a progress record yields an empty list, so callers can loop without a null
    // check of their own.
    const auto progress = player.GetUserProgressDataFromContent(content);
    if (!progress)
        return {};
    switch (type) {
        case UpgradeableType::Business:
            return progress->businesses();
        case UpgradeableType::Character:
            return progress->characters();
        case UpgradeableType::Costume:
            return progress->costumes();
        case UpgradeableType::Repeater:
            return progress->repeaters();
    }
    // Reached for a type outside the four cases; callers then see no items.
    return {};
}

// An item without a data asset gives an empty name, which FindData answers with null before any
// lookup.
std::string DataNameOf(const IUpgradeable& item) {
    const IProgressData* data = item.GetDataAsset();
    return data ? data->GetDataName() : std::string();
}

// The content whose progress holds the item; the active one when neither does.
UserDataContent ContentOf(UserDataService& player, const IUpgradeable& item) {
    for (const UserDataContent content : kContents) {
        for (const auto& owned : Items(player, item.GetUpgradeableType(), content)) {
            // Items are matched by address, not by data name, so items of the same name in both
            // contents stay apart. The cast is needed because the lists hold generic store
            // objects; an entry that is not upgradeable casts to null and never matches.
            if (dynamic_cast<const IUpgradeable*>(owned.get()) == &item)
                return content;
        }
    }
    return player.contentMode();
}

// The design data of that kind and name: the active content's first, then the other's.
std::shared_ptr<IProgressData> FindData(const DataManager* data, UserDataService* player,
                                        UpgradeableType type, const std::string& dataName) {
    if (!data || dataName.empty())
        return nullptr;
    // Anything but TimeLimitedEvent, including a missing player, counts as Permanent here. With
    // the event active the search runs TimeLimitedEvent, then Permanent; otherwise the other way
    // round.
    const UserDataContent active = player && player->contentMode() == UserDataContent::TimeLimitedEvent
                                       ? UserDataContent::TimeLimitedEvent
                                       : UserDataContent::Permanent;
    const UserDataContent other =
        active == UserDataContent::Permanent ? UserDataContent::TimeLimitedEvent : UserDataContent::Permanent;
    try {
        if (auto found = data->GetDataFromDataName(type, dataName, active))
            return found;
        return data->GetDataFromDataName(type, dataName, other);
    } catch (const std::exception& error) {
        // A lookup that throws is logged and turned into null, so isUnlocked answers false and
        // progressDataName answers nullopt instead of passing the exception on to their callers.
        Moorfield::Core::Debug::LogError(std::string("#Challenge# No design data of ") + dataName + ": " +
                                         error.what());
        return nullptr;
    }
}

}  // namespace

// The trades' and goals' getters are called once, here, so a service created later is not picked
// up. The data and season getters are kept and called again on each query, so those may change or
// appear afterwards.
void FillChallengeGameEvents(Parts parts) {
    auto relays = std::make_shared<Relays>();
    ChallengeGameEvents table;
    UserDataService* player = parts.player;
    ItemActivity& activity = ItemActivity::Get();

    if (player) {
        // The content is looked up when the event fires. The handlers keep the returned pair in a
        // local, so the name they pass by reference lives through the Invoke call.
        const auto businessEvent = [player](Business& business) {
            return std::pair{ContentOf(*player, business), business.dataName()};
        };
        // Handlers capture the raw pointer on purpose: a captured shared pointer would keep the
        // relays alive while subscribed, and the subscriptions are themselves held by the relays.
        Relays* relay = relays.get();
        relay->feeds.push_back(
            activity.businessCollected.Subscribe([relay, businessEvent](Business& b, double cash) {
                const auto [content, name] = businessEvent(b);
                relay->businessCollected.Invoke(content, name, cash);
            }));
        relay->feeds.push_back(
            activity.customersAdded.Subscribe([relay, businessEvent](Business& b, int32_t customers) {
                const auto [content, name] = businessEvent(b);
                relay->businessCustomersAdded.Invoke(content, name, customers);
            }));
        relay->feeds.push_back(activity.autoCollectPurchased.Subscribe([relay, businessEvent](Business& b) {
            const auto [content, name] = businessEvent(b);
            relay->businessAutoCollectPurchased.Invoke(content, name);
        }));
        // This event passes an AbstractBusiness, which businessEvent does not take, so content and
        // name are worked out inline.
        relay->feeds.push_back(activity.businessPurchased.Subscribe([relay, player](AbstractBusiness& b) {
            relay->businessPurchased.Invoke(ContentOf(*player, b), b.dataName());
        }));
        relay->feeds.push_back(activity.upgraded.Subscribe([relay, player](IUpgradeable& item) {
            relay->upgraded.Invoke(item.GetUpgradeableType(), ContentOf(*player, item), DataNameOf(item),
                                   item.GetUpgradeLevel());
        }));
        // Only the quantity the pack rewards is passed on; the pack itself stays out of the table.
        relay->feeds.push_back(
            player->onSoftCurrencyPurchased().Subscribe([relay](const StoreLiquorCardData& pack) {
                relay->softCurrencyPurchased.Invoke(pack.rewardQuantity());
            }));

        table.businessCollected = &relay->businessCollected;
        table.businessCustomersAdded = &relay->businessCustomersAdded;
        table.businessAutoCollectPurchased = &relay->businessAutoCollectPurchased;
        table.businessPurchased = &relay->businessPurchased;
        table.upgraded = &relay->upgraded;
        table.softCurrencyPurchased = &relay->softCurrencyPurchased;

        // A function rather than a fixed address, because each content has its own cards record.
        // The result is null without a progress or cards record, and otherwise points into that
        // record, so it is good only as long as the record lives.
        table.cardsAdded = [player](UserDataContent content) -> Engine::Subscribable<int32_t>* {
            const auto progress = player->GetUserProgressDataFromContent(content);
            const auto cards = progress ? progress->cards() : nullptr;
            return cards ? &cards->onCardsAdded : nullptr;
        };
        // The list is built anew on each call and skips null entries; a caller that keeps it will
        // not see later purchases or levels.
        table.businesses = [player](UserDataContent content) {
            std::vector<ChallengeBusinessState> states;
            for (const auto& business : player->GetBusinesses(content)) {
                if (business)
                    states.push_back({.dataName = business->dataName(),
                                      .displayName = business->GetDisplayName(),
                                      .isPurchased = business->purchased(),
                                      .isBuilt = business->isBuilt(),
                                      .level = business->level(),
                                      .hasAutoCollect = business->hasAutoCollect()});
            }
            return states;
        };
        // Objects that are not upgradeable are left out, so the result can be shorter than the
        // player's list.
        table.owned = [player](UpgradeableType type, UserDataContent content) {
            std::vector<ChallengeUpgradeableState> owned;
            for (const auto& item : Items(*player, type, content)) {
                if (auto* upgradeable = dynamic_cast<IUpgradeable*>(item.get()))
                    owned.push_back({DataNameOf(*upgradeable), upgradeable->GetUpgradeLevel()});
            }
            return owned;
        };
        // Unknown design data means locked. A business counts as unlocked as soon as its data is
        // found, without asking the player service; a character, costume or repeater depends on
        // IsUnlocked.
        table.isUnlocked = [player, data = parts.data](UpgradeableType type, const std::string& dataName) {
            const auto found = FindData(data ? data() : nullptr, player, type, dataName);
            if (!found)
                return false;
            return type == UpgradeableType::Business || player->IsUnlocked(type, *found);
        };
        // These events need no translation, so the table points straight at the player service's
        // own.
        table.cashChanged = &player->onCashChanged();
        table.liquorChanged = &player->onLiquorsChanged();
        table.premiumCurrencyChanged = &player->onZoltCoinsChanged();
        table.cash = [player] { return player->cash(); };
        table.crateOpened = &player->onCrateOpened();
        table.eventMilestoneCompleted = &player->OnEventMilestoneCompleted();
        table.timeSkipUsed = &player->OnSkipTime();
        table.storeCardsPurchased = &player->OnStoreCardPurchased();
    }

    // Set even without a player; FindData then looks in Permanent first. An unknown name gives
    // nullopt, which a caller can tell from an empty display name.
    table.progressDataName = [player, data = parts.data](
                                 UpgradeableType type,
                                 const std::string& dataName) -> std::optional<std::string> {
        const auto found = FindData(data ? data() : nullptr, player, type, dataName);
        if (!found)
            return std::nullopt;
        return found->GetDisplayName();
    };

    {
        // The repeater event is static, so this feed needs no player. It passes the data name and
        // quantity but no content.
        Relays* relay = relays.get();
        relay->feeds.push_back(RepeaterUtilities::onRepeaterCollected.Subscribe(
            [relay](const RepeaterData& repeater, double quantity) {
                relay->repeaterCollected.Invoke(repeater.GetDataName(), quantity);
            }));
        table.repeaterCollected = &relay->repeaterCollected;
    }

    if (TradeService* trades = parts.trades ? parts.trades() : nullptr)
        table.tradeCompleted = &trades->onTradeComplete;

    // The claimed goal is dropped by the relay, which only signals that a claim happened.
    if (GoalService* goals = parts.goals ? parts.goals() : nullptr) {
        Relays* relay = relays.get();
        relay->feeds.push_back(goals->onGoalClaimed.Subscribe(
            [relay](const std::shared_ptr<GoalTargetData>&) { relay->goalClaimed.Invoke(); }));
        table.goalClaimed = &relay->goalClaimed;
        // Completed goals come first, then the season's total: 3 done out of 10 gives {3, 10}.
        table.seasonGoals = [goals]() -> std::optional<std::pair<int32_t, int32_t>> {
            return std::pair{goals->completedGoals(), goals->totalGoalsInSeason()};
        };
    }

    // The season is fetched on each call, so a season change shows at the next query. No service
    // or no season gives an empty list.
    table.storeTrunkCrates = [seasons = parts.seasons] {
        std::vector<ChallengeStoreCrate> crates;
        SeasonService* service = seasons ? seasons() : nullptr;
        const auto season = service ? service->currentSeasonData() : nullptr;
        if (!season)
            return crates;
        for (const auto& entry : season->storeTrunkCrates()) {
            if (const auto crate = entry.crateData())
                crates.push_back({crate->crateType(), crate->displayName()});
        }
        return crates;
    };

    table.eventRewardClaimed = &EventController::onEventRewardClaimed();
    // Moving the shared pointer leaves the Relays object in place, so the event addresses stored
    // above stay valid.
    table.relays = std::move(relays);
    ChallengeGameEvents::Get() = std::move(table);
}

void ClearChallengeGameEvents() {
    // Assigning an empty table also releases its hold on the relays, and their subscriptions go
    // with the last owner.
    ChallengeGameEvents::Get() = {};
}

}  // namespace SeasonPassGameEvents
