/*
 * Turns business events and business state into goal progress handed to UpdateRecords. Some
 * watchers count what happens, such as a collection or the customers in a purchase; others use the
 * event only as a signal, read the business state afresh and report the whole value. Events carry
 * the content and data name they belong to, so callbacks compare them with the content remembered
 * at binding or subscription. A goal's data id is stored before the base set-up runs, because
 * subscribing depends on it. Clearing a subscription vector gives up its handles, and the switch
 * and unsubscribe paths rely on that.
 */
#include "seasonpass/goals/watchers/BusinessGoalWatchers.h"

#include "seasonpass/goals/watchers/WatcherSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

namespace {

// Finds a business by its exact data name and hands back its state as a value. An empty name is
// refused before the search, so a goal without a data id binds to nothing. An unknown name gives
// nullopt too, and callers treat both alike.
std::optional<ChallengeBusinessState> FindBusiness(UserDataContent content, const std::string& dataName) {
    if (dataName.empty())
        return std::nullopt;
    for (ChallengeBusinessState& business : Game().Businesses(content)) {
        if (business.dataName == dataName)
            return std::move(business);
    }
    return std::nullopt;
}

}  // namespace

// --- BoundBusinessGoalWatcher ------------------------------------------------

Engine::EventHandle BoundBusinessGoalWatcher::Setup(IChallengeGoal& goal,
                                                    std::function<void()> onProgressUpdated) {
    // Stored before the base set-up, so that a subscription made during it already looks up the
    // right business.
    _businessDataId = GoalDataId(goal);
    const Engine::EventHandle handle = ContentDependentGoalWatcher::Setup(goal, std::move(onProgressUpdated));
    // Bound whatever the goal's state, as the business's name is the description's too.
    CheckForBusinessUpdate(ActiveContent());
    // Tests the binding rather than the result of the call above: if the base set-up already
    // subscribed and bound the business, that call returns false although there is a first value
    // to report.
    if (isBound())
        OnBusinessBound();
    return handle;
}

// Unsubscribing keeps the binding, so on a restart in the same content the check skips the lookup
// and only refills the emptied _businessEvents.
void BoundBusinessGoalWatcher::SubscribeToUserDataUpdate() {
    ContentDependentGoalWatcher::SubscribeToUserDataUpdate();
    // A restarted goal takes up its bound business again.
    CheckForBusinessUpdate(ActiveContent());
}

void BoundBusinessGoalWatcher::UnsubscribeFromUserDataUpdate() {
    ContentDependentGoalWatcher::UnsubscribeFromUserDataUpdate();
    // Only the events go. _boundContent and the display name stay, so a stopped goal can still
    // name its business.
    _businessEvents.clear();
}

// The check returns true only for a new binding, so a notification that leaves the binding as it
// was does not run OnBusinessBound() again.
void BoundBusinessGoalWatcher::OnContentChanged(UserDataContent current, UserDataContent) {
    if (CheckForBusinessUpdate(current))
        OnBusinessBound();
}

// Works in three steps: drop the binding if the content is not targeted, drop it if it belongs to
// another content, then bind and subscribe where that is still to be done. For example, a goal of
// Both bound in Permanent sees the active content become TimeLimitedEvent: the old events are
// cleared, the same data name is looked up in the event, and the result is true if it is found
// there. If it is not, the watcher stays unbound and the result is false.
bool BoundBusinessGoalWatcher::CheckForBusinessUpdate(UserDataContent mode) {
    if (!IsTargetContent(mode)) {
        _businessEvents.clear();
        _boundContent = UserDataContent::None;
        return false;
    }
    const UserDataContent active = ActiveContent();
    // A goal of Both follows the active content's business.
    if (isBound() && _boundContent != active) {
        // The old subscription has to go with the old binding; otherwise the emptiness test
        // further down would find it and skip subscribing for the new one.
        _businessEvents.clear();
        _boundContent = UserDataContent::None;
    }
    bool bound = false;
    if (!isBound()) {
        const auto business = FindBusiness(active, _businessDataId);
        if (!business)
            return false;
        _boundContent = active;
        _boundDisplayName = business->displayName;
        bound = true;
    }
    // Set-up and subscribing both come through here. The test keeps a second pass from adding a
    // second subscription, which would report each event twice.
    if (_businessEvents.empty())
        SubscribeBusiness();
    return bound;
}

// Looks the business up again at each call, so the caller gets its present level and flags, not
// those at binding. The result is nullopt when unbound or when the business is no longer listed.
std::optional<ChallengeBusinessState> BoundBusinessGoalWatcher::boundBusiness() const {
    return isBound() ? FindBusiness(_boundContent, _businessDataId) : std::nullopt;
}

