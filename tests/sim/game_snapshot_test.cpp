/*
 * Checks how the game's state is turned into the figures of a snapshot. One test puts a single
 * business through different states and reads its columns; the other takes a whole snapshot from
 * sources given as lists and functions. A missing record or season is passed as null and has to
 * give zeros, not a missing row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/GameSnapshot.h"
#include "tests/economy/BusinessFixture.h"

namespace game_snapshot_test {

namespace {

using Moorfield::Simulator::BusinessColumns;
using Moorfield::Simulator::BusinessValues;

class GameSnapshotTest : public Testing::BusinessFixture {};

TEST_F(GameSnapshotTest, ABusinessShowsCustomersOnlyWhileTheSeasonRunsItBuilt) {
    // The customers shown are the level. It stays at 12 throughout, so a 0 in the table comes from
    // the row's state.
    business->SetLevel(12);
    struct Case {
        const char* state;
        bool purchased, built, inSeason, withSeason, withRecord;
        int customers, renovation;
    };
    // Customers need everything at once: bought, built, in the season, a season running and a
    // record. Renovation needs only the purchase and the record, so a business of another season
    // shows 0 customers but still 1 there.
    const std::vector<Case> cases = {
        {"built in the season", true, true, true, true, true, 12, 1},
        {"bought, not built", true, false, true, true, true, 0, 1},
        {"built, another season's", true, true, false, true, true, 0, 1},
        {"built, no season", true, true, true, false, true, 0, 1},
        {"not bought", false, false, true, true, true, 0, 0},
        {"no record", true, true, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        business->SetPurchased(c.purchased);
        business->SetProperty(c.built, "isBuilt");
        // EntryFor adds the entry, so without clearing, the third row would still find the one
        // made for the second.
        seasons.season->entries.clear();
        if (c.inSeason)
            seasons.season->EntryFor(*diner);
        const BusinessValues values = BusinessColumns(c.withRecord ? business.get() : nullptr, *diner,
                                                      c.withSeason ? seasons.season.get() : nullptr);
        EXPECT_EQ(values.customers, c.customers) << c.state;
        EXPECT_EQ(values.renovation, c.renovation) << c.state;
        // The cards do not depend on the season, only on a record that is bought or built.
        EXPECT_EQ(values.cards,
                  c.withRecord && (c.purchased || c.built) ? business->GetNumberOfOwnedCards() : 0)
            << c.state;
    }
}

TEST_F(GameSnapshotTest, TheSnapshotReadsTheNumbersTheBalancesAndEveryColumnGroup) {
    Own(*business);
    seasons.season->EntryFor(*diner);
    user.SetCash(1234.5);
    Moorfield::Simulator::SnapshotSources sources;
    sources.businesses = {diner, MakeData("Mill", 10, 60)};
    // This character cannot be found, but it still has to take its place in the list, with level
    // 0.
    sources.characters = {[] { return std::shared_ptr<IUpgradeable>(); }};
    // Matches by the address of the data, so only the diner has a record and the mill gets null.
    sources.businessOf = [this](const BusinessData& data) {
        return &data == diner.get() ? business : std::shared_ptr<Business>();
    };
    sources.season = [this] { return std::shared_ptr<SeasonData>(seasons.season); };
    sources.seasonIndex = [] { return 1; };
    sources.completedGoals = [] { return 4; };
    sources.claimableGoal = [] { return std::string(); };
    sources.wallet = &user;
    const Moorfield::Simulator::EconomySnapshot snapshot = Moorfield::Simulator::TakeSnapshot(sources);
    // The index counts from 0, so 1 gives season 2. In the same way, 4 completed goals make the
    // fifth the current one.
    EXPECT_EQ(snapshot.season, 2);
    EXPECT_EQ(snapshot.goal, 5);
    EXPECT_EQ(snapshot.goalId, "null");
    EXPECT_DOUBLE_EQ(snapshot.cash, 1234.5);
    // The mill keeps its place without a record, so positions follow the list of sources.
    ASSERT_EQ(snapshot.businesses.size(), 2u);
    EXPECT_EQ(snapshot.businesses[0].customers, business->level());
    EXPECT_EQ(snapshot.businesses[1].customers, 0);
    ASSERT_EQ(snapshot.characters.size(), 1u);
    EXPECT_EQ(snapshot.characters[0].level, 0);
}

}  // namespace

}  // namespace game_snapshot_test
