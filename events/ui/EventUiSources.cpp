#include "events/ui/EventUiSources.h"

#include "assets/AssetManager.h"
#include "characters/cards/EventRewardCardDisplays.h"
#include "core/BugSnagHelper.h"
#include "data/DataManager.h"
#include "data/ports/LoadedPlayerView.h"
#include "data/records/EventUISettings.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "events/EventService.h"
#include "events/records/EventData.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/ports/SeasonProgress.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace {

using Moorfield::Services::AssetManagement::AssetReference;

// The shipped event interface settings and shared texts, in the data bundle.
constexpr const char* kUiSettingsPath = "Assets/AssetBundles/Data/Settings/EventUISettings.asset";
constexpr const char* kCommonTextsPath =
    "Assets/AssetBundles/Data/Settings/EventCommonLocalizationSettings.asset";

// The references keep what they loaded; a reset drops the bundles, so each read asks again when the
// cached asset is gone.
template <class T>
const T* ShippedUiAsset(AssetReference<T>& reference) {
    if (DataManager::instance() == nullptr)
        return nullptr;
    return reference.asset().get();
}

EventSkin* UiEventSkin() {
    DataManager* data = DataManager::instance();
    return data != nullptr ? data->eventSkin.get() : nullptr;
}

ScheduledEventData* UiScheduledEvent() {
    DataManager* data = DataManager::instance();
    return data != nullptr ? data->scheduledEventData.get() : nullptr;
}

}  // namespace

EventUiSources& EventUiSources::Installed() {
    return Engine::Wired<EventUiSources>("events");
}

UserDataContent EventUiSources::CurrentContent() const {
    return contentMode ? contentMode() : UserDataContent::Permanent;
}

EventUiSources EventUiSources::Game() {
    EventUiSources s;
    auto uiSettings = std::make_shared<AssetReference<EventUISettings>>(kUiSettingsPath, "data");
    auto texts = std::make_shared<AssetReference<EventCommonLocalizationSettings>>(kCommonTextsPath, "data");
    s.uiSettings = [uiSettings] { return ShippedUiAsset(*uiSettings); };
    s.texts = [texts] { return ShippedUiAsset(*texts); };
    s.theme = []() -> const EventThemeSettings* {
        const EventSkin* skin = UiEventSkin();
        return skin != nullptr ? skin->themeSettings() : nullptr;
    };
    s.uiTexts = []() -> const UILocalizationSettings* {
        const DataManager* data = DataManager::instance();
        return data != nullptr ? data->uiLocalizationSettings() : nullptr;
    };
    s.core = []() -> const CoreConfigurationData* {
        const DataManager* data = DataManager::instance();
        return data != nullptr ? data->coreConfigurationData() : nullptr;
    };
    s.summary = []() -> std::shared_ptr<EventSummaryState> {
        const UserDataService* users = UserDataService::instance();
        const auto user = users != nullptr ? users->userData() : nullptr;
        return user != nullptr ? user->eventSummaryState() : nullptr;
    };
    s.collectedRewardsAtEventEnd = []() -> std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>> {
        EventService* service = EventService::main();
        if (service == nullptr)
            return std::nullopt;
        return service->GetCollectedRewardsAtEventEnd();
    };
    s.showShardInfo = [](const std::shared_ptr<ShardData>& shard) {
        OpenShardInfoDialog(shard, UserDataContent::Permanent);
    };
    s.storyName = []() -> std::string {
        EventSkin* skin = UiEventSkin();
        ScheduledEventData* event = UiScheduledEvent();
        if (skin == nullptr || event == nullptr)
            return {};
        return skin->GetStoryAtIndex(event->mappings.story).displayName;
    };
    // The scheduled event's own start and rule texts are not part of its data yet.
    s.startDescription = [] { return std::string(); };
    s.rulesContent = [] { return std::string(); };
    s.loadingBackground = []() -> std::shared_ptr<Engine::Asset> {
        const DataManager* data = DataManager::instance();
        return data != nullptr ? data->GetLoadingScreenBackground() : nullptr;
    };
    s.seasonIndex = [] {
        const SeasonProgress* seasons = SeasonProgress::instance();
        return seasons != nullptr ? seasons->GetSeasonIndex(UserDataContent::Permanent) : 0;
    };
    s.minimumRequiredSeason = [] {
        const DataManager* data = DataManager::instance();
        return data != nullptr && data->eventCommonData != nullptr
                   ? data->eventCommonData->minimumRequiredSeason()
                   : 0;
    };
    s.isFirstStart = [] {
        const UserDataService* users = UserDataService::instance();
        const auto user = users != nullptr ? users->userData() : nullptr;
        const auto progress = user != nullptr ? user->eventUserDataProgress() : nullptr;
        return progress != nullptr && progress->isFirstStart();
    };
    s.hasCurrentUser = [] {
        const LoadedPlayerView* player = LoadedPlayerView::instance();
        return player != nullptr && player->hasCurrentUser();
    };
    s.contentChanged = []() -> Engine::Subscribable<UserDataContent, UserDataContent>* {
        ContentMode* content = ContentMode::instance();
        return content != nullptr ? &content->onContentChanged() : nullptr;
    };
    s.contentMode = [] {
        const ContentMode* content = ContentMode::instance();
        return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
    };
    s.setContentMode = [](UserDataContent mode) {
        if (ContentMode* content = ContentMode::instance())
            content->SetContentMode(mode);
    };
    s.loadEventContent = [](std::function<void()> onLoaded,
                            std::function<void(const std::string&)> onFailed) {
        Moorfield::Services::AssetManagement::AssetManager::Instance().LoadBundle(
            "eventcontent", std::move(onLoaded),
            [onFailed = std::move(onFailed)](const Moorfield::Services::AssetManagement::AssetError& error) {
                onFailed(error.message);
            });
    };
    // The welcome back's delay is the boot's to install (the service is not in reach of this module).
    s.showMessage = [](const std::string& title, const std::string& message, const std::string& button) {
        ScreenManager* screens = ScreenManager::instance();
        if (screens == nullptr)
            return;
        screens->ShowDialogAsync("BasicDialog", true, false, [=](Engine::Component* component) {
            if (auto* dialog = dynamic_cast<BasicDialog*>(component))
                dialog->Initialize(title, message, button, {}, {}, true);
        });
    };
    s.isLoadingDialog = [] {
        const GameScreenManager* screens = GameScreenManager::instance();
        return screens != nullptr && screens->isLoadingAsyncDialog();
    };
    s.playOpenSound = [] { PlayConfiguredSound(&AudioConfigurationData::openMenu, 1); };
    s.mapIsCurrentScreen = [] {
        const GameScreenManager* screens = GameScreenManager::instance();
        return screens != nullptr && screens->currentScreenID() == ScreenID::Map;
    };
    s.breadcrumb = [](const std::string& message, const std::map<std::string, std::string>& metadata) {
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(message, metadata,
                                                         Utilities::BugSnag::BreadcrumbType::State);
    };
    return s;
}