std::string BoundBusinessGoalWatcher::GetDataIDNameForDescription() {
    if (isBound())
        return _boundDisplayName;
    // Without a binding the name comes from the progress data, and is empty if that has none.
    return Game().ProgressDataName(UpgradeableType::Business, _businessDataId).value_or(std::string());
}

// The collected amount is ignored: a collection of 500 reports 1, just as one of 5 does.
void CollectFromBusinessChallengeGoalWatcher::SubscribeBusiness() {
    Listen(_businessEvents, Game().businessCollected, "business collections",
           [this](UserDataContent content, const std::string& business, double) {
               if (isBoundBusiness(content, business) && IsTargetContent())
                   UpdateRecords(1);
           });
}

void HaveBusinessAtCustomerLevelGoalWatcher::SubscribeBusiness() {
    Listen(_businessEvents, Game().businessCustomersAdded, "customers bought",
           [this](UserDataContent content, const std::string& business, int32_t) {
               if (isBoundBusiness(content, business) && IsTargetContent())
                   ReportLevel();
           });
}

// The business may already have the wanted level when it is bound, so the level is reported at
// once instead of at the next purchase.
void HaveBusinessAtCustomerLevelGoalWatcher::OnBusinessBound() {
    ReportLevel();
}

void HaveBusinessAtCustomerLevelGoalWatcher::ReportLevel() {
    const auto business = boundBusiness();
    if (!business)
        return;
    // Reports the whole level, not the customers just added. A business not yet built reports 0
    // whatever its level says, and a negative level is raised to 0.
    UpdateRecords(business->isBuilt ? std::max(0, business->level) : 0);
}

// --- HaveBusinessesAtCustomerLevelGoalWatcher ---------------------------------

Engine::EventHandle HaveBusinessesAtCustomerLevelGoalWatcher::Setup(IChallengeGoal& goal,
                                                                    std::function<void()> onProgressUpdated) {
    const Engine::EventHandle handle = ContentDependentGoalWatcher::Setup(goal, std::move(onProgressUpdated));
    if (IsTargetContent()) {
        // Subscribes only if the base set-up has not led to a subscription already.
        if (_customers.empty())
            SubscribeBusinesses(ActiveContent());
        // Counts the businesses that reached the level before the goal began.
        ReportCount();
    }
    return handle;
}

void HaveBusinessesAtCustomerLevelGoalWatcher::SubscribeToUserDataUpdate() {
    ContentDependentGoalWatcher::SubscribeToUserDataUpdate();
    if (IsTargetContent())
        SubscribeBusinesses(ActiveContent());
}

void HaveBusinessesAtCustomerLevelGoalWatcher::UnsubscribeFromUserDataUpdate() {
    ContentDependentGoalWatcher::UnsubscribeFromUserDataUpdate();
    _customers.clear();
    _watchedContent = UserDataContent::None;
}

// The old subscription and its content are dropped first, so a switch to a content outside the
// goal leaves nothing listening here.
void HaveBusinessesAtCustomerLevelGoalWatcher::OnContentChanged(UserDataContent current, UserDataContent) {
    _customers.clear();
    _watchedContent = UserDataContent::None;
    if (IsTargetContent(current))
        SubscribeBusinesses(ActiveContent());
}

// _watchedContent is None until Listen succeeds, so it names a content only while a subscription
// stands behind it. The callback compares each event with this field, not with a captured copy, so
// changing the field changes what it accepts.
void HaveBusinessesAtCustomerLevelGoalWatcher::SubscribeBusinesses(UserDataContent content) {
    _customers.clear();
    _watchedContent = UserDataContent::None;
    if (Listen(_customers, Game().businessCustomersAdded, "customers bought",
               [this](UserDataContent from, const std::string&, int32_t) {
                   if (from == _watchedContent && IsTargetContent())
                       ReportCount();
               }))
        _watchedContent = content;
}

// Recounts from scratch. With a wanted level of 25, built businesses at 30 and 25 and an unbuilt
// one at 40 give 2. A goal without a first secondary value has no level to compare with, and
// nothing is reported.
void HaveBusinessesAtCustomerLevelGoalWatcher::ReportCount() {
    const auto level = firstSecondaryValue();
    if (!level)
        return;
    int32_t count = 0;
    for (const ChallengeBusinessState& business : Game().Businesses(ActiveContent())) {
        // Compared as doubles because the wanted level may have a fraction: 2.5 is met by level 3,
        // not by level 2.
        if (business.isBuilt && double(business.level) >= *level)
            ++count;
    }
    UpdateRecords(count);
}

