// The season service: the current season by the player's index, the goal
// chains' lookups, the ascension with its save (a kill at any step moves the
// player on once or not at all), the season-change announcement and the
// last-season repair.

#include "goals/season/GameSeasonService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"
#include "support/LoadedReference.h"

namespace season_service_test {

namespace {

using Testing::LoadedReference;
using GoalRef = Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData;

// A type of its own lets the ascension test catch exactly the simulated death; an exception of
// another type still fails that test.
struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

// What the save store holds of the record.
struct Disk {
    // The save callback writes these three values and Restart reads them back. Cash sits beside
    // the two record fields because the fixture keeps it outside UserProgressData.
    int32_t seasonIndex = 0;
    bool pending = false;
    double cash = 0;
};

// Sets the name, which the tests compare and the intro log prints, and the starting cash. Goal
// chains and store crates keep their defaults until a test fills them.
std::shared_ptr<SeasonData> Season(const std::string& name, double startingCash) {
    auto season = std::make_shared<SeasonData>();
    season->name = name;
    season->_startingCash = startingCash;
    return season;
}

// An in-memory game around the service. The callbacks capture this and read the members when they
// are called, so a test can change the seasons, the record or the mode after construction. For the
// same reason a Fixture must stay at the address where it was built.
struct Fixture {
    std::vector<std::shared_ptr<SeasonData>> seasons = {Season("First", 0), Season("Second", 500),
                                                        Season("Third", 2500)};
    std::shared_ptr<UserProgressData> record = std::make_shared<UserProgressData>();
    // Differs from the three starting amounts 0, 500 and 2500, so the cash left at the end tells
    // an untouched player (120) from one who ascended to the second season (500).
    double cash = 120;
    Disk disk;
    std::vector<std::string> calls;
    // Throws Killed at that call ("save 1", "reset"...) to stand for the process dying there.
    std::string killAt;
    // Counts on across Restart, so the steps "save 1" and "save 2" name the first two saves of the
    // fixture's whole life, not of one service.
    int saves = 0;
    UserDataContent mode = UserDataContent::Permanent;
    // Declared last and so destroyed first, while the members its callbacks refer to still exist.
    std::unique_ptr<GameSeasonService> service;

