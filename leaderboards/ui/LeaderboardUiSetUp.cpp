/*
 * Makes the leaderboard components known to the field registry through one flat run of calls,
 * keeping no state of its own. It begins with the asset reference records, which the scroller and
 * the panel chooser hold as fields, and goes on through tabs, panels, lists and views to the
 * dialogs.
 */
#include "leaderboards/ui/LeaderboardUiSetUp.h"

#include "assets/records/AssetReferences.h"
#include "engine/Fields.h"
#include "leaderboards/ui/LeaderboardDialogs.h"
#include "leaderboards/ui/LeaderboardPanels.h"
#include "leaderboards/ui/LeaderboardScroller.h"
#include "leaderboards/ui/LeaderboardViews.h"
#include "leaderboards/ui/RewardTierDialogs.h"
#include "leaderboards/ui/RewardTierDisplays.h"
#include "ui/LeaderboardTab.h"
#include "ui/TabGroup.h"

namespace Leaderboards {

void RegisterLeaderboardUiTypes() {
    Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
    TabGroup::RegisterFields();
    LeaderboardTab::RegisterFields();
    AbstractLeaderboardPanel::RegisterType();
    AbstractFacebookLeaderboardPanel::RegisterType();
    FacebookEventLeaderboardPanel::RegisterType();
    GlobalEventLeaderboardPanel::RegisterType();
    LeaderboardVirtualList::RegisterType();
    LeaderboardScroller::RegisterType();
    LeaderboardPanelChooser::RegisterType();
    // These five go through AbstractLeaderboard::RegisterView and so expose the same two fields,
    // _leaderboardScroller and _loadOnStart. A new view class needs its own call here.
    GlobalLeaderboard::RegisterType();
    GlobalResultsLeaderboard::RegisterType();
    FacebookEventLeaderboard::RegisterType();
    FacebookFriendsLeaderboard::RegisterType();
    FacebookResultsLeaderboard::RegisterType();
    EventLeaderboardDialog::RegisterType();
    EventResultsLeaderboardDialog::RegisterType();
    RewardTierPanelLayout::RegisterType();
    RewardTierDisplay::RegisterType();
    EmptyRewardTierDisplay::RegisterType();
    RewardsTiersDisplay::RegisterType();
    LeaderboardRewardsDialog::RegisterType();
    RewardTierDialog::RegisterType();
}

}  // namespace Leaderboards