// --- HaveCustomersChallengeGoalWatcher -----------------------------------------

Engine::EventHandle HaveCustomersChallengeGoalWatcher::Setup(IChallengeGoal& goal,
                                                             std::function<void()> onProgressUpdated) {
    const Engine::EventHandle handle = ContentDependentGoalWatcher::Setup(goal, std::move(onProgressUpdated));
    // Customers owned before the goal began count as well, so the total is reported without
    // waiting for a purchase.
    if (IsTargetContent())
        ReportTotal();
    return handle;
}

void HaveCustomersChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    ContentDependentGoalWatcher::SubscribeToUserDataUpdate();
    if (IsTargetContent())
        SubscribeBusinesses(ActiveContent());
}

void HaveCustomersChallengeGoalWatcher::UnsubscribeFromUserDataUpdate() {
    ContentDependentGoalWatcher::UnsubscribeFromUserDataUpdate();
    _customers.clear();
    _watchedContent = UserDataContent::None;
}

void HaveCustomersChallengeGoalWatcher::OnContentChanged(UserDataContent current, UserDataContent) {
    _customers.clear();
    _watchedContent = UserDataContent::None;
    if (IsTargetContent(current))
        SubscribeBusinesses(ActiveContent());
}

// The content is recorded only once Listen has succeeded; until then the callback's comparison has
// None to work with.
void HaveCustomersChallengeGoalWatcher::SubscribeBusinesses(UserDataContent content) {
    _customers.clear();
    _watchedContent = UserDataContent::None;
    if (Listen(_customers, Game().businessCustomersAdded, "customers bought",
               [this](UserDataContent from, const std::string&, int32_t) {
                   if (from == _watchedContent && IsTargetContent())
                       ReportTotal();
               }))
        _watchedContent = content;
}

// Sums the levels of built businesses. With 10 and 3 in Permanent and 7 in the event, a goal of
// Both reports 20, while a goal of Permanent reports 13 when Permanent is active.
void HaveCustomersChallengeGoalWatcher::ReportTotal() {
    std::vector<UserDataContent> contents;
    if (targetContent() == UserDataContent::Both)
        contents = {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent};
    else
        contents = {ActiveContent()};
    // A double, so that adding many int levels cannot overflow.
    double total = 0;
    for (const UserDataContent content : contents) {
        for (const ChallengeBusinessState& business : Game().Businesses(content)) {
            if (business.isBuilt && business.level > 0)
                total += business.level;
        }
    }
    UpdateRecords(total);
}

// --- BusinessConditionGoalWatcher ------------------------------------------------

Engine::EventHandle BusinessConditionGoalWatcher::Setup(IChallengeGoal& goal,
                                                        std::function<void()> onProgressUpdated) {
    _businessDataId = GoalDataId(goal);
    const UserDataContent active = ActiveContent();
    // Bound before the base set-up, because SubscribeToUserDataUpdate() returns without listening
    // while there is no bound content. The binding is made only here, so subscribing again later
    // does not look for the business again.
    if (const auto business = FindBusiness(active, _businessDataId)) {
        _boundContent = active;
        _boundDisplayName = business->displayName;
    }
    const Engine::EventHandle handle = ChallengeGoalWatcher::Setup(goal, std::move(onProgressUpdated));
    if (IsTargetContent())
        ReportCondition();
    return handle;
}

void BusinessConditionGoalWatcher::SubscribeToUserDataUpdate() {
    _businessEvents.clear();
    if (_boundContent == UserDataContent::None)
        return;
    Listen(_businessEvents, businessEvent(), businessEventName(),
           [this](UserDataContent content, const std::string& business) {
               // The content is compared as well as the name, as a business in another content may
               // share the data name.
               if (content == _boundContent && business == _businessDataId && IsTargetContent())
                   ReportCondition();
           });
}

// The event only prompts the check; the answer comes from the business's present state. If the
// business cannot be found, nothing is reported, which is not the same as reporting 0.
void BusinessConditionGoalWatcher::ReportCondition() {
    if (_boundContent == UserDataContent::None)
        return;
    const auto business = FindBusiness(_boundContent, _businessDataId);
    if (!business)
        return;
    UpdateRecords(conditionHolds(*business) ? 1 : 0);
}

std::string BusinessConditionGoalWatcher::GetDataIDNameForDescription() {
    if (_boundContent != UserDataContent::None)
        return _boundDisplayName;
    return Game().ProgressDataName(UpgradeableType::Business, _businessDataId).value_or(std::string());
}

