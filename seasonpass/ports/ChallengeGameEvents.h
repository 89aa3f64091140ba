#pragma once
// What the season pass's goal watchers listen to and ask of the rest of the
// game: one table of the program's wiring. Each watcher subscribes to the game
// events it needs here and asks the queries beside them; the boot fills the
// table from the game's services (boot/SeasonPassGameEvents.cpp), tests fill
// it with their own. The active content mode and its switches are the season
// pass's own sources (SeasonPassSources).
//
// An event left null has no source: the watchers that need it subscribe to
// nothing and say so once in the log. A query left empty answers the default
// written beside it. Businesses, characters, costumes and repeaters are named
// by their data name; a content's things are those of that content's
// progress (the event's for TimeLimitedEvent, the permanent game's else).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CrateType.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "engine/Wiring.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

// One business of a content's progress as the watchers read it.
struct ChallengeBusinessState {
    std::string dataName;
    std::string displayName;
    // AbstractBusiness::purchased: owned. A purchase's event comes before the
    // build that follows it, so ownership is read here, not from isBuilt.
    bool isPurchased = false;
    bool isBuilt = false;
    // AbstractBusiness::level: the customer level.
    int32_t level = 0;
    bool hasAutoCollect = false;
};

// One owned character, costume, repeater or business and its upgrade level.
struct ChallengeUpgradeableState {
    std::string dataName;
    int32_t level = 0;
};

// A season's store crate: its type and display name.
struct ChallengeStoreCrate {
    CrateType crateType = CrateType::None;
    std::string displayName;
};

// The answer to a leaderboard request: the number of entries and the 0-based
// position of the player's own entry among them (-1: not among them).
struct ChallengeLeaderboardStanding {
    int32_t entryCount = 0;
    int32_t playerIndex = -1;
};

struct ChallengeGameEvents {
    // --- cards ---------------------------------------------------------------
    // Cards::onCardsAdded of that content's card record (the number added);
    // null when the content has no progress or card record. Empty: null.
    std::function<Engine::Subscribable<int32_t>*(UserDataContent)> cardsAdded;

    // --- businesses ----------------------------------------------------------
    // Raised by every business, with its content and data name:
    // Business::onCollected (cash booked), onCustomersAdded (customers
    // bought), onAutoCollectPurchased, AbstractBusiness::onPurchased.
    Engine::Subscribable<UserDataContent, const std::string&, double>* businessCollected = nullptr;
    Engine::Subscribable<UserDataContent, const std::string&, int32_t>* businessCustomersAdded = nullptr;
    Engine::Subscribable<UserDataContent, const std::string&>* businessAutoCollectPurchased = nullptr;
    Engine::Subscribable<UserDataContent, const std::string&>* businessPurchased = nullptr;
    // The businesses of a content's progress, in list order. Empty: none.
    std::function<std::vector<ChallengeBusinessState>(UserDataContent)> businesses;

    // --- upgradeables --------------------------------------------------------
    // IUpgradeable::onUpgraded of any owned thing: its kind, content, data
    // name and new upgrade level.
    Engine::Subscribable<UpgradeableType, UserDataContent, const std::string&, int32_t>* upgraded = nullptr;
    // The owned things of a kind in a content's progress (businesses: every
    // business of the progress), in list order. Empty: none.
    std::function<std::vector<ChallengeUpgradeableState>(UpgradeableType, UserDataContent)> owned;
    // The display name of the design data of that kind and name (the active
    // content's data first, then the other's); none when no data has it.
    // Empty: none.
    std::function<std::optional<std::string>(UpgradeableType, const std::string&)> progressDataName;
    // IProgressData::IsUnlocked: always for businesses, else owned in the
    // active content. Empty: false.
    std::function<bool(UpgradeableType, const std::string&)> isUnlocked;

    // --- repeaters -----------------------------------------------------------
    // RepeaterUtilities::onRepeaterCollected (repeater data name, quantity).
    Engine::Subscribable<const std::string&, double>* repeaterCollected = nullptr;

