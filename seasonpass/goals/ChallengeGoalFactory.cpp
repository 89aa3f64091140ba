/*
 * Turns a goal definition into a goal by choosing, from its target type, a function that can make
 * the fitting watcher. CreateChallengeGoal asks WatcherTypeFor for that function and hands it to
 * the new goal, which keeps it. An empty function is the signal for a kind that makes no goal, and
 * it becomes a null result. No state is held here, so two calls with the same definition give two
 * separate goals.
 */
#include "seasonpass/goals/ChallengeGoalFactory.h"

#include "core/Debug.h"
#include "seasonpass/goals/watchers/BusinessGoalWatchers.h"
#include "seasonpass/goals/watchers/CounterGoalWatchers.h"
#include "seasonpass/goals/watchers/CurrencyGoalWatchers.h"
#include "seasonpass/goals/watchers/SeasonGoalWatchers.h"
#include "seasonpass/goals/watchers/UpgradeableGoalWatchers.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

namespace {

// Wraps a watcher class in a creator that captures nothing and can be called repeatedly, each call
// giving a new watcher owned by the caller. W must derive from IChallengeGoalWatcher and be
// constructible without arguments, or the case that names it does not compile.
template <class W>
ChallengeGoal::WatcherCreator Make() {
    return [] { return std::unique_ptr<IChallengeGoalWatcher>(std::make_unique<W>()); };
}

}  // namespace