    Fixture() { Start(); }
    // Builds a service over whatever state the fixture holds now. The constructor uses it for the
    // first start and Restart for the later ones.
    void Start() {
        GameSeasonService::Collaborators c;
        c.seasons = [this] { return seasons; };
        c.progress = [this] { return record; };
        c.contentMode = [this] { return mode; };
        // Step comes first, so a kill here leaves the record and the cash as they were. Cash drops
        // to 0, not to the starting amount: the 500 seen after an ascension has to arrive through
        // setCash afterwards.
        c.resetOnAscension = [this](int32_t index) {
            Step("reset");
            record->SetSeasonIndex(index);
            record->SetPendingSeasonAscension(false);
            cash = 0;
        };
        c.setCash = [this](double value) { cash = value; };
        // The counter rises before Step builds the name, so the first save is "save 1". If Step
        // throws, the assignment below is not reached and the disk keeps its earlier contents, as
        // with a save that never landed.
        c.save = [this] {
            Step("save " + std::to_string(++saves));
            disk = {record->seasonIndex(), record->pendingSeasonAscension(), cash};
        };
        c.showBlackOverlay = [this] { calls.push_back("overlay"); };
        c.followSeason = [this] { calls.push_back("follow"); };
        c.playIntro = [this](const SeasonData& season, bool) { calls.push_back("intro " + season.name); };
        service = std::make_unique<GameSeasonService>(std::move(c));
    }
    // Logs the step before throwing, so the log also shows the step that killed the run. An empty
    // killAt matches no step, since the names passed here are not empty.
    void Step(const std::string& name) {
        calls.push_back(name);
        if (name == killAt)
            throw Killed();
    }
    // The process dies and starts again from what the disk holds.
    void Restart() {
        // The old service goes before the record is replaced, and a new record is made instead of
        // resetting the old one, so progress that was not saved is lost as in a real restart.
        service.reset();
        killAt.clear();
        record = std::make_shared<UserProgressData>();
        record->SetSeasonIndex(disk.seasonIndex);
        record->SetPendingSeasonAscension(disk.pending);
        cash = disk.cash;
        // Emptied before the new service starts, so the log afterwards holds just what the new
        // start did.
        calls.clear();
        Start();
        // This update is what finishes an interrupted ascension: a disk of index 0, pending, cash
        // 120 ends at index 1, not pending, cash 500.
        service->UpdateSeason();
    }
};

TEST(SeasonService, TheCurrentSeasonIsTheListsEntryAtThePlayersIndexAndNoneOutsideIt) {
    struct Case {
        int32_t index;
        const char* season;
    };
    // With three seasons the valid indexes are 0 to 2, so 3 is the first one past the end and -1
    // the first one below it. Both give null, not the nearest season.
    const Case cases[] = {{0, "First"}, {2, "Third"}, {3, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        Fixture f;
        f.record->SetSeasonIndex(c.index);
        const auto season = f.service->currentSeasonData();
        SCOPED_TRACE(c.index);
        EXPECT_EQ(season ? season->name : std::string("none"), c.season ? c.season : "none");
    }
    // Without a progress record there is no index to look up, and the answer is null as well.
    Fixture none;
    none.record = nullptr;
    EXPECT_EQ(none.service->currentSeasonData(), nullptr);
}

TEST(SeasonService, GoalLookupsAnswerByChainAndPosition) {
    Fixture f;
    auto goal = [](const char* name) {
        auto g = std::make_shared<GoalTargetData>();
        g->name = name;
        return g;
    };
    // stray is put in no chain below, so it stands for a goal that the current season does not
    // know.
    auto e0 = goal("e0"), e1 = goal("e1"), m0 = goal("m0"), h0 = goal("h0"), stray = goal("stray");
    const auto refs = [](std::vector<std::shared_ptr<GoalTargetData>> goals) {
        std::vector<GoalRef> made;
        for (const auto& g : goals)
            made.push_back(LoadedReference<GoalRef>(g, "Goals/" + g->name));
        return made;
    };
    // The chains go on the first season because a fresh record points at index 0, and the lookups
    // answer for the current season.
    f.seasons[0]->_easyGoalsAssetReference = refs({e0, e1});
    f.seasons[0]->_mediumGoalsAssetReference = refs({m0});
    f.seasons[0]->_hardGoalsAssetReference = refs({h0});
    struct Case {
        std::shared_ptr<GoalTargetData> goal;
        GoalType type;
        int32_t indexInEasy;
    };
    const Case cases[] = {{e0, GoalType::Easy, 0},
                          {e1, GoalType::Easy, 1},
                          {m0, GoalType::Medium, -1},
                          {h0, GoalType::Hard, -1},
                          {stray, GoalType::None, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal->name);
        EXPECT_EQ(f.service->GetTypeForGoal(*c.goal), c.type);
        EXPECT_EQ(f.service->GetGoalIndexForChain(*c.goal, GoalType::Easy), c.indexInEasy);
        // None names no chain, so the index is -1 even for a goal that does sit in one of the
        // season's chains.
        EXPECT_EQ(f.service->GetGoalIndexForChain(*c.goal, GoalType::None), -1);
    }
    EXPECT_EQ(f.service->GetTotalGoalsForType(GoalType::Easy), 2);
    EXPECT_EQ(f.service->GetTotalGoalsForType(GoalType::None), 0);
    // The easy chain holds two goals: position 1 is its last, 2 is one past the end and -1 is
    // below the start. The last two give null instead of reading out of range.
    EXPECT_EQ(f.service->GetGoalTargetData(GoalType::Easy, 1), e1);
    EXPECT_EQ(f.service->GetGoalTargetData(GoalType::Easy, 2), nullptr);
    EXPECT_EQ(f.service->GetGoalTargetData(GoalType::Easy, -1), nullptr);
    EXPECT_EQ(f.service->GetGoalTargetData(GoalType::None, 0), nullptr);
}

TEST(SeasonService, AnAscensionMovesToTheNextSeasonWithItsStartingCashSavesOnceAndAnnouncesOnce) {
    Fixture f;
    ASSERT_EQ(f.service->currentSeasonData(), f.seasons[0]);
    int changes = 0, resets = 0;
    auto changed = f.service->onSeasonChange().Subscribe([&] { ++changes; });
    auto reset = f.service->OnResetAfterAscension.Subscribe([&] { ++resets; });
    // Drops whatever the start and the season read above logged, so the list compared below holds
    // the ascension alone.
    f.calls.clear();
    f.service->RequestAscension();
    EXPECT_EQ(f.service->currentSeasonData(), f.seasons[1]);
    EXPECT_EQ(f.record->seasonIndex(), 1);
    EXPECT_FALSE(f.record->pendingSeasonAscension());
    // The old 120 is not carried over: the reset takes it to 0, then the second season's starting
    // cash makes it 500.
    EXPECT_EQ(f.cash, 500);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(resets, 1);
    // The pending flag is saved before the reset, the result after it.
    EXPECT_EQ(f.calls,
              (std::vector<std::string>{"save 1", "overlay", "reset", "follow", "save 2", "intro Second"}));
    // The disk is checked apart from memory. It holds 500 only if the second save comes after the
    // starting cash is set; saved right after the reset it would hold 0.
    EXPECT_EQ(f.disk.seasonIndex, 1);
    EXPECT_FALSE(f.disk.pending);
    EXPECT_EQ(f.disk.cash, 500);

    // An update that keeps the season announces nothing, ascends nothing.
    f.service->UpdateSeason();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.record->seasonIndex(), 1);
}

// The finale presents the new season and queues its intro itself: an
// ascension it asks for plays none.
TEST(SeasonService, AnAscensionDuringTheFinalePlaysNoIntro) {
    Fixture f;
    ASSERT_EQ(f.service->currentSeasonData(), f.seasons[0]);
    f.service->SetEndSeasonSequencePending(true);
    f.calls.clear();
    f.service->RequestAscension();
    EXPECT_EQ(f.service->currentSeasonData(), f.seasons[1]);
    // The same steps as in a plain ascension except for the closing "intro Second"; both saves
    // still happen.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"save 1", "overlay", "reset", "follow", "save 2"}));
}

TEST(SeasonService, AKillAtAnyStepOfAnAscensionMovesThePlayerOnOnceAtTheNextStart) {
    // Killed at "reset" or "save 2", the disk holds what "save 1" wrote: index 0, pending, cash
    // 120. The next start then carries the ascension through. The empty entry is the run without a
    // kill, which leaves index 1 and cash 500 on disk.
    for (const char* killAt : {"save 1", "reset", "save 2", ""}) {
        Fixture f;
        f.service->UpdateSeason();
        // Gives the disk a known state before the ascension. With its default cash of 0, a kill at
        // "save 1" could not be checked against the 120 expected below.
        f.disk = {0, false, 120};
        // Set after the first update, so that only a step of the requested ascension can throw.
        f.killAt = killAt;
        try {
            f.service->RequestAscension();
        } catch (const Killed&) {
        }
        f.Restart();
        SCOPED_TRACE(killAt);
        // Killed while saving the flag: the disk still holds the first season, unflagged.
        const int32_t expected = std::string(killAt) == "save 1" ? 0 : 1;
        EXPECT_EQ(f.record->seasonIndex(), expected);
        EXPECT_EQ(f.service->currentSeasonData(), f.seasons[size_t(expected)]);
        EXPECT_FALSE(f.record->pendingSeasonAscension());
        EXPECT_EQ(f.cash, expected == 1 ? 500 : 120);
        // A second start moves nowhere.
        f.Restart();
        // Shows that the first start also saved its result. Had it left the pending flag on disk,
        // this start would ascend again, to index 2.
        EXPECT_EQ(f.record->seasonIndex(), expected);
    }
}

TEST(SeasonService, OutsideTheMainGameAPendingAscensionWaits) {
    Fixture f;
    // The flag is set on the record directly, without a request, so the update alone decides. In
    // event mode it must neither ascend nor clear the flag, or the ascension would be lost.
    f.mode = UserDataContent::TimeLimitedEvent;
    f.record->SetPendingSeasonAscension(true);
    f.service->UpdateSeason();
    EXPECT_EQ(f.record->seasonIndex(), 0);
    EXPECT_TRUE(f.record->pendingSeasonAscension());
}

TEST(SeasonService, TheLastSeasonIsRememberedAndANewlyPublishedOneRestartsItOnce) {
    Fixture f;
    // Index 2 is the last of the three seasons, so the update stores that fact in the record.
    f.record->SetSeasonIndex(2);
    f.service->UpdateSeason();
    EXPECT_TRUE(f.record->isLastSeason());
    int resets = 0;
    auto reset = f.service->OnResetAfterAscension.Subscribe([&] { ++resets; });
    // With four seasons index 2 is no longer the last, while the record still says so. That
    // disagreement is what the next update acts on.
    f.seasons.push_back(Season("Fourth", 0));
    f.calls.clear();
    f.service->UpdateSeason();
    EXPECT_EQ(f.record->seasonIndex(), 2);
    EXPECT_FALSE(f.record->isLastSeason());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(f.service->episodeXXReset());
    // The repair restarts the season the player is in: the reset gets index 2 again and the intro
    // is for the third season, not the new one. Unlike an ascension it logs no save and no
    // overlay.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"reset", "follow", "intro Third"}));
    // The stored flag is false by now and agrees with the list, so the season is not reset again.
    f.service->UpdateSeason();
    EXPECT_EQ(resets, 1);

    // One published season: never the last, never repaired.
    Fixture one;
    // Index 0 is then also the final position, which shows that position alone does not make a
    // last season.
    one.seasons.resize(1);
    one.service->UpdateSeason();
    EXPECT_FALSE(one.record->isLastSeason());
}

TEST(SeasonData, AffordableStoreCratesSkipTimerCratesAnswerAtOnceForUSDAndRoundZoltCoinsHalfUp) {
    using Crates = std::vector<std::pair<UserDataCurrency, double>>;
    using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;
    auto plain = std::make_shared<CrateData>();
    auto timer = std::make_shared<CrateData>();
    timer->_crateType = CrateType::Timer;
    struct Case {
        const char* what;
        Crates crates;
        bool firstIsTimer;
        // Given in the order cash, ZoltCoins, liquor, so {0, 9.5, 0} means 9.5 ZoltCoins and
        // nothing else.
        SeasonData::Balances balances;
        bool affordable;
    };
    // 9.5 ZoltCoins round to 10 and meet the price, 9.4 round to 9 and do not. The timer row has a
    // price of 0 and plenty of cash, so only the crate's type can refuse it. The USD row has empty
    // balances, so no balance is consulted. NaN compares false with every amount, so that price is
    // never met.
    const Case cases[] = {
        {"9.5 ZoltCoins afford 10", {{UserDataCurrency::ZoltCoins, 10}}, false, {0, 9.5, 0}, true},
        {"9.4 ZoltCoins do not", {{UserDataCurrency::ZoltCoins, 10}}, false, {0, 9.4, 0}, false},
        {"a timer crate never counts", {{UserDataCurrency::Cash, 0}}, true, {1e9, 0, 0}, false},
        {"USD answers at once", {{UserDataCurrency::USD, 1e9}}, false, {0, 0, 0}, true},
        {"cash at its price", {{UserDataCurrency::Cash, 500}}, false, {500, 0, 0}, true},
        {"liquor below its price", {{UserDataCurrency::Liquor, 50}}, false, {1e9, 1e9, 49}, false},
        {"another currency is skipped",
         {{UserDataCurrency::None, 0}, {UserDataCurrency::Cash, 5}},
         false,
         {5, 0, 0},
         true},
        {"a price that is no amount is never met",
         {{UserDataCurrency::Cash, std::nan("")}},
         false,
         {1e9, 0, 0},
         false},
        {"no crates", {}, false, {1e9, 1e9, 1e9}, false},
    };
    for (const Case& c : cases) {
        SeasonData season;
        for (size_t i = 0; i < c.crates.size(); ++i) {
            SeasonData::SeasonalStoreCrateData store;
            // Only the first crate of a row can be the timer one. The path carries the index, so
            // crates of one row that share the same object still have different references.
            store._crateDataAssetReference = LoadedReference<CrateRef>(
                i == 0 && c.firstIsTimer ? timer : plain, "Crates/c" + std::to_string(i));
            store._purchaseCurrency = c.crates[i].first;
            store._purchasePrice = c.crates[i].second;
            season._storeTrunkCrates.push_back(store);
        }
        EXPECT_EQ(season.HasAffordableCrates(c.balances), c.affordable) << c.what;
        EXPECT_EQ(season.HasTimedCrates(), c.firstIsTimer) << c.what;
    }
}

}  // namespace

}  // namespace season_service_test