Engine::Subscribable<UserDataContent, const std::string&>* OwnBusinessChallengeGoalWatcher::businessEvent()
    const {
    return Game().businessPurchased;
}
// Looks at isPurchased, whereas the level and total watchers above look at isBuilt.
bool OwnBusinessChallengeGoalWatcher::conditionHolds(const ChallengeBusinessState& business) const {
    return business.isPurchased;
}

// The same event also feeds the watcher for any business below; there each purchase counts, here
// it only causes hasAutoCollect to be read again.
Engine::Subscribable<UserDataContent, const std::string&>*
PurchaseAutoCollectForBusinessChallengeGoalWatcher::businessEvent() const {
    return Game().businessAutoCollectPurchased;
}
bool PurchaseAutoCollectForBusinessChallengeGoalWatcher::conditionHolds(
    const ChallengeBusinessState& business) const {
    return business.hasAutoCollect;
}

// --- PurchaseCustomersChallengeGoalWatcher ----------------------------------------

Engine::EventHandle PurchaseCustomersChallengeGoalWatcher::Setup(IChallengeGoal& goal,
                                                                 std::function<void()> onProgressUpdated) {
    // Taken first: the first subscription honours it.
    _businessDataId = GoalDataId(goal);
    return ContentDependentGoalWatcher::Setup(goal, std::move(onProgressUpdated));
}

void PurchaseCustomersChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    ContentDependentGoalWatcher::SubscribeToUserDataUpdate();
    // Subscribes without asking whether the content is targeted; the callback makes that test for
    // each purchase.
    SubscribeBusinesses(ActiveContent());
}

void PurchaseCustomersChallengeGoalWatcher::UnsubscribeFromUserDataUpdate() {
    ContentDependentGoalWatcher::UnsubscribeFromUserDataUpdate();
    _customers.clear();
    _watchedContent = UserDataContent::None;
}

void PurchaseCustomersChallengeGoalWatcher::OnContentChanged(UserDataContent current, UserDataContent) {
    _customers.clear();
    _watchedContent = UserDataContent::None;
    if (IsTargetContent(current))
        SubscribeBusinesses(ActiveContent());
}

void PurchaseCustomersChallengeGoalWatcher::SubscribeBusinesses(UserDataContent content) {
    _customers.clear();
    _watchedContent = UserDataContent::None;
    if (Listen(_customers, Game().businessCustomersAdded, "customers bought",
               [this](UserDataContent from, const std::string& business, int32_t count) {
                   // Zero and negative counts are dropped, so an event cannot lower the progress.
                   if (from != _watchedContent || count <= 0)
                       return;
                   // An empty id lets every business through. With an id set, 10 customers bought
                   // there report 10, and those bought elsewhere report nothing.
                   if (!_businessDataId.empty() && business != _businessDataId)
                       return;
                   if (IsTargetContent())
                       UpdateRecords(count);
               }))
        _watchedContent = content;
}

// --- PurchaseAutoCollectForBusinessesChallengeGoalWatcher ---------------------------

void PurchaseAutoCollectForBusinessesChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    ContentDependentGoalWatcher::SubscribeToUserDataUpdate();
    _purchases.clear();
    _watchedContent = UserDataContent::None;
    if (Listen(_purchases, Game().businessAutoCollectPurchased, "automatic collections bought",
               [this](UserDataContent from, const std::string& business) {
                   if (from != _watchedContent || !IsTargetContent())
                       return;
                   // The event does not say whether the business is built, so its state is looked
                   // up. A business that is unbuilt or not listed adds nothing.
                   const auto state = FindBusiness(from, business);
                   if (state && state->isBuilt)
                       UpdateRecords(1);
               }))
        _watchedContent = ActiveContent();
}

void PurchaseAutoCollectForBusinessesChallengeGoalWatcher::UnsubscribeFromUserDataUpdate() {
    ContentDependentGoalWatcher::UnsubscribeFromUserDataUpdate();
    _purchases.clear();
    _watchedContent = UserDataContent::None;
}

void PurchaseAutoCollectForBusinessesChallengeGoalWatcher::OnContentChanged(UserDataContent current,
                                                                            UserDataContent) {
    // Takes down the base subscription as well as this one, then sets both up again for a targeted
    // content, so _watchedContent is taken from the content now active.
    UnsubscribeFromUserDataUpdate();
    if (IsTargetContent(current))
        SubscribeToUserDataUpdate();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
