#pragma once
// What the leaderboards' screens read of the game around them: the
// leaderboard and friends configurations, the UI texts, the player's content
// mode and event summary, the running event's theme, the screen manager, the
// picture cache, the analytics and the social error dialogs. The boot fills
// the table (boot/LeaderboardsUiStartUp); tests fill what they use. An unset
// entry reads as "nothing there": no configuration, no texts, not in the
// event, no dialogs opened (with a logged error), no analytics sent.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/UiTextKey.h"
#include "data/records/UserDataContent.h"
#include "engine/Wiring.h"

class CrateItemDataBase;
class EventThemeSettings;
class FacebookConnectServiceError;
class FacebookFriendsConfigurationData;
class GameScreenManager;
class IPictureCacheService;
class LeaderboardConfigurationData;
class RewardsTiersData;

namespace Leaderboards {

struct LeaderboardUiSources {
    using Items = std::vector<std::shared_ptr<CrateItemDataBase>>;

    std::function<const LeaderboardConfigurationData*()> config;
    std::function<const FacebookFriendsConfigurationData*()> friendsConfig;
    // A UI text, localized; empty when the texts have none.
    std::function<std::string(UiTextKey)> uiText;
    // The player's active content mode.
    std::function<UserDataContent()> contentMode;
    // The player's event summary has leaderboard rewards (its tiers asset exists and pays).
    std::function<bool()> eventHasLeaderboardRewards;
    // The player's event summary is for the scheduled event.
    std::function<bool()> summaryIsForCurrentEvent;
    // The summary's event id (empty without a player).
    std::function<std::string()> summaryEventId;
    // The summary's reward tiers asset; null without one.
    std::function<std::shared_ptr<RewardsTiersData>()> summaryRewardTiers;
    // The running event's theme; null without an event skin.
    std::function<const EventThemeSettings*()> theme;
    std::function<GameScreenManager*()> screens;
    std::function<IPictureCacheService*()> pictures;
    // Sends a game action analytics event (action, source).
    std::function<void(const std::string& action, const std::string& source)> sendAction;
    // Whether the friends board must first ask for the tracking permission
    // (not Android and the system's tracking authorisation not granted).
    std::function<bool()> trackingWarningNeeded;
    // The social error's dialog; `ready` once it is open, `closed` when it closes.
    std::function<void(const FacebookConnectServiceError* error, const std::string& message,
                       std::function<void()> ready, std::function<void()> closed)>
        showFacebookError;
    // The items as the player would receive them: what the player already owns
    // replaced by the leaderboard fallback (the permanent game's progress).
    std::function<Items(const Items&)> withFallbacks;
    // A crash-report breadcrumb with its metadata.
    std::function<void(const std::string&, const std::map<std::string, std::string>&)> breadcrumb;

    static LeaderboardUiSources& Get() { return Engine::Wired<LeaderboardUiSources>("leaderboards"); }

    std::string Text(UiTextKey key) const { return uiText ? uiText(key) : std::string(); }
    UserDataContent ContentMode() const { return contentMode ? contentMode() : UserDataContent::Permanent; }
    bool EventHasLeaderboardRewards() const {
        return eventHasLeaderboardRewards && eventHasLeaderboardRewards();
    }
    bool SummaryIsForCurrentEvent() const { return summaryIsForCurrentEvent && summaryIsForCurrentEvent(); }
    const LeaderboardConfigurationData* Config() const { return config ? config() : nullptr; }
    const FacebookFriendsConfigurationData* FriendsConfig() const {
        return friendsConfig ? friendsConfig() : nullptr;
    }
    // The theme while the summary is for the current event; null otherwise.
    const EventThemeSettings* CurrentEventTheme() const {
        return SummaryIsForCurrentEvent() && theme ? theme() : nullptr;
    }
    GameScreenManager* Screens() const { return screens ? screens() : nullptr; }
    Items WithFallbacks(const Items& items) const { return withFallbacks ? withFallbacks(items) : items; }
};

}  // namespace Leaderboards
