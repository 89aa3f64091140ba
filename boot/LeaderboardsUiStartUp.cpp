#include "boot/LeaderboardsUiStartUp.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "analytics/ports/Telvar.h"
#include "backend/FacebookFriendsDialog.h"
#include "core/BugSnagHelper.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/DataReferences.h"
#include "data/records/EventSkin.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Wiring.h"
#include "events/records/EventData.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "map/HudButtons.h"
#include "player/UserDataService.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "ui/GameScreenManager.h"

namespace LeaderboardsUiStartUp {

namespace {

using Leaderboards::LeaderboardUiSources;

std::shared_ptr<EventSummaryState> SummaryOf(UserDataService* player) {
    const auto user = player != nullptr ? player->userData() : nullptr;
    return user != nullptr ? user->eventSummaryState() : nullptr;
}

// The summary's tiers asset, by the path the summary keeps; null without one.
std::shared_ptr<RewardsTiersData> TiersOf(UserDataService* player) {
    const auto summary = SummaryOf(player);
    const std::string path = summary != nullptr ? summary->leaderboardRewardsPath() : std::string();
    if (path.empty())
        return nullptr;
    Moorfield::Services::AssetManagement::AssetReferenceRewardsTiersData reference(path);
    return reference.asset();
}

}  // namespace

void Install(Parts parts) {
    Engine::Wiring::Installer installing("boot: LeaderboardsUiStartUp::Install (LeaderboardsUiStartUp)");
    const auto data = parts.data;
    const auto screens = parts.screens;
    UserDataService* player = parts.player;
    LeaderboardUiSources s;
    s.config = [data]() -> const LeaderboardConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->leaderboardConfigurationData.get() : nullptr;
    };
    s.friendsConfig = [data]() -> const FacebookFriendsConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->facebookFriendsConfigurationData.get() : nullptr;
    };
    s.uiText = [data](UiTextKey key) {
        const DataManager* game = data ? data() : nullptr;
        const UILocalizationSettings* texts = game != nullptr ? game->uiLocalizationSettings() : nullptr;
        return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
    };
    s.contentMode = [player] {
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    s.eventHasLeaderboardRewards = [player] {
        const auto tiers = TiersOf(player);
        return tiers != nullptr && tiers->HasRewards();
    };
    s.summaryRewardTiers = [player] { return TiersOf(player); };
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
    LeaderboardUiSources::Get() = std::move(s);

    // The HUD's leaderboard button: in the event it asks the event hub for the leaderboard.
    LeaderboardButton::Rules& rules = LeaderboardButton::rules();
    rules.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    rules.hasViewedLeaderboard = [player] {
        const auto summary = SummaryOf(player);
        return summary != nullptr && summary->hasViewedLeaderboard();
    };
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
        if (inEvent && game->leaderboardConfigurationData != nullptr) {
            texts.title = game->leaderboardConfigurationData->noInternetConnectionTitle();
            texts.body = game->leaderboardConfigurationData->noInternetConnectionBody();
        } else if (game->facebookFriendsConfigurationData != nullptr) {
            texts.title = game->facebookFriendsConfigurationData->noConnectionTitle().GetLocalized();
            texts.body = game->facebookFriendsConfigurationData->noConnectionBody().GetLocalized();
        }
        if (const UILocalizationSettings* ui = game->uiLocalizationSettings())
            texts.ok = ui->Get(UiTextKey{"_okButton"}).GetLocalized();
        return texts;
    };
}

void Clear() {
    Engine::Wiring::Installer installing("boot: LeaderboardsUiStartUp::Clear (LeaderboardsUiStartUp)");
    LeaderboardUiSources::Get() = LeaderboardUiSources();
    LeaderboardButton::rules() = {};
}

}  // namespace LeaderboardsUiStartUp