    // --- currencies ----------------------------------------------------------
    // UserData's value-changed events (new value, old value): cash and liquor
    // of the active content, the premium currency.
    Engine::Subscribable<double, double>* cashChanged = nullptr;
    Engine::Subscribable<double, double>* liquorChanged = nullptr;
    Engine::Subscribable<double, double>* premiumCurrencyChanged = nullptr;
    // UserData::cash of the active content. Empty: 0.
    std::function<double()> cash;
    // UserDataService::onSoftCurrencyPurchased: the liquor pack's reward quantity.
    Engine::Subscribable<double>* softCurrencyPurchased = nullptr;

    // --- trades, crates, store -----------------------------------------------
    // TradeService::onTradeComplete.
    Engine::Subscribable<>* tradeCompleted = nullptr;
    // UserDataService::onCrateOpened (the crate's type).
    Engine::Subscribable<CrateType>* crateOpened = nullptr;
    // The current season's store trunk crates, in order. Empty: none.
    std::function<std::vector<ChallengeStoreCrate>()> storeTrunkCrates;
    // UserDataService::OnStoreCardPurchased (the number of cards bought).
    Engine::Subscribable<int32_t>* storeCardsPurchased = nullptr;
    // UserDataService::OnSkipTime: a time skip used.
    Engine::Subscribable<>* timeSkipUsed = nullptr;
    // AdMediation::onAdRewarded: a rewarded video granted its reward.
    Engine::Subscribable<>* adRewarded = nullptr;

    // --- goals, events, leaderboards -----------------------------------------
    // GoalService::onGoalClaimed.
    Engine::Subscribable<>* goalClaimed = nullptr;
    // UserData::goal and SeasonData::totalGoalsInSeason of the current season;
    // none while there is no season. Empty: none (the season is never done).
    std::function<std::optional<std::pair<int32_t, int32_t>>()> seasonGoals;
    // EventController::onEventRewardClaimed.
    Engine::Subscribable<>* eventRewardClaimed = nullptr;
    // UserDataService::OnEventMilestoneCompleted (the milestone number).
    Engine::Subscribable<int32_t>* eventMilestoneCompleted = nullptr;
    // GlobalResultsLeaderboardService::RequestLeaderboardEntries with the date
    // target EventEndTime: calls back once with the standing on success, never
    // on an error. Empty: no leaderboard (nothing is asked).
    std::function<void(std::function<void(ChallengeLeaderboardStanding)>)> requestLeaderboard;

    // What the filler keeps alive for the events above (its relays).
    std::shared_ptr<void> relays;

    static ChallengeGameEvents& Get() { return Engine::Wired<ChallengeGameEvents>("seasonpass"); }

    // The readers with their defaults.
    std::vector<ChallengeBusinessState> Businesses(UserDataContent content) const {
        return businesses ? businesses(content) : std::vector<ChallengeBusinessState>{};
    }
    std::vector<ChallengeUpgradeableState> Owned(UpgradeableType type, UserDataContent content) const {
        return owned ? owned(type, content) : std::vector<ChallengeUpgradeableState>{};
    }
    std::optional<std::string> ProgressDataName(UpgradeableType type, const std::string& dataName) const {
        return progressDataName ? progressDataName(type, dataName) : std::nullopt;
    }
    bool IsUnlocked(UpgradeableType type, const std::string& dataName) const {
        return isUnlocked && isUnlocked(type, dataName);
    }
    double Cash() const { return cash ? cash() : 0.0; }
    Engine::Subscribable<int32_t>* CardsAdded(UserDataContent content) const {
        return cardsAdded ? cardsAdded(content) : nullptr;
    }
    std::vector<ChallengeStoreCrate> StoreTrunkCrates() const {
        return storeTrunkCrates ? storeTrunkCrates() : std::vector<ChallengeStoreCrate>{};
    }
    std::optional<std::pair<int32_t, int32_t>> SeasonGoals() const {
        return seasonGoals ? seasonGoals() : std::nullopt;
    }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges
