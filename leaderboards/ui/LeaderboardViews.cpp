/*
 * Supplies what the views take from configuration and feature flags: the text for an empty board
 * and the check that lets the global boards draw. The two global views share one text helper and
 * the three friends views the other, so a change in a helper reaches its whole family. The sources
 * are read at each call and nothing is kept.
 */
#include "leaderboards/ui/LeaderboardViews.h"

#include "data/records/SocialConfigurationData.h"
#include "leaderboards/LeaderboardSources.h"
#include "leaderboards/ui/LeaderboardUiSources.h"

namespace Leaderboards {

namespace {

LeaderboardScroller::LocalizationParameters GlobalEmptyText() {
    const LeaderboardConfigurationData* config = LeaderboardUiSources::Get().Config();
    return LeaderboardScroller::LocalizationParameters(
        config != nullptr ? config->leaderboardListEmptyDescription() : std::string());
}

LeaderboardScroller::LocalizationParameters FriendsEmptyText() {
    const FacebookFriendsConfigurationData* config = LeaderboardUiSources::Get().FriendsConfig();
    return LeaderboardScroller::LocalizationParameters(
        config != nullptr ? config->friendsListEmptyDescription() : std::string());
}

}  // namespace

// Both flags must be on: with the first on and the second off this is false. The second is not
// asked when the first is off.
bool GlobalBoardsShown() {
    const LeaderboardSources& sources = LeaderboardSources::Get();
    return sources.Feature(FeatureSettings::Feature::NonFriendLeaderboardEnabled) &&
           sources.Feature(FeatureSettings::Feature::NonFriendLeaderboardShow);
}

LeaderboardScroller::LocalizationParameters GlobalLeaderboard::GetLocalizationParameters() {
    return GlobalEmptyText();
}
LeaderboardScroller::LocalizationParameters GlobalResultsLeaderboard::GetLocalizationParameters() {
    return GlobalEmptyText();
}
LeaderboardScroller::LocalizationParameters FacebookEventLeaderboard::GetLocalizationParameters() {
    return FriendsEmptyText();
}
LeaderboardScroller::LocalizationParameters FacebookFriendsLeaderboard::GetLocalizationParameters() {
    return FriendsEmptyText();
}
LeaderboardScroller::LocalizationParameters FacebookResultsLeaderboard::GetLocalizationParameters() {
    return FriendsEmptyText();
}

}  // namespace Leaderboards
