/*
 * Runs the two leaderboard dialogs, each switching between a squad board and a friends board. A
 * derived Setup first puts dates, rewards and buttons in place and then calls the shared Setup,
 * which registers listeners and finally lets SetupTabs pick the opening tab and start loading. Tab
 * focus then drives the boards: the handler resets the board being left and loads or refreshes the
 * other. Errors come back through the boards' listeners and open a box over a counted overlay.
 * Nearly any call out of the dialog can end with it closed, so callbacks hold an Engine::Ref and
 * long methods test it again before touching members.
 */
#include "leaderboards/ui/LeaderboardDialogs.h"

#include <string>
#include <utility>

#include "core/Debug.h"
#include "data/records/DataTexts.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/LeaderboardSources.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "leaderboards/ui/LeaderboardTexts.h"
#include "ui/LeaderboardTab.h"
#include "ui/TabGroup.h"
#include "ui/ports/BasicDialog.h"

namespace Leaderboards {

using Moorfield::Core::Debug;

namespace {

// One condition shared by both focus handlers, which pass it to RefreshEventProgress, and by the
// squad board's error handler, which stays silent while it is false.
bool BothGlobalFlags() {
    return GlobalBoardsShown();
}

}  // namespace

// --- the shared part -------------------------------------------------------------------------------

void AbstractLeaderboardDialog::AddCloseCallback(DialogBase* dialog, std::function<void()> onClose) {
    // An empty std::function would throw when the event called it, so a missing callback is not
    // subscribed at all.
    if (dialog == nullptr || !onClose)
        return;
    // Lives as long as the dialog's event.
    (void)dialog->onClosed.Subscribe([onClose](DialogBase*) { onClose(); }).Release();
}

// Meant to run once per dialog. A second run would overwrite both error keys, and OnDestroy could
// then no longer remove the listeners added by the first.
void AbstractLeaderboardDialog::Setup() {
    // The callbacks below can outlive the dialog, so they capture this reference instead of
    // `this`; Get gives null once the dialog is gone.
    const Engine::Ref<AbstractLeaderboardDialog> self(this);
    if (ILeaderboardView* global = globalLeaderboard())
        global->ClearLeaderboardCaches();
    if (ILeaderboardView* friends = friendsLeaderboard())
        friends->ClearLeaderboardCaches();
    // The subscription is held in a member because dropping it ends it; OnDestroy does so by
    // assigning an empty one.
    if (LeaderboardSocial* social = LeaderboardSources::Get().social)
        _loggedOut = social->onLoggedOut().Subscribe([self] {
            if (AbstractLeaderboardDialog* dialog = self.Get())
                dialog->HandleLoggedOut();
        });
    // Both error listeners are in place before SetupTabs, which may start a load at once; a
    // failure reported during that load would otherwise find nobody listening.
    if (ILeaderboardView* friends = friendsLeaderboard())
        _friendsErrorKey = friends->AddErrorListener([self](const LeaderboardServiceError& error) {
            if (AbstractLeaderboardDialog* dialog = self.Get())
                dialog->HandleFriendsLeaderboardError(error);
        });
    if (ILeaderboardView* global = globalLeaderboard())
        _globalErrorKey = global->AddErrorListener([self](const LeaderboardServiceError& error) {
            if (AbstractLeaderboardDialog* dialog = self.Get())
                dialog->HandleGlobalLeaderboardError(error);
        });
    // The themed background is optional: without a theme, a blueprint or a container the dialog
    // simply opens without it.
    if (const EventThemeSettings* theme = LeaderboardUiSources::Get().CurrentEventTheme())
        if (const auto background = theme->leaderboardBackgroundBlueprint())
            if (Engine::Node* container = _eventBackgroundContainer.Get())
                Engine::Documents::Instantiate(*background, container);
    // Stays last, because a load or focus change started inside can close the dialog, after which
    // no member may be read here.
    SetupTabs();
}

// Picks the opening tab from two feature flags. Enabled and shown: the bucket is requested and the
// squad's tab gets focus. Enabled but not shown: the bucket is requested and the squad's board
// loaded, then the friends' tab gets focus and the squad's tab is disabled. Not enabled: the
// friends' tab opens straight away, whatever the second flag says.
void AbstractLeaderboardDialog::SetupTabs() {
    const Engine::Ref<AbstractLeaderboardDialog> self(this);
    if (TabGroup* group = _tabGroup.Get())
        group->Setup();
    // Shown until the bucket reply arrives, which switches it off and fills in the squad number.
    if (LeaderboardTab* tab = _globalTab.Get())
        tab->ShowLoadingState(true);
    if (Engine::RichText* text = _friendsTabText.Get())
        if (const LeaderboardConfigurationData* config = LeaderboardUiSources::Get().Config())
            text->SetText(config->friendsLeaderboardTabName());
    // Both OnFocus handlers are set before the FocusTab calls below, since selecting a tab through
    // the group reaches the dialog by way of OnFocus.
    if (LeaderboardTab* tab = _globalTab.Get())
        tab->OnFocus = [self] {
            if (AbstractLeaderboardDialog* dialog = self.Get())
                dialog->HandleGlobalTabFocus();
        };
    if (SingleTab* tab = _friendsTab.Get())
        tab->OnFocus = [self] {
            if (AbstractLeaderboardDialog* dialog = self.Get())
                dialog->HandleFriendsTabFocus();
        };

    const LeaderboardSources& sources = LeaderboardSources::Get();
    const bool enabled = sources.Feature(FeatureSettings::Feature::NonFriendLeaderboardEnabled);
    const bool shown = sources.Feature(FeatureSettings::Feature::NonFriendLeaderboardShow);
    if (enabled) {
        RequestBucketData(
            [self](const BucketData& bucket) {
                // The reply may come after the dialog has closed. The log line needs no dialog, so
                // it is written before the null test.
                AbstractLeaderboardDialog* dialog = self.Get();
                Debug::Log("Player is in bucket: " + std::to_string(bucket.bucketId()));
                if (dialog == nullptr)
                    return;
                if (LeaderboardTab* tab = dialog->_globalTab.Get())
                    tab->ShowLoadingState(false);
                // Ids count from 0 and squads from 1, so bucket 0 reads "SQUAD #1". Widening to 64
                // bits before adding keeps the largest 32-bit id, 2147483647, from overflowing.
                if (Engine::RichText* text = dialog->_globalTabText.Get())
                    text->SetText(Engine::Format(kSquadTabFormat, int64_t(bucket.bucketId()) + 1));
            },
            [](const LeaderboardServiceError& error) {
                Debug::Log("Unable to request Bucket Data from service: " + error.ToString());
            });
        // The request can answer within the call itself, as it does when the service is not
        // running, so the dialog is tested again before its members are used.
        if (!self)
            return;
        if (shown) {
            FocusTab(_globalTab.Get(), &AbstractLeaderboardDialog::HandleGlobalTabFocus);
            return;
        }
        if (ILeaderboardView* global = globalLeaderboard())
            global->Load();
        if (!self)
            return;
    }
    FocusTab(_friendsTab.Get(), &AbstractLeaderboardDialog::HandleFriendsTabFocus);
    if (!self)
        return;
    // ExitFriendsTab reads this state later: with the squad's tab disabled there is nowhere to go
    // back to, and leaving the friends' tab closes the dialog.
    if (LeaderboardTab* tab = _globalTab.Get())
        tab->Enable(false);
}

// Makes sure the tab's handler runs even if nothing changes in the group. A tab that is already
// selected, or a dialog without a group, gets the handler called directly; otherwise SelectTab
// moves the selection and the tab's OnFocus calls it. Without the direct call, opening on the
// group's preselected tab could leave its board unloaded.
void AbstractLeaderboardDialog::FocusTab(SingleTab* tab, void (AbstractLeaderboardDialog::*handler)()) {
    TabGroup* group = _tabGroup.Get();
    if (tab == nullptr)
        return;
    if (group == nullptr || group->selected() == tab)
        (this->*handler)();
    else
        group->SelectTab(tab);
}

// Leaves the friends' board before starting the squad's, so the two are not kept running side by
// side. HandleFriendsTabFocus mirrors this.
void AbstractLeaderboardDialog::HandleGlobalTabFocus() {
    const Engine::Ref<AbstractLeaderboardDialog> self(this);
    if (ILeaderboardView* friends = friendsLeaderboard())
        friends->Reset();
    // A board that loads now is fetched once: asking it again at once would
    // report one failure twice (two error dialogs).
    if (ILeaderboardView* global = globalLeaderboard()) {
        if (!global->isLoaded())
            global->Load();
        else
            global->RefreshEventProgress(BothGlobalFlags());
    }
    // Load can report an error at once, and handling it may close the dialog, hence the test
    // before the analytics touch isFirstFocus.
    if (self)
        HandleLeaderboardSwitchTelvarEvent("global");
}

void AbstractLeaderboardDialog::HandleFriendsTabFocus() {
    const Engine::Ref<AbstractLeaderboardDialog> self(this);
    if (ILeaderboardView* global = globalLeaderboard())
        global->Reset();
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    // While the tracking warning is needed, the friends' board is not loaded. The early return
    // also skips the analytics, so this focus neither sends an action nor clears isFirstFocus.
    if (sources.trackingWarningNeeded && sources.trackingWarningNeeded()) {
        if (GameScreenManager* screens = sources.Screens())
            screens->ShowATTWarningDialog();
        return;
    }
    if (ILeaderboardView* friends = friendsLeaderboard()) {
        if (!friends->isLoaded())
            friends->Load();
        else
            friends->RefreshEventProgress(BothGlobalFlags());
    }
    if (self)
        HandleLeaderboardSwitchTelvarEvent("social");
}

void AbstractLeaderboardDialog::HandleLeaderboardSwitchTelvarEvent(const char* source) {
    // The first focus comes from opening the dialog, not from a player's switch, so it just clears
    // the flag. Opening on the squad, then going to the friends and back, sends nothing, "social"
    // and "global" in that order.
    if (!isFirstFocus) {
        const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
        if (sources.sendAction)
            sources.sendAction(LeaderboardSwitchTelvarAction, source);
    }
    isFirstFocus = false;
}

void AbstractLeaderboardDialog::HandleGlobalLeaderboardError(const LeaderboardServiceError& error) {
    // With the squad's boards hidden, a background load may fail without the player having seen a
    // board, so its error opens no box.
    if (!BothGlobalFlags())
        return;
    GameScreenManager* screens = LeaderboardUiSources::Get().Screens();
    if (screens == nullptr) {
        Debug::LogError("#Leaderboards# " + error.ToString());
        return;
    }
    const Engine::Ref<AbstractLeaderboardDialog> self(this);
    // The box is created asynchronously, and `error` is a reference that may be gone by then, so
    // its message is copied into the callback.
    const std::string message = error.message();
    screens->ShowDialogAsync<BasicDialog>("BasicDialog", true, false, [self, message](BasicDialog* box) {
        AbstractLeaderboardDialog* dialog = self.Get();
        if (box == nullptr || dialog == nullptr)
            return;
        // Counted here and taken back in the onClosed callback below. The two belong together: a
        // missing HideOverlay would leave the overlay over the dialog.
        dialog->ShowOverlay();
        // The subscription goes into a list because several boxes can be open together, and each
        // needs its own closing callback. Entries stay until OnDestroy clears the list.
        dialog->_errorDialogClosings.push_back(box->onClosed.Subscribe([self](DialogBase*) {
            if (AbstractLeaderboardDialog* owner = self.Get()) {
                owner->HideOverlay();
                if (ILeaderboardView* global = owner->globalLeaderboard())
                    global->Reset();
            }
        }));
        box->Initialize("ERROR", message, LeaderboardUiSources::Get().Text(DataTexts::okButton), {}, {}, true,
                        true, true);
    });
}

void AbstractLeaderboardDialog::HandleFriendsLeaderboardError(const LeaderboardServiceError& error) {
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    // The error arrives as its base type. The connect error is passed on when the friends' service
    // supplied one; for other errors the pointer stays null and the message alone describes the
    // failure.
    const auto* friendsError = dynamic_cast<const FacebookLeaderboardServiceError*>(&error);
    const FacebookConnectServiceError* connectError =
        friendsError != nullptr && friendsError->HasFacebookConnectError()
            ? &*friendsError->facebookConnectServiceError()
            : nullptr;
    const Engine::Ref<AbstractLeaderboardDialog> self(this);
    // What follows once the error is dealt with, shared by the two paths below. ExitFriendsTab
    // comes last because it may close the dialog.
    const auto closed = [self] {
        if (AbstractLeaderboardDialog* dialog = self.Get()) {
            dialog->HideOverlay();
            if (ILeaderboardView* friends = dialog->friendsLeaderboard())
                friends->Reset();
            dialog->ExitFriendsTab();
        }
    };
    // With no error dialog hooked up, the error is logged and the friends' tab is left at once, so
    // the player is not kept on a board that failed.
    if (!sources.showFacebookError) {
        Debug::LogError("#Leaderboards# " + error.ToString());
        closed();
        return;
    }
    // The first callback adds an overlay request and the second takes it back before leaving the
    // friends' tab.
    sources.showFacebookError(
        connectError, error.message(),
        [self] {
            if (AbstractLeaderboardDialog* dialog = self.Get())
                dialog->ShowOverlay();
        },
        closed);
}

// The friends' board depends on the social login, so it is reset before the dialog moves away from
// it.
void AbstractLeaderboardDialog::HandleLoggedOut() {
    if (ILeaderboardView* friends = friendsLeaderboard())
        friends->Reset();
    ExitFriendsTab();
}

void AbstractLeaderboardDialog::ExitFriendsTab() {
    LeaderboardTab* global = _globalTab.Get();
    // SetupTabs disables the squad's tab unless its board is both enabled and shown. A missing or
    // disabled tab therefore means there is no other board to show, and the dialog closes.
    if (global != nullptr && global->isEnabled()) {
        FocusTab(global, &AbstractLeaderboardDialog::HandleGlobalTabFocus);
        return;
    }
    Close();
}

void AbstractLeaderboardDialog::ShowOverlay() {
    // Requests are counted because error boxes can overlap. With two open the count is 2; closing
    // one gives 1 and the overlay stays, closing the other gives 0 and HideOverlay turns it off.
    ++_numOfOverlayRequests;
    if (Engine::Node* overlay = _overlay.Get(); overlay != nullptr && _numOfOverlayRequests > 0)
        overlay->SetActive(true);
}

void AbstractLeaderboardDialog::HideOverlay() {
    --_numOfOverlayRequests;
    if (Engine::Node* overlay = _overlay.Get(); overlay != nullptr && _numOfOverlayRequests <= 0)
        overlay->SetActive(false);
}

// Undoes Setup. Each listener is removed before its board is reset, so nothing the reset reports
// comes back to a dialog being torn down. The boards are looked up again and may already be gone.
void AbstractLeaderboardDialog::OnDestroy() {
    if (ILeaderboardView* global = globalLeaderboard()) {
        global->RemoveErrorListener(_globalErrorKey);
        global->Reset();
    }
    if (ILeaderboardView* friends = friendsLeaderboard()) {
        friends->RemoveErrorListener(_friendsErrorKey);
        friends->Reset();
    }
    _loggedOut = {};
    // Ends the closing callbacks of error boxes that are still open; they can outlast this dialog.
    _errorDialogClosings.clear();
    if (LeaderboardTab* tab = _globalTab.Get())
        tab->OnFocus = nullptr;
    if (SingleTab* tab = _friendsTab.Get())
        tab->OnFocus = nullptr;
}

// --- during the event ------------------------------------------------------------------------------

void EventLeaderboardDialog::SetLeaderboardRewards(const LeaderboardRewardResponseData& reply) {
    // Kept as a member because Setup reads it to place the list and the rewards button. A reply
    // given after Setup would reach the board but leave that layout as it was.
    currentEventRewards = reply;
    if (GlobalLeaderboard* global = _globalLeaderboard.Get())
        global->SetEventRewards(currentEventRewards);
}

// Everything the boards need, dates above all, is set before the shared Setup at the end, because
// that call can start loading them.
void EventLeaderboardDialog::Setup() {
    const Engine::Ref<EventLeaderboardDialog> self(this);
    if (Engine::Button* close = _closeButton.Get())
        _closeClick = close->onClick.Subscribe([self] {
            if (EventLeaderboardDialog* dialog = self.Get())
                dialog->HandleCloseButtonPress();
        });
    if (FacebookEventLeaderboard* friends = _friendsLeaderboard.Get())
        friends->SetDateTargets(LeaderboardDateTargets::UtcNow);
    if (GlobalLeaderboard* global = _globalLeaderboard.Get()) {
        global->SetDateTargets(LeaderboardDateTargets::UtcNow);
        global->EnableActivePlayerPanelRewardButton(true);
    }
    if (Engine::RichText* text = _rewardButtonText.Get())
        text->SetText(LeaderboardUiSources::Get().Text(LeaderboardTexts::leaderboardRewards));
    if (Engine::Button* rewards = _rewardsButton.Get())
        _rewardsClick = rewards->onClick.Subscribe([self] {
            if (EventLeaderboardDialog* dialog = self.Get())
                dialog->HandleRewardsPressed();
        });
    // Decides two things that must agree: how far down the squad's list reaches and whether the
    // rewards button takes the space below it.
    const bool hasRewards = currentEventRewards.HasRewards();
    // Moves the list's lower edge alone; the left offset is read back and kept.
    if (Engine::RectTransform* list = _globalListTransform.Get())
        list->SetOffsetMin({list->offsetMin().x, hasRewards ? _globalListBottomWithRewardsButton
                                                            : _globalListBottomWithoutRewardsButton});
    // Handles hiding only. With rewards, the button keeps the active state it has in the
    // blueprint.
    if (!hasRewards)
        if (Engine::Button* rewards = _rewardsButton.Get())
            rewards->node()->SetActive(false);
    AbstractLeaderboardDialog::Setup();
}

void EventLeaderboardDialog::HandleRewardsPressed() {
    Features::Events::LTE_Events::ShowLeaderboardRewards(-1);
}

void EventLeaderboardDialog::RequestBucketData(std::function<void(const BucketData&)> onComplete,
                                               std::function<void(const LeaderboardServiceError&)> onError) {
    GlobalLeaderboardService* service = LeaderboardServices::Get().global;
    // Without a service the error callback runs before this method returns, so callers must be
    // ready for an answer during the call. It is called untested and must not be empty.
    if (service == nullptr) {
        onError(LeaderboardServiceError("The global leaderboard service is not running."));
        return;
    }
    service->RequestBucketData(std::move(onComplete), std::move(onError));
}

// The shared teardown runs first, then the click subscriptions end, so a button press can no
// longer reach this dialog.
void EventLeaderboardDialog::OnDestroy() {
    AbstractLeaderboardDialog::OnDestroy();
    _closeClick = {};
    _rewardsClick = {};
}

// --- after the event -------------------------------------------------------------------------------

void EventResultsLeaderboardDialog::ShowDialog(std::function<void()> onClose) {
    ShowLeaderboardDialog<EventResultsLeaderboardDialog>(kLookupKey, std::move(onClose));
}

// Works out whether the player's final rank pays before filling in the button label that depends
// on it, and calls the shared Setup last, once both boards have their dates and the squad's board
// its rewards.
void EventResultsLeaderboardDialog::Setup() {
    const LeaderboardResults results = LeaderboardServices::Get().latestResults;
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    std::optional<ActiveRewardTier> tier;
    // The backend's reply wins whenever it has rewards; the asset's tiers are the fallback. Both
    // are asked with the bucket's maximum size and the player's rank. A player without an entry
    // has no rank, so `tier` stays empty.
    if (_leaderboardRewardResponseData.HasRewards()) {
        Debug::Log("#Leaderboards# Showing Leaderboard Results using Server Data");
        if (results.activeEntry)
            tier = _leaderboardRewardResponseData.GetReward(results.maxBucketSize, results.activeEntry->rank);
    } else {
        Debug::Log("#Leaderboards# Showing Leaderboard Results using Asset Bundle");
        const std::shared_ptr<RewardsTiersData> asset =
            sources.summaryRewardTiers ? sources.summaryRewardTiers() : nullptr;
        if (asset && results.activeEntry)
            tier = asset->GetReward(results.maxBucketSize, results.activeEntry->rank);
    }
    // No tier and a tier that does not pay count the same: the button then reads "done" instead of
    // inviting the player to continue to rewards.
    _playerHasReward = tier && tier->hasReward();

    if (Engine::RichText* header = _eventResultsHeaderText.Get())
        if (const LeaderboardConfigurationData* config = sources.Config())
            header->SetText(config->leaderboardFinalResultsTitle());
    if (Engine::RichText* label = _rewardsButtonText.Get()) {
        const LeaderboardConfigurationData* config = sources.Config();
        label->SetText(_playerHasReward ? (config != nullptr ? config->continueToRewards() : std::string())
                                        : sources.Text(LeaderboardTexts::done));
    }
    const Engine::Ref<EventResultsLeaderboardDialog> self(this);
    if (Engine::Button* close = _closeButton.Get())
        _closeClick = close->onClick.Subscribe([self] {
            if (EventResultsLeaderboardDialog* dialog = self.Get())
                dialog->HandleCloseButtonPress();
        });
    if (Engine::Button* rewards = _rewardsButton.Get())
        _rewardsClick = rewards->onClick.Subscribe([self] {
            if (EventResultsLeaderboardDialog* dialog = self.Get())
                dialog->HandleContinueButtonPress();
        });
    // The layout shows one of the two buttons, not both: the rewards button for CollectRewards,
    // the close button otherwise. The field is a plain integer, so a stored value other than 1
    // acts like View.
    const bool collect = _layout == int32_t(Layout::CollectRewards);
    if (Engine::Button* close = _closeButton.Get())
        close->node()->SetActive(!collect);
    if (Engine::Button* rewards = _rewardsButton.Get())
        rewards->node()->SetActive(collect);
    if (FacebookResultsLeaderboard* friends = _friendsLeaderboard.Get())
        friends->SetDateTargets(LeaderboardDateTargets::EventEndTime);
    if (GlobalResultsLeaderboard* global = _globalResultsLeaderboard.Get()) {
        global->SetDateTargets(LeaderboardDateTargets::EventEndTime);
        global->SetEventRewards(_leaderboardRewardResponseData);
    }
    AbstractLeaderboardDialog::Setup();
}

// Anchors that no longer resolve are skipped, so the result can be shorter than the list, or
// empty, and an index into it need not match the anchor's index. The z coordinate is dropped.
std::vector<Engine::Vector2> EventResultsLeaderboardDialog::rewardExplosionPoints() const {
    std::vector<Engine::Vector2> points;
    for (const Engine::NodeReference& anchor : _rewardExplosionTransforms)
        if (Engine::Node* node = anchor.Get()) {
            const Engine::Vector3 world = Engine::GetTransform(node)->position();
            points.push_back({world.x, world.y});
        }
    return points;
}

void EventResultsLeaderboardDialog::HandleContinueButtonPress() {
    const Engine::Ref<EventResultsLeaderboardDialog> self(this);
    // Invoked before closing, while the anchors still have positions. It fires whether or not the
    // player's rank pays, so a listener that cares must check playerHasReward. The points are a
    // temporary: a listener that needs them later has to copy them.
    OnCollect.Invoke(rewardExplosionPoints());
    // A listener may close the dialog itself, in which case there is nothing left to close.
    if (self)
        HandleCloseButtonPress();
}

void EventResultsLeaderboardDialog::RequestBucketData(
    std::function<void(const BucketData&)> onComplete,
    std::function<void(const LeaderboardServiceError&)> onError) {
    GlobalResultsLeaderboardService* service = LeaderboardServices::Get().results;
    // Same contract as in EventLeaderboardDialog, but the bucket comes from the service of the
    // ended event.
    if (service == nullptr) {
        onError(LeaderboardServiceError("The leaderboard results service is not running."));
        return;
    }
    service->RequestBucketData(std::move(onComplete), std::move(onError));
}

void EventResultsLeaderboardDialog::OnDestroy() {
    AbstractLeaderboardDialog::OnDestroy();
    _closeClick = {};
    _rewardsClick = {};
}

// --- registration ----------------------------------------------------------------------------------

namespace {

// The fields both dialogs inherit, described once for each concrete type D. The template arguments
// are spelled out because `&D::_overlay` has the base class's member-pointer type; deduction would
// give AbstractLeaderboardDialog instead of D.
template <class D>
std::vector<Engine::FieldDescription> SharedFields() {
    using F = Engine::Fields;
    return {
        F::Field<D, Engine::NodeReference>("_eventBackgroundContainer", &D::_eventBackgroundContainer),
        F::Field<D, Engine::NodeReference>("_overlay", &D::_overlay),
        F::Field<D, Engine::ComponentReference<TabGroup>>("_tabGroup", &D::_tabGroup),
        F::Field<D, Engine::ComponentReference<LeaderboardTab>>("_globalTab", &D::_globalTab),
        F::Field<D, Engine::ComponentReference<Engine::RichText>>("_globalTabText", &D::_globalTabText),
        F::Field<D, Engine::ComponentReference<SingleTab>>("_friendsTab", &D::_friendsTab),
        F::Field<D, Engine::ComponentReference<Engine::RichText>>("_friendsTabText", &D::_friendsTabText)};
}

}  // namespace

void EventLeaderboardDialog::RegisterType() {
    using F = Engine::Fields;
    using D = EventLeaderboardDialog;
    std::vector<Engine::FieldDescription> fields = SharedFields<D>();
    // The temporary vector lives for the whole loop and its elements are not const, so each
    // description can be moved into `fields`.
    for (auto& field : std::vector<Engine::FieldDescription>{
             F::Field("_friendsLeaderboard", &D::_friendsLeaderboard),
             F::Field("_globalLeaderboard", &D::_globalLeaderboard),
             F::Field("_closeButton", &D::_closeButton), F::Field("_rewardsButton", &D::_rewardsButton),
             F::Field("_rewardButtonText", &D::_rewardButtonText),
             F::Field("_globalListBottomWithRewardsButton", &D::_globalListBottomWithRewardsButton),
             F::Field("_globalListBottomWithoutRewardsButton", &D::_globalListBottomWithoutRewardsButton),
             F::Field("_globalListTransform", &D::_globalListTransform)})
        fields.push_back(std::move(field));
    F::Register<D, Engine::SerializableComponent>("EventLeaderboardDialog", std::move(fields));
}

void EventResultsLeaderboardDialog::RegisterType() {
    using F = Engine::Fields;
    using D = EventResultsLeaderboardDialog;
    std::vector<Engine::FieldDescription> fields = SharedFields<D>();
    // A new blueprint field of this dialog needs an entry here as well as its member. The value
    // given with `_layout` repeats the member's initialiser, so the two should change together.
    for (auto& field : std::vector<Engine::FieldDescription>{
             F::Field("_friendsLeaderboard", &D::_friendsLeaderboard),
             F::Field("_globalResultsLeaderboard", &D::_globalResultsLeaderboard),
             F::Field("_eventResultsHeaderText", &D::_eventResultsHeaderText),
             F::Field("_closeButton", &D::_closeButton), F::Field("_rewardsButton", &D::_rewardsButton),
             F::Field("_rewardsButtonText", &D::_rewardsButtonText),
             F::Field("_rewardExplosionTransforms", &D::_rewardExplosionTransforms),
             F::Field("_layout", &D::_layout, int32_t(Layout::CollectRewards))})
        fields.push_back(std::move(field));
    F::Register<D, Engine::SerializableComponent>("EventResultsLeaderboardDialog", std::move(fields));
}

}  // namespace Leaderboards
