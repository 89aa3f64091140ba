// The player's small records read from arbitrary save text: loading the graph,
// the store's after-load walk and every read of the records must fail cleanly
// (an exception at most; never a crash, a hang, a leak or undefined behaviour).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/IProgressData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"
#include "player/records/EventServerCache.h"
#include "player/records/EventSummaryState.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/FinaleBossState.h"
#include "player/records/GlobalPromoCampaignStatus.h"
#include "player/records/GoalState.h"
#include "player/records/NotificationState.h"
#include "player/records/OneTimeOffersState.h"
#include "player/records/PromoStatusRepository.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "player/records/StoreState.h"
#include "save/JSONParser.h"

namespace {

using namespace Moorfield::GenericStore;

// One fixed UTC instant stands in for the clock in the reads that take a time, so the same input
// takes the same path on every run and a failure can be replayed.
const Engine::DateTime kNow(2026, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);

// Runs one read and swallows what derives from std::exception, which counts as a clean failure.
// Anything else thrown, or a crash, still ends the run. Each read gets its own call because an
// exception skips the rest of the same lambda, but not the next Guarded.
template <class F>
void Guarded(F&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

// Answers the goal reads with fixed values: no goal targets, no bonus and zero amounts. What
// varies between runs is then the loaded state alone.
class NoGoals : public GoalStateContext {
public:
    std::vector<std::shared_ptr<GoalTargetData>> GoalList(GoalType) const override { return {}; }
    double CashCollectRequired(const GoalTargetData&) const override { return 0; }
    std::optional<double> EvaluateDynamicCash(const GoalTargetData&) const override { return std::nullopt; }
    double DynamicCashDurationFallback(const GoalTargetData&) const override { return 0; }
    double HighestBusinessCashPerSecond() const override { return 0; }
    // The one list here that is not empty, so code that walks the rates has an element to work on.
    std::vector<double> AutoCollectCashPerSecond() const override { return {1.5}; }
    std::optional<AdBonus> ActiveAdBonus() const override { return std::nullopt; }
};

// A card with constant answers, handed to the store's card reads by reference and by pointer. It
// lives on the stack of the caller, which outlasts both reads.
class Card : public IProgressData {
public:
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return ItemRarity::Common; }
    std::string GetLegacyCardType() const override { return "Ada"; }
};

void Exercise(GoalState& state) {
    const NoGoals context;
    Guarded([&] { state.currentGoalType(); });
    Guarded([&] { state.currentGoalIndex(); });
    Guarded([&] { state.GetTrackedGoal(context); });
    Guarded([&] { state.GetTimeUntilGoalIsComplete(context); });
    Guarded([&] { state.numGoalsComplete(); });
    Guarded([&] { state.IsGoalIndexComplete(0); });
    Guarded([&] { state.currentDynamicCashCollectRequired(); });
    // The sum only serves to call all three getters in one expression; its value is dropped. If
    // one of them throws, the sum is abandoned and the next Guarded carries on.
    Guarded([&] { state.cashCollected() + state.liquorSpent() + state.cardsCollected(); });
    Guarded([&] { state.tradesCompleted() + state.customersPurchased() + state.costumeUpgradesCompleted(); });
    Guarded([&] {
        auto crates = state.cratesOpened();
        // Asks for the amounts of types 0 to 13 from one crates object. A throw at type 5, say,
        // leaves 6 to 13 unread for this record.
        for (int32_t type = 0; type < 14; ++type)
            crates->GetCrateTypeAmount(CrateType(type));
    });
}

void Exercise(StoreState& state) {
    const Card card;
    Guarded([&] { state.lastStoreResetTime(); });
    Guarded([&] { state.slot1CardType() + state.slot2CardType() + state.slot3CardType(); });
    Guarded([&] { state.GetCardPurchases(card); });
    Guarded([&] { state.IsCardAvailableForPurchase(&card); });
    Guarded([&] { state.IsRemainingTimeBiggerThanDefault(); });
}

void Exercise(FinaleBossState& state) {
    Guarded([&] { state.IsSecondsRemaining(); });
    Guarded([&] { state.barIndex() + state.addTimeCount(); });
    Guarded([&] { state.damageInflicted(); });
}

void Exercise(EventSummaryState& summary) {
    Guarded([&] { summary.isCreated(); });
    Guarded([&] { summary.CalculateCash(kNow); });
    // The far end of the date range gives the cash calculation the longest elapsed time it can
    // meet, after the ordinary instant above.
    Guarded([&] { summary.CalculateCash(Engine::DateTime::MaxValue()); });
    Guarded([&] { summary.projectedMilestoneProgress(); });
    Guarded([&] { summary.eventEndTime(); });
    Guarded([&] { summary.convertedLiquor() + summary.liquor(); });
    Guarded([&] { summary.hasBeenBucketed() || summary.hasCollectedLeaderboardRewards(); });
}

void Exercise(PromoStatusRepository& repository) {
    // The two seeds make the lookups run even when the list is empty or cannot be read. Names are
    // copied out as strings, so the lookups below do not walk the repository's own list while they
    // call into it.
    std::vector<std::string> names = {"", "missing"};
    Guarded([&] {
        for (const auto& status : repository.GetListProperty<PromoStatusRepository::PromoStatusPtr>(
                 PromoStatusRepository::PROMO_LIST_PROPERTY))
            if (status)
                names.push_back(status->referenceName());
    });
    for (const std::string& name : names) {
        Guarded([&] { repository.GetPromoRepoState(name); });
        Guarded([&] { repository.GetActivatedDate(name); });
        Guarded([&] { repository.GetGeneratedDated(name); });
        Guarded([&] { repository.GetPromoRepoTriggered(name); });
    }
    // Comes after the lookups, so whatever the jump of 400 days changes cannot affect what they
    // saw.
    Guarded([&] { repository.SimulateTime(Engine::TimeSpan::FromDays(400)); });
}

void Exercise(NotificationState& state) {
    Guarded([&] {
        const int32_t count = state.GetNumStoredNotifications();
        // Starts one below the first index and ends one past the last: a count of 2 reads -1, 0, 1
        // and 2. The count comes from the save text and may be huge, so the index stops at 63 to
        // keep the run short.
        for (int32_t index = -1; index <= count && index < 64; ++index) {
            // Guarded again inside the outer call, so that an exception at a bad index, such as
            // the -1 that comes first, does not end the loop.
            Guarded([&] { state.GetNthStoredNotificationName(index); });
            Guarded([&] { state.GetNthStoredNotificationId(index); });
            Guarded([&] { state.GetNthStoredNotificationFireTime(index); });
        }
    });
    // These lookups use fixed keys and stand outside the loop, so they run even if the count could
    // not be read.
    Guarded([&] { state.GetIdForStoredNotification("TimerTrunk"); });
    Guarded([&] { state.GetNameForStoredNotification("1"); });
    Guarded([&] { state.permissionRequested(); });
}

void Exercise(
    Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo& repo) {
    using Repo =
        Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo;
    std::vector<std::string> names = {"", "missing"};
    // Goal and reward names go into one list, so every name is later asked for both as a goal and
    // as a reward. If the goal list throws, the reward list is skipped, and the names gathered so
    // far are still used.
    Guarded([&] {
        for (const auto& status : repo.GetListProperty<Repo::GoalStatusPtr>(Repo::GOAL_STATUS_LIST_PROPERTY))
            if (status)
                names.push_back(status->referenceName());
        for (const auto& status :
             repo.GetListProperty<Repo::RewardStatusPtr>(Repo::REWARD_STATUS_LIST_PROPERTY))
            if (status)
                names.push_back(status->referenceName());
    });
    for (const std::string& name : names) {
        Guarded([&] { repo.GetGoalState(name); });
        Guarded([&] { repo.GetGoalProgress(name); });
        Guarded([&] {
            repo.HasEarnedReward(name) || repo.HasClaimedReward(name) || repo.HasClaimedFallback(name);
        });
    }
    Guarded([&] { repo.GetUnclaimedRewardsID(); });
    Guarded(
        [&] { repo.challengePoints() + repo.currentMilestoneIndex() + repo.completedDefaultGoalsCounter(); });
    Guarded([&] { repo.currentDailyGoalLaneIndex(); });
    Guarded([&] { repo.activeQuests(); });
    Guarded([&] { repo.resetDailyGoalsTime(); });
    Guarded([&] { repo.IsDefault() || repo.IsFirstInitialization() || repo.hasPremium(); });
    // Kept last, so the reads above see the record before Clean can change it.
    Guarded([&] { repo.Clean(); });
}

// Picks the reads by the record's dynamic type; the first matching cast wins, and a type not named
// here is passed over. Each overload called must be declared above this function. Otherwise the
// call would bind to this GSObject overload again and recurse without end.
void Exercise(GSObject& record) {
    if (auto* goal = dynamic_cast<GoalState*>(&record))
        Exercise(*goal);
    else if (auto* store = dynamic_cast<StoreState*>(&record))
        Exercise(*store);
    else if (auto* boss = dynamic_cast<FinaleBossState*>(&record))
        Exercise(*boss);
    else if (auto* summary = dynamic_cast<EventSummaryState*>(&record))
        Exercise(*summary);
    else if (auto* cache = dynamic_cast<EventServerCache*>(&record))
        Guarded([&] { cache->utcStartDate() < cache->utcEndDate(); });
    else if (auto* repository = dynamic_cast<PromoStatusRepository*>(&record))
        Exercise(*repository);
    else if (auto* seasonPass = dynamic_cast<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::
                                                 Persistence::SeasonPassStatusRepo*>(&record))
        Exercise(*seasonPass);
    else if (auto* campaign = dynamic_cast<GlobalPromoCampaignStatus*>(&record))
        Guarded([&] { campaign->Matches(kNow, kNow, campaign->promoId()); });
    else if (auto* notifications = dynamic_cast<NotificationState*>(&record))
        Exercise(*notifications);
    else if (auto* offers = dynamic_cast<OneTimeOffersState*>(&record))
        Guarded([&] { offers->allFreeOfferCreditsReceived(); });
    else if (auto* facebook = dynamic_cast<FacebookConnectState*>(&record))
        Guarded([&] { facebook->friendsCount() > 0 && facebook->canShowFacebookConnectButton(); });
}

}  // namespace

// Parses the text, builds the record graph, runs every after-load hook, then reads each record.
// Text that is not JSON, or a graph that is refused, ends the run early as a normal result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    auto document = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    GSObjectPtr root;
    try {
        root = JSONParser().RootDeserialize(std::move(*document));
    } catch (const std::exception&) {
        // A refusal by exception is an accepted outcome, so libFuzzer is told 0 as for any other
        // finished input.
        return 0;
    }
    if (!root)
        return 0;
    // The store's walk: raw pointers, so a hook that frees a record of the graph shows.
    for (GSObject* record : root->GetAllGSObjects())
        Guarded([&] { record->AfterLoad(); });
    // The list is taken afresh, since the hooks may have changed the graph. These are owning
    // pointers, unlike in the walk above: a read that drops a record from the graph, as cleaning
    // might, must not leave a later step of the loop with a dead object.
    std::vector<GSObjectPtr> records;
    for (GSObject* record : root->GetAllGSObjects())
        records.push_back(record->shared_from_this());
    for (const GSObjectPtr& record : records)
        Exercise(*record);
    return 0;
}
