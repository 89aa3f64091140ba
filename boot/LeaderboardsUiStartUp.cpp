/*
 * Connects the leaderboard screens to the running game by filling three shared objects with
 * callbacks: the sources the boards' UI reads, the hooks the event leaderboard's controller uses
 * to open dialogs, and the rules of the HUD's leaderboard button. Install takes providers for the
 * data and the screen manager plus a plain player pointer, and the callbacks capture these and
 * look up the live objects each time they run. A missing player, data manager or screen manager
 * therefore gives a default answer or no dialog. Clear empties what Install filled, which also
 * lets go of the captured player pointer.
 */
#include "boot/LeaderboardsUiStartUp.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "analytics/ports/Telvar.h"
#include "backend/FacebookFriendsDialog.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/DataReferences.h"
#include "data/records/EventSkin.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Wiring.h"
#include "events/records/EventData.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/LeaderboardController.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "leaderboards/ui/LeaderboardDialogs.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "leaderboards/ui/RewardTierDialogs.h"
#include "map/HudButtons.h"
#include "player/UserDataService.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"

namespace LeaderboardsUiStartUp {

namespace {

using Leaderboards::LeaderboardUiSources;

// Walks from player to user data to summary and gives null at the first missing step. Nothing is
// cached, so callers see the user data that is current at the moment of the call.
std::shared_ptr<EventSummaryState> SummaryOf(UserDataService* player) {
    const auto user = player != nullptr ? player->userData() : nullptr;
    return user != nullptr ? user->eventSummaryState() : nullptr;
}

// The summary's tiers asset, by the path the summary keeps; null without one.
std::shared_ptr<RewardsTiersData> TiersOf(UserDataService* player) {
    const auto summary = SummaryOf(player);
    const std::string path = summary != nullptr ? summary->leaderboardRewardsPath() : std::string();
    // An empty path stands for both a missing summary and a summary that keeps no path, so no
    // asset reference is built in either case.
    if (path.empty())
        return nullptr;
    Moorfield::Services::AssetManagement::AssetReferenceRewardsTiersData reference(path);
    return reference.asset();
}

// A close callback that lives as long as the dialog.
void OnClose(DialogBase* dialog, std::function<void()> onClose) {
    // An empty callback is not subscribed, since calling an empty std::function throws. Release
    // gives up the subscription handle, so the subscription does not end with this statement. Each
    // call subscribes anew, so use it once for each request to open.
    if (dialog != nullptr && onClose)
        (void)dialog->onClosed.Subscribe([onClose = std::move(onClose)](DialogBase*) { onClose(); })
            .Release();
}

// The dialogs the event leaderboard's controller opens, over the screen manager.
void FillControllerDialogs(const std::function<GameScreenManager*()>& screens,
                           const std::function<const DataManager*()>& data) {
    using Features::Events::Leaderboard::LeaderboardControllerHooks;
    using Leaderboards::EventLeaderboardDialog;
    using Leaderboards::EventResultsLeaderboardDialog;
    using Leaderboards::LeaderboardRewardsDialog;
    using Leaderboards::RewardTierDialog;
    LeaderboardControllerHooks& hooks = LeaderboardControllerHooks::Get();
    // Asks for the screen manager at the time a dialog is opened, not when the hooks are filled.
    // It logs when there is none and still returns null, so each hook has to test the result.
    const auto manager = [screens]() -> GameScreenManager* {
        GameScreenManager* found = screens ? screens() : nullptr;
        if (found == nullptr)
            Moorfield::Core::Debug::LogError(
                "#Leaderboards# No screen manager to open a leaderboard dialog.");
        return found;
    };
    // The reply arrives by reference but the dialog comes later, so the inner callback keeps its
    // own copy of the reply and of the close callback.
    hooks.openEventLeaderboardDialog = [manager](const LeaderboardRewardResponseData& reply,
                                                 std::function<void()> onClose) {
        GameScreenManager* screensNow = manager();
        if (screensNow == nullptr)
            return;
        // When the dialog is already up, no second one is shown. The new close callback is
        // attached to the open dialog, and the new reply is not passed to it.
        if (EventLeaderboardDialog* open = screensNow->GetDialog<EventLeaderboardDialog>()) {
            OnClose(open, std::move(onClose));
            return;
        }
        screensNow->ShowDialogAsync<EventLeaderboardDialog>(
            EventLeaderboardDialog::kLookupKey, false, false,
            [reply, onClose = std::move(onClose)](EventLeaderboardDialog* dialog) {
                // Without a dialog nothing is set up and onClose is not run, so a caller can't
                // count on it after every request.
                if (dialog == nullptr)
                    return;
                // Subscribed before Setup, so a close that happens during Setup still reaches the
                // caller.
                OnClose(dialog, onClose);
                dialog->SetLeaderboardRewards(reply);
                dialog->Setup();
            });
    };
    // The friends dialog takes no rewards, so the reply parameter stays unnamed. Otherwise it
    // follows the event dialog's path: reuse an open one, or else show a new one.
    hooks.openFacebookFriendsDialog = [manager](const LeaderboardRewardResponseData&,
                                                std::function<void()> onClose) {
        GameScreenManager* screensNow = manager();
        if (screensNow == nullptr)
            return;
        if (FacebookFriendsDialog* open = screensNow->GetDialog<FacebookFriendsDialog>()) {
            OnClose(open, std::move(onClose));
            return;
        }
        screensNow->ShowDialogAsync<FacebookFriendsDialog>(
            "FacebookFriendsLeadboardDialog", false, false,
            [onClose = std::move(onClose)](FacebookFriendsDialog* dialog) {
                if (dialog == nullptr)
                    return;
                OnClose(dialog, onClose);
                dialog->Setup();
            });
    };
    // The one hook here that uses ShowDialogSync, and it has no close callback. The provider's
    // shared pointer is captured by value, which keeps the provider alive for as long as the
    // callback exists.
    hooks.openRewardsDialog =
        [manager](const std::shared_ptr<Leaderboards::GlobalLeaderboardPlayerProvider>& provider,
                  const Leaderboards::LeaderboardResults& results, const LeaderboardRewardResponseData& reply,
                  int32_t scrollToTierPlacement) {
            if (GameScreenManager* screensNow = manager())
                screensNow->ShowDialogSync<LeaderboardRewardsDialog>(
                    LeaderboardRewardsDialog::kLookupKey, true, true,
                    [provider, results, reply, scrollToTierPlacement](LeaderboardRewardsDialog* dialog) {
                        if (dialog == nullptr)
                            return;
                        dialog->SetResults(provider, results);
                        dialog->SetLeaderboardRewards(reply);
                        dialog->Setup(scrollToTierPlacement);
                    });
        };
    hooks.openResultsDialog = [manager](const LeaderboardRewardResponseData& reply,
                                        std::function<void(const std::vector<Engine::Vector2>&)> onCollect,
                                        std::function<void()> onClosed) {
        if (GameScreenManager* screensNow = manager())
            screensNow->ShowDialogAsync<EventResultsLeaderboardDialog>(
                EventResultsLeaderboardDialog::kLookupKey, false, false,
                [reply, onCollect = std::move(onCollect),
                 onClosed = std::move(onClosed)](EventResultsLeaderboardDialog* dialog) {
                    if (dialog == nullptr)
                        return;
                    OnClose(dialog, onClosed);
                    // The collect callback is optional. When given, it is subscribed before Setup
                    // and its handle released, in the same way as the close callback.
                    if (onCollect)
                        (void)dialog->OnCollect.Subscribe(onCollect).Release();
                    dialog->SetEventRewards(reply);
                    dialog->Setup();
                });
    };
    // Here the placement goes unchanged to both calls, unlike the asset variant below, which
    // shifts it by one for Setup.
    hooks.openServerTierDialog = [manager](int32_t placement, const LeaderboardRewardResponseData& reply,
                                           int32_t rank, std::function<void()> onClosed) {
        if (GameScreenManager* screensNow = manager())
            screensNow->ShowDialogAsync<RewardTierDialog>(
                RewardTierDialog::kLookupKey, true, false,
                [placement, reply, rank, onClosed = std::move(onClosed)](RewardTierDialog* dialog) {
                    if (dialog == nullptr)
                        return;
                    OnClose(dialog, onClosed);
                    dialog->SetupWithServerData(placement, reply);
                    dialog->Setup(placement, rank);
                });
    };
    // Captures the tiers by shared pointer, so the asset stays loaded until the dialog's callback
    // has used it.
    hooks.openAssetTierDialog = [manager](int32_t placement, const std::shared_ptr<RewardsTiersData>& tiers,
                                          const Leaderboards::LeaderboardResults& results, int32_t rank,
                                          std::function<void()> onClosed) {
        if (GameScreenManager* screensNow = manager())
            screensNow->ShowDialogAsync<RewardTierDialog>(
                RewardTierDialog::kLookupKey, true, false,
                [placement, tiers, results, rank, onClosed = std::move(onClosed)](RewardTierDialog* dialog) {
                    if (dialog == nullptr)
                        return;
                    OnClose(dialog, onClosed);
                    // Without tiers only the asset step is skipped and Setup still runs. With
                    // placement 3, SetupWithAssetBundle gets 3 and Setup gets 2.
                    if (tiers != nullptr)
                        dialog->SetupWithAssetBundle(placement, *tiers, results);
                    // The asset's tiers count from 1; the icon and banner lists from 0.
                    dialog->Setup(placement - 1, rank);
                });
    };
    hooks.openErrorDialog = [manager, data](const std::string& message) {
        GameScreenManager* screensNow = manager();
        if (screensNow == nullptr)
            return;
        const DataManager* game = data ? data() : nullptr;
        const UILocalizationSettings* texts = game != nullptr ? game->uiLocalizationSettings() : nullptr;
        // The literal is used when there are no text settings at all, so an error raised before
        // the game data exists still has a button label.
        const std::string ok = texts != nullptr ? texts->Get(UiTextKey{"_okButton"}).GetLocalized() : "OK";
        screensNow->ShowDialogAsync<BasicDialog>(
            "BasicDialog", true, false, [message, ok](BasicDialog* dialog) {
                if (dialog != nullptr)
                    dialog->Initialize("ERROR", message, ok, {}, {}, true, true, true);
            });
    };
}

}  // namespace

// Call on start, and pair it with Clear. The callbacks keep the raw player pointer and test it
// only for null, so the player must outlive them.
void Install(Parts parts) {
    Engine::Wiring::Installer installing("boot: LeaderboardsUiStartUp::Install (LeaderboardsUiStartUp)");
    // The providers are copied and called at each read, so a data manager that appears or changes
    // after Install is picked up without installing again.
    const auto data = parts.data;
    const auto screens = parts.screens;
    UserDataService* player = parts.player;
    LeaderboardUiSources s;
    // Hands out a borrowed pointer: the data manager keeps ownership, so readers should ask again
    // rather than store it.
    s.config = [data]() -> const LeaderboardConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->leaderboardConfigurationData.get() : nullptr;
    };
    s.friendsConfig = [data]() -> const FacebookFriendsConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->facebookFriendsConfigurationData.get() : nullptr;
    };
    // Gives an empty string while there are no text settings, in contrast to the error dialog's
    // literal fallback.
    s.uiText = [data](UiTextKey key) {
        const DataManager* game = data ? data() : nullptr;
        const UILocalizationSettings* texts = game != nullptr ? game->uiLocalizationSettings() : nullptr;
        return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
    };
    // Without a player the content mode counts as Permanent.
    s.contentMode = [player] {
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    // False covers three cases: no summary or path, no tiers asset, and tiers that hold no
    // rewards.
    s.eventHasLeaderboardRewards = [player] {
        const auto tiers = TiersOf(player);
        return tiers != nullptr && tiers->HasRewards();
    };
    s.summaryRewardTiers = [player] { return TiersOf(player); };
    // A summary can belong to an earlier event, so its id is compared with the scheduled event's.
    // With no summary, data or scheduled event the answer is false.
    s.summaryIsForCurrentEvent = [player, data] {
        const auto summary = SummaryOf(player);
        const DataManager* game = data ? data() : nullptr;
        if (summary == nullptr || game == nullptr || game->scheduledEventData == nullptr)
            return false;
        return summary->IsForCurrentEvent(game->scheduledEventData->eventID());
    };
    s.summaryEventId = [player] {
        const auto summary = SummaryOf(player);
        return summary != nullptr ? summary->eventID() : std::string();
    };
    // Null until there is both a data manager and an event skin, so readers need a fallback theme.
    s.theme = [data]() -> const EventThemeSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && game->eventSkin != nullptr ? game->eventSkin->themeSettings() : nullptr;
    };
    s.screens = screens;
    s.pictures = parts.pictures;
    s.sendAction = [](const std::string& action, const std::string& source) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent(action, source));
    };
    s.showFacebookError = [](const FacebookConnectServiceError* error, const std::string& message,
                             std::function<void()> ready, std::function<void()> closed) {
        FacebookFriendsDialogUtilities::ShowErrorDialog(error, message, std::move(ready), std::move(closed));
    };
    s.breadcrumb = [](const std::string& message, const std::map<std::string, std::string>& metadata) {
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(message, metadata,
                                                         Utilities::BugSnag::BreadcrumbType::State);
    };
    // The sources are built in a local and moved into the shared object in one step. After this s
    // must not be read, which is why the next call uses the local screens.
    LeaderboardUiSources::Get() = std::move(s);
    FillControllerDialogs(screens, data);

    // The HUD's leaderboard button: in the event it asks the event hub for the leaderboard.
    LeaderboardButton::Rules& rules = LeaderboardButton::rules();
    rules.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    // No summary counts as not viewed.
    rules.hasViewedLeaderboard = [player] {
        const auto summary = SummaryOf(player);
        return summary != nullptr && summary->hasViewedLeaderboard();
    };
    // Without a summary the write is dropped, so hasViewedLeaderboard goes on answering false.
    rules.setHasViewedLeaderboard = [player](bool viewed) {
        if (const auto summary = SummaryOf(player))
            summary->SetHasViewedLeaderboard(viewed);
    };
    rules.raiseEventLeaderboard = [] { Features::Events::LTE_Events::HudButtonClicked(); };
    rules.noConnectionTexts = [data](bool inEvent) {
        LeaderboardButton::Texts texts;
        const DataManager* game = data ? data() : nullptr;
        if (game == nullptr)
            return texts;
        // In an event the leaderboard's own texts are used. Outside one, or when the leaderboard
        // configuration is missing, the friends configuration supplies them. If neither applies,
        // title and body keep their defaults.
        if (inEvent && game->leaderboardConfigurationData != nullptr) {
            texts.title = game->leaderboardConfigurationData->noInternetConnectionTitle();
            texts.body = game->leaderboardConfigurationData->noInternetConnectionBody();
        } else if (game->facebookFriendsConfigurationData != nullptr) {
            texts.title = game->facebookFriendsConfigurationData->noConnectionTitle().GetLocalized();
            texts.body = game->facebookFriendsConfigurationData->noConnectionBody().GetLocalized();
        }
        // The button text is filled apart from the branches above, so it is set even when title
        // and body are not.
        if (const UILocalizationSettings* ui = game->uiLocalizationSettings())
            texts.ok = ui->Get(UiTextKey{"_okButton"}).GetLocalized();
        return texts;
    };
}

// Run it before the player goes away, because it drops the callbacks that hold the pointer.
// Afterwards the hooks are empty functions, and calling one without testing it throws.
void Clear() {
    Engine::Wiring::Installer installing("boot: LeaderboardsUiStartUp::Clear (LeaderboardsUiStartUp)");
    LeaderboardUiSources::Get() = LeaderboardUiSources();
    LeaderboardButton::rules() = {};
    auto& hooks = Features::Events::Leaderboard::LeaderboardControllerHooks::Get();
    // The hooks are emptied one by one, so other members of the shared hooks object are left
    // alone. A hook added to FillControllerDialogs needs its own line here, or it keeps its
    // captures after Clear.
    hooks.openEventLeaderboardDialog = {};
    hooks.openFacebookFriendsDialog = {};
    hooks.openRewardsDialog = {};
    hooks.openResultsDialog = {};
    hooks.openServerTierDialog = {};
    hooks.openAssetTierDialog = {};
    hooks.openErrorDialog = {};
}

}  // namespace LeaderboardsUiStartUp