ChallengeGoal::WatcherCreator ChallengeGoalFactory::WatcherTypeFor(ChallengeGoalTargetType type) {
    using namespace GoalWatchers;
    using T = ChallengeGoalTargetType;
    // With no default label, a compiler that checks switches over enumerations can point out an
    // enumerator added without a case. A value that matches no case, such as an unknown number
    // cast to the type, falls through to the empty return at the end.
    switch (type) {
        case T::None:
            return {};
        case T::CollectCards:
            return Make<CollectAnyCardsGoalWatcher>();
        case T::CollectDynamicIdleCurrency:
            return Make<CollectDynamicIdleCurrencyChallengeGoalWatcher>();
        case T::CollectFromBusiness:
            return Make<CollectFromBusinessChallengeGoalWatcher>();
        // The singular and plural kinds are separate cases with separate watcher classes, here as
        // for crates, so a definition must carry the exact kind.
        case T::CollectFromRepeater:
            return Make<CollectFromRepeaterChallengeGoalWatcher>();
        case T::CollectFromRepeaters:
            return Make<CollectFromAnyRepeaterChallengeGoalWatcher>();
        case T::CollectIdleCurrency:
            return Make<CollectIdleCurrencyChallengeGoalWatcher>();
        case T::CollectSoftCurrency:
            return Make<CollectSoftCurrencyChallengeGoalWatcher>();
        case T::DoTrades:
            return Make<DoAnyTradesChallengeGoalWatcher>();
        case T::HaveBusinessAtCustomerLevel:
            return Make<HaveBusinessAtCustomerLevelGoalWatcher>();
        case T::HaveBusinessesAtCustomerLevel:
            return Make<HaveBusinessesAtCustomerLevelGoalWatcher>();
        case T::HaveCustomers:
            return Make<HaveCustomersChallengeGoalWatcher>();
        case T::HaveIdleCurrency:
            return Make<HaveIdleCurrencyGoalWatcher>();
        case T::OpenCrates:
            return Make<OpenCratesChallengeGoalWatcher>();
        case T::OwnBusiness:
            return Make<OwnBusinessChallengeGoalWatcher>();
        case T::PurchaseAutoCollectForBusiness:
            return Make<PurchaseAutoCollectForBusinessChallengeGoalWatcher>();
        case T::PurchaseCustomers:
            return Make<PurchaseCustomersChallengeGoalWatcher>();
        case T::SpendHardCurrency:
            return Make<SpendHardCurrencyChallengeGoalWatcher>();
        case T::SpendSoftCurrency:
            return Make<SpendSoftCurrencyChallengeGoalWatcher>();
        // The upgrade kinds share a few watcher templates, told apart by the type argument. The
        // leading :: takes that type from the global namespace, so a like-named one in a nearer
        // namespace or in GoalWatchers cannot be picked instead.
        case T::UpgradeBusiness:
            return Make<UpgradeUpgradeableGoalWatcher<::Business>>();
        case T::UpgradeBusinesses:
            return Make<UpgradeAnyUpgradeableGoalWatcher<::Business>>();
        case T::UpgradeBusinessesToLevel:
            return Make<UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<::Business>>();
        case T::UpgradeCharacter:
            return Make<UpgradeUpgradeableGoalWatcher<::Character>>();
        case T::UpgradeCharacters:
            return Make<UpgradeAnyUpgradeableGoalWatcher<::Character>>();
        case T::UpgradeCharactersToLevel:
            return Make<UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<::Character>>();
        case T::CompleteGoals:
            return Make<CompleteGoalsChallengeGoalWatcher>();
        case T::CompleteEpisode:
            return Make<CompleteEpisodeChallengeGoalWatcher>();
        case T::LeaderboardPercentPosition:
            return Make<LeaderboardPercentPositionChallengeGoalWatcher>();
        case T::ClaimEventRewards:
            return Make<ClaimEventRewardsChallengeGoalWatcher>();
        // Gives the empty function just as None does, although UseTimeSkip below has a watcher.
        case T::PurchaseTimeSkip:
            return {};
        case T::CompleteMilestones:
            return Make<CompleteMilestonesChallengeGoalWatcher>();
        case T::PurchaseSoftCurrency:
            return Make<PurchaseSoftCurrencyChallengeGoalWatcher>();
        case T::UseTimeSkip:
            return Make<UseTimeSkipChallengeGoalWatcher>();
        case T::PurchaseCardsFromStore:
            return Make<PurchaseCardsFromStoreChallengeGoalWatcher>();
        case T::WatchRewardAds:
            return Make<WatchRewardAdChallengeGoalWatcher>();
        case T::OpenCrate:
            return Make<OpenCrateChallengeGoalWatcher>();
        case T::ReachMilestone:
            return Make<ReachMilestoneChallengeGoalWatcher>();
        case T::PurchaseAutoCollectForBusinesses:
            return Make<PurchaseAutoCollectForBusinessesChallengeGoalWatcher>();
        case T::HaveCostume:
            return Make<OwnUpgradeableGoalWatcher<::Costume>>();
        case T::UpgradeCostumeToLevel:
            return Make<UpgradeUpgradeableToLevelGoalWatcher<::Costume>>();
        case T::HaveCharacter:
            return Make<OwnUpgradeableGoalWatcher<::Character>>();
        case T::HaveRepeater:
            return Make<OwnUpgradeableGoalWatcher<::Repeater>>();
        case T::UpgradeCharacterToLevel:
            return Make<UpgradeUpgradeableToLevelGoalWatcher<::Character>>();
        case T::UpgradeRepeaterToLevel:
            return Make<UpgradeUpgradeableToLevelGoalWatcher<::Repeater>>();
    }
    return {};
}

ChallengeGoalPtr ChallengeGoalFactory::CreateChallengeGoal(const GoalDataPtr& goalData) {
    if (!goalData) {
        Core::Debug::LogError("#Challenge# No goal definition to make a goal of.");
        return nullptr;
    }
    ChallengeGoal::WatcherCreator watcherType = WatcherTypeFor(goalData->GoalTargetType());
    // An empty std::function tests false. This null comes without a log line, unlike the one for a
    // null definition, and a caller has to test for both.
    if (!watcherType)
        return nullptr;
    // The goal must be born in a shared pointer: ChallengeGoal derives from
    // enable_shared_from_this, which can only share an ownership that already exists.
    return std::make_shared<ChallengeGoal>(goalData, std::move(watcherType));
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
