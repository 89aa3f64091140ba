#pragma once
// What the event's screens (the map's event button, the event dialogs, the
// reward cards, theme panels and timers) read of the rest of the game: the
// event interface settings and shared texts, the running event's theme, its
// story name and rule texts, the player's season and the content switch the
// loading dialog makes. Installed() is the program's table (module "events");
// the boot fills it from the game data, the player's services and the screens
// (boot/EventScreensStartUp.h), tests give their own. Every part that is unset
// reads as "nothing".
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UiTextKey.h"
#include "data/records/UserDataContent.h"

class EventUISettings;
class EventCommonLocalizationSettings;
class EventThemeSettings;
class UILocalizationSettings;
class CoreConfigurationData;
class EventSummaryState;
class ShardData;
class TimeLimitedEvents;
class CrateItemDataBase;
namespace Engine {
class Asset;
template <class... Args>
class Subscribable;
}  // namespace Engine

struct EventUiSources {
    // The event service; null while none runs.
    std::function<TimeLimitedEvents*()> events;
    // The event interface's blueprints and reward cards; null when not loaded.
    std::function<const EventUISettings*()> uiSettings;
    // The texts all events share; null when not loaded.
    std::function<const EventCommonLocalizationSettings*()> texts;
    // The running event's theme; null without an event skin.
    std::function<const EventThemeSettings*()> theme;
    // The game's UI texts and core configuration; null when not loaded.
    std::function<const UILocalizationSettings*()> uiTexts;
    std::function<const CoreConfigurationData*()> core;
    // The event liquor an amount converts to in the permanent game (the balance's rate, rounded down,
    // capped); unset: nothing converts.
    std::function<double(double)> convertEventLiquor;
    // The account's summary of the event it last took part in; null without a player.
    std::function<std::shared_ptr<EventSummaryState>()> summary;
    // The rewards the summary's event yields at its end; none without a list in force.
    std::function<std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>>()>
        collectedRewardsAtEventEnd;
    // Opens the shard's info dialog for the permanent game.
    std::function<void(const std::shared_ptr<ShardData>&)> showShardInfo;
    // The leaderboard's "waiting for results" button title.
    std::function<std::string()> waitingForResultsTitle;
    // The display name of the scheduled event's story, its start description and its rules.
    std::function<std::string()> storyName;
    std::function<std::string()> startDescription;
    std::function<std::string()> rulesContent;
    // The loading screen's background blueprint of the event skin; null without one.
    std::function<std::shared_ptr<Engine::Asset>()> loadingBackground;
    // The player's permanent season (its index) and the lowest one that may play an event.
    std::function<int32_t()> seasonIndex;
    std::function<int32_t()> minimumRequiredSeason;
    // Whether the player has not yet started this event (the enter button's rays).
    std::function<bool()> isFirstStart;
    // Whether a player is loaded.
    std::function<bool()> hasCurrentUser;
    // Raised after every content switch; null when no player service runs.
    std::function<Engine::Subscribable<UserDataContent, UserDataContent>*()> contentChanged;
    // Raised when a season's ascension has finished; null when no player service runs.
    std::function<Engine::Subscribable<>*()> ascensionFinished;
    // The content mode the player is in, and its switch.
    std::function<UserDataContent()> contentMode;
    std::function<void(UserDataContent)> setContentMode;
    // Loads the event's content bundle; exactly one of the two is called, on the main thread.
    std::function<void(std::function<void()> onLoaded, std::function<void(const std::string&)> onFailed)>
        loadEventContent;
    // Holds (true) or releases (false) the welcome back a content switch would show.
    std::function<void(bool)> delayWelcomeBack;
    // Opens the stock message box with a title, message and button label.
    std::function<void(const std::string&, const std::string&, const std::string&)> showMessage;
    // Whether the screen manager is loading a dialog (a button press is ignored then).
    std::function<bool()> isLoadingDialog;
    // Plays the open-menu sound.
    std::function<void()> playOpenSound;
    // Whether the map is the current screen, and its business panels' production restart.
    std::function<bool()> mapIsCurrentScreen;
    std::function<void()> restartMapProduction;
    // Leaves a crash-report breadcrumb with its metadata.
    std::function<void(const std::string&, const std::map<std::string, std::string>&)> breadcrumb;

    // The program's table (the boot's start-up of the event's screens fills it).
    static EventUiSources& Installed();

    // Helpers that read through the table; a missing part gives none.
    UserDataContent CurrentContent() const;
    TimeLimitedEvents* Events() const { return events ? events() : nullptr; }
    // A UI text by its key, localized; none without the UI texts.
    std::optional<std::string> UiText(UiTextKey key) const;
    std::optional<std::string> UiText(UiPlainTextKey key) const;
};
