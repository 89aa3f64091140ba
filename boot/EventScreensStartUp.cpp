/*
 * Fills two shared tables, the event interface's sources and the map tracker's rules, with small
 * functions that reach into the game. Most of them ask the handed-in getters for the game data or
 * screen manager at call time, so installing works before those exist, and a missing link in a
 * chain gives a null, zero, empty or false answer. The player service is different: it is captured
 * as a plain pointer. Install builds the first table aside and puts it in place whole, and Clear
 * returns both tables to their defaults.
 */
#include "boot/EventScreensStartUp.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "characters/cards/EventRewardCardDisplays.h"
#include "core/BugSnagHelper.h"
#include "data/DataManager.h"
#include "data/records/EventSkin.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/EventUISettings.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Wiring.h"
#include "events/EventContent.h"
#include "events/EventService.h"
#include "events/records/EventData.h"
#include "events/ui/EventUiSources.h"
#include "map/GameMapScreen.h"
#include "map/RewardTrackerDisplay.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"

namespace EventScreensStartUp {

namespace {

// The running event's common data, scheduled event and skin; null without them.
const EventCommonData* CommonOf(const DataManager* data) {
    // The helpers here hand out borrowed pointers: the game data keeps the ownership, so a result
    // is for immediate use and should not be stored.
    return data != nullptr ? data->eventCommonData.get() : nullptr;
}
ScheduledEventData* ScheduledOf(const DataManager* data) {
    return data != nullptr ? data->scheduledEventData.get() : nullptr;
}
EventSkin* SkinOf(const DataManager* data) {
    return data != nullptr ? data->eventSkin.get() : nullptr;
}

}  // namespace

// The player pointer is copied into many of the closures, so the player service has to outlive
// them, that is, until Clear or another Install replaces the tables. The data and screens getters
// are copied too and may themselves be empty, which is why each use tests the function before
// calling it.
void Install(Parts parts) {
    Engine::Wiring::Installer installing("boot: EventScreensStartUp::Install (EventScreensStartUp)");
    EventUiSources s;
    UserDataService* player = parts.player;
    const auto data = parts.data;
    const auto screens = parts.screens;
    s.events = parts.events;
    // The explicit return type is needed: the lambda returns a pointer from one branch and nullptr
    // from the other. The same holds for the similar sources below.
    s.uiSettings = [data]() -> const EventUISettings* {
        const EventCommonData* common = CommonOf(data ? data() : nullptr);
        return common != nullptr ? common->uiSettings().get() : nullptr;
    };
    s.texts = [data]() -> const EventCommonLocalizationSettings* {
        const EventCommonData* common = CommonOf(data ? data() : nullptr);
        return common != nullptr ? common->localizationSettings().get() : nullptr;
    };
    s.theme = [data]() -> const EventThemeSettings* {
        const EventSkin* skin = SkinOf(data ? data() : nullptr);
        return skin != nullptr ? skin->themeSettings() : nullptr;
    };
    s.uiTexts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->uiLocalizationSettings() : nullptr;
    };
    s.core = [data]() -> const CoreConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->coreConfigurationData() : nullptr;
    };
    // Without an event balance the conversion yields 0.0, so a caller sees no permanent liquor,
    // not an unconverted amount.
    s.convertEventLiquor = [data](double amount) {
        const DataManager* game = data ? data() : nullptr;
        const auto balance = game != nullptr ? game->eventBalance : nullptr;
        return balance != nullptr ? balance->ConvertEventLiquorToPermanentLiquor(amount) : 0.0;
    };
    s.summary = [player]() -> std::shared_ptr<EventSummaryState> {
        const auto user = player != nullptr ? player->userData() : nullptr;
        return user != nullptr ? user->eventSummaryState() : nullptr;
    };
    // An empty optional means there is no event service to ask, which a caller can tell apart from
    // a list the service returned.
    s.collectedRewardsAtEventEnd = []() -> std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>> {
        EventService* service = EventService::main();
        if (service == nullptr)
            return std::nullopt;
        return service->GetCollectedRewardsAtEventEnd();
    };
    // The dialog is opened for the permanent content whatever content the player is in at that
    // moment.
    s.showShardInfo = [screens](const std::shared_ptr<ShardData>& shard) {
        OpenShardInfoDialog(screens ? screens() : nullptr, shard, UserDataContent::Permanent);
    };
    // The caption lives in the leaderboard configuration; until that is loaded the title is an
    // empty string.
    s.waitingForResultsTitle = [data] {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && game->leaderboardConfigurationData != nullptr
                   ? game->leaderboardConfigurationData->waitingForLeaderboardResultsButtonTitle()
                   : std::string();
    };
    // Two records are needed: the scheduled event's mapping gives the story's index, and the skin
    // holds the stories. With mappings.story at 2 the name is that of the skin's story 2. If
    // either record is missing, or the story has no display name, the result is empty.
    s.storyName = [data]() -> std::string {
        const DataManager* game = data ? data() : nullptr;
        EventSkin* skin = SkinOf(game);
        ScheduledEventData* event = ScheduledOf(game);
        if (skin == nullptr || event == nullptr)
            return {};
        return skin->GetStoryAtIndex(event->mappings.story).displayName().value_or("");
    };
    s.startDescription = [data] {
        const ScheduledEventData* event = ScheduledOf(data ? data() : nullptr);
        return event != nullptr ? event->eventStartDescription() : std::string();
    };
    s.rulesContent = [data] {
        const ScheduledEventData* event = ScheduledOf(data ? data() : nullptr);
        return event != nullptr ? event->eventRulesContent() : std::string();
    };
    s.loadingBackground = [data]() -> std::shared_ptr<Engine::Asset> {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->GetLoadingScreenBackground() : nullptr;
    };
    // The season is read for the permanent game, also while the event's content is active, so it
    // can be compared with the minimum season below.
    s.seasonIndex = [player] {
        return player != nullptr ? player->GetSeasonIndex(UserDataContent::Permanent) : 0;
    };
    // With no common data the minimum is 0.
    s.minimumRequiredSeason = [data] {
        const EventCommonData* common = CommonOf(data ? data() : nullptr);
        return common != nullptr ? common->minimumRequiredSeason() : 0;
    };
    // Unknown progress counts as not a first start: true needs a player, a loaded user and event
    // progress that says so.
    s.isFirstStart = [player] {
        const auto user = player != nullptr ? player->userData() : nullptr;
        const auto progress = user != nullptr ? user->eventUserDataProgress() : nullptr;
        return progress != nullptr && progress->isFirstStart();
    };
    s.hasCurrentUser = [player] { return player != nullptr && player->hasCurrentUser(); };
    // Gives the player's own event object by address, not a copy, so handlers subscribed through
    // it hear the real content changes. Null without a player; callers must test it before
    // subscribing.
    s.contentChanged = [player]() -> Engine::Subscribable<UserDataContent, UserDataContent>* {
        return player != nullptr ? &player->onContentChanged() : nullptr;
    };
    s.ascensionFinished = [player]() -> Engine::Subscribable<>* {
        return player != nullptr ? &player->onAscensionFinished() : nullptr;
    };
    // Without a player the answer is Permanent, the ordinary game, so nothing is shown as if the
    // event were active.
    s.contentMode = [player] {
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    s.setContentMode = [player](UserDataContent mode) {
        if (player != nullptr)
            player->SetContentMode(mode);
    };
    s.loadEventContent = [data](std::function<void()> onLoaded,
                                std::function<void(const std::string&)> onFailed) {
        using namespace Moorfield::Services::AssetManagement;
        // The game data takes the event's skin once its bundle is loaded.
        AssetManager::Instance().LoadBundle(
            "eventcontent",
            [data, onLoaded = std::move(onLoaded)] {
                // The game data is looked up when the bundle has loaded, not when the load was
                // asked for. It takes the event's presentation before onLoaded runs, so whatever
                // onLoaded opens can already read the skin. onLoaded may be empty.
                if (DataManager* game = data ? data() : nullptr)
                    TakeEventPresentation(*game);
                if (onLoaded)
                    onLoaded();
            },
            [onFailed = std::move(onFailed)](const AssetError& error) { onFailed(error.message); });
    };
    // The welcome back service is looked up at each call; while there is none, a request to hold
    // or release it does nothing.
    s.delayWelcomeBack = [welcomeBack = parts.welcomeBack](bool delay) {
        if (Services::GameWelcomeBackService* welcome = welcomeBack ? welcomeBack() : nullptr)
            welcome->DelayContentWelcomeBack(delay);
    };
    s.showMessage = [screens](const std::string& title, const std::string& message,
                              const std::string& button) {
        GameScreenManager* manager = screens ? screens() : nullptr;
        if (manager == nullptr)
            return;
        // Captured by value on purpose: title, message and button are references to the caller's
        // strings, which may be gone by the time the dialog component arrives.
        manager->ShowDialogAsync("BasicDialog", true, false, [=](Engine::Component* component) {
            if (auto* dialog = dynamic_cast<BasicDialog*>(component))
                dialog->Initialize(title, message, button, {}, {}, true);
        });
    };
    s.isLoadingDialog = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager != nullptr && manager->isLoadingAsyncDialog();
    };
    s.playOpenSound = [] { PlayConfiguredSound(&AudioConfigurationData::openMenu, 1); };
    // Compares the current screen's ID, so with no screen manager the map counts as not shown.
    s.mapIsCurrentScreen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager != nullptr && manager->currentScreenID() == ScreenID::Map;
    };
    // Works on the map screen whether or not it is the current one. The cast skips the restart
    // when there is no map screen or it is of another type.
    s.restartMapProduction = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        if (auto* map = manager != nullptr ? dynamic_cast<GameMapScreen*>(manager->mapScreen()) : nullptr)
            map->RestartAllPanelsProduction();
    };
    s.breadcrumb = [](const std::string& message, const std::map<std::string, std::string>& metadata) {
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(message, metadata,
                                                         Utilities::BugSnag::BreadcrumbType::State);
    };
    // The finished table replaces the previous one in one assignment, so fields not set above are
    // at their defaults, not left over from an earlier Install.
    EventUiSources::Installed() = std::move(s);

    // The map's milestone tracker in the event's world: it records the milestones the event's cash
    // passes and the last value it showed (so an unlock cut short plays again), with the event's goal
    // icon beside its bar and the final reward's at its end.
    RewardTrackerDisplay::Rules& tracker = RewardTrackerDisplay::rules();
    // Unlike the table above, the tracker's rules are changed in place: rules not set here keep
    // what they had.
    tracker.refreshMilestoneProgress = [player] {
        if (player != nullptr)
            player->RefreshMilestoneProgress();
    };
    // Reads the event's own progress record by naming the content, so the result does not depend
    // on the content mode. With no record yet it starts from 0.0.
    tracker.lastSeenEventGoalProgress = [player] {
        const auto progress = player != nullptr
                                  ? player->GetUserProgressDataFromContent(UserDataContent::TimeLimitedEvent)
                                  : nullptr;
        return progress != nullptr ? progress->lastSeenEventGoalProgress() : 0.0;
    };
    // Writes to the same event record the getter above reads; the two must stay on the same
    // content, or the tracker would resume from a value it never stored. Without a record the
    // value is dropped.
    tracker.setLastSeenEventGoalProgress = [player](double value) {
        if (const auto progress =
                player != nullptr ? player->GetUserProgressDataFromContent(UserDataContent::TimeLimitedEvent)
                                  : nullptr)
            progress->SetLastSeenEventGoalProgress(value);
    };
    // The two icons come from different records, although both getters are called goalIcon: this
    // one belongs to the theme of the current event's skin.
    tracker.goalIcon = [data]() -> std::shared_ptr<const Engine::Sprite> {
        const EventSkin* skin = SkinOf(data ? data() : nullptr);
        const EventThemeSettings* theme = skin != nullptr ? skin->themeSettings() : nullptr;
        return theme != nullptr ? theme->goalIcon() : nullptr;
    };
    // This one comes from the interface settings in the common event data, so it does not need a
    // skin.
    tracker.finalRewardIcon = [data]() -> std::shared_ptr<const Engine::Sprite> {
        const EventCommonData* common = CommonOf(data ? data() : nullptr);
        const EventUISettings* settings = common != nullptr ? common->uiSettings().get() : nullptr;
        return settings != nullptr ? settings->goalIcon() : nullptr;
    };
}

// Drops the closures and with them the captured player pointer, so it has to run before the player
// service is destroyed. Resetting the tracker's rules clears the whole set, including any that
// Install did not write.
void Clear() {
    Engine::Wiring::Installer installing("boot: EventScreensStartUp::Clear (EventScreensStartUp)");
    EventUiSources::Installed() = EventUiSources();
    RewardTrackerDisplay::rules() = {};
}

}  // namespace EventScreensStartUp
