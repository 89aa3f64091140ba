/*
 * Walks the traveller through its cycle of wait, hop and walk on the fixture's virtual clock, with
 * a stage double standing in for the map. Automating a business fills its slot and begins a wait;
 * when the wait runs out on a free map, the traveller asks the stage for a hop, which the double
 * records. Nothing plays the walk, so a test reports its end itself by calling
 * StartAutomationAnimation, and the next wait begins. Initialize has to come first in a test,
 * since it hands over the home node and the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map/MapAutomatedBusinessTraveller.h"
#include "map/ports/TravellerStage.h"
#include "tests/economy/BusinessFixture.h"

namespace automated_business_traveller_test {

namespace {

// The plain fields are the answers the traveller gets, and the vectors and the counter keep what
// it asked for. The defaults describe a free map: active, ready and without a sparkle, so a test
// changes only the condition it is about.
class FakeTravellerStage final : public TravellerStage {
public:
    bool mapScreenActive() const override { return active; }
    bool automatedBusinessTravellerAnimationReady() const override { return ready; }
    bool characterSparkleActive() const override { return sparkle; }
    bool businessSparkleSequenceActive() const override { return false; }
    void SetAndPlayAutomatedBusinessTravellerAnimation(const BusinessData& business) override {
        // Keeps the address, not a copy; the fixture's datas vector holds the business data alive
        // for the length of the test.
        hops.push_back(&business);
    }
    void StopAutomatedBusinessTravellerAnimation() override { ++idles; }
    void RefreshMainPanelAutomatedBusinessTraveller(bool useFade) override { refreshes.push_back(useFade); }
    Engine::Node* mapNode() override { return map; }

    bool active = true;
    bool ready = true;
    bool sparkle = false;
    std::vector<const BusinessData*> hops;
    int idles = 0;
    std::vector<bool> refreshes;
    Engine::Node* map = nullptr;
};

// Six active businesses in the season, each with a player record; waits of
// 4, 8 and 12 s by the number of active businesses.
class TravellerTest : public Testing::BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        stage.map = Engine::Node::Create("Map");
        for (int i = 0; i < 6; ++i) {
            auto data = MakeData("Shop" + std::to_string(i), 1, 60);
            auto record = MakeBusiness(data);
            // The loop index is the slot: datas, records and the season's active list are filled
            // in the same order, so Automate(3), records[3] and an index() of 3 mean the same
            // business.
            user.businesses[data.get()] = record;
            datas.push_back(data);
            records.push_back(record);
            seasons.season->active.push_back(data);
        }
        home = Engine::Node::Create("Home", stage.map);
        traveller = Engine::Node::Create("Traveller", home)->AddComponent<MapAutomatedBusinessTraveller>();
        traveller->_timingArray = {4, 8, 12};
    }
    void Automate(int slot) {
        // The record is owned and flagged before the traveller is told, so that what it can look
        // up in the player's data already agrees with the call.
        Own(*records[size_t(slot)]);
        records[size_t(slot)]->SetProperty(true, "hasAutoCollect");
        traveller->AddToAutomatedBusinesses(*datas[size_t(slot)]);
    }
    // Lets the pending wait run out and reports the walk finished.
    void Hop() { driver.Advance(13); }

    FakeTravellerStage stage;
    std::vector<std::shared_ptr<BusinessData>> datas;
    std::vector<std::shared_ptr<Business>> records;
    Engine::Node* home = nullptr;
    MapAutomatedBusinessTraveller* traveller = nullptr;
};

// Worked through for slots 0, 1 and 3: the search starts after slot 0, finds 1, then 3, then wraps
// to 0 and comes to 1 again. A lone slot 5 wraps round to itself.
TEST_F(TravellerTest, TheNextHopGoesToTheNextAutomatedSlotAndWraps) {
    struct Case {
        std::vector<int> automated;
        std::vector<int> hops;
    } cases[] = {
        {{2, 5}, {2, 5, 2, 5}},
        {{5}, {5, 5}},
        {{0, 1, 3}, {1, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        traveller->Initialize(home, &stage);
        // The cases share one traveller, so the season is started anew to bring back the state
        // before any automation; the assertion below guards that.
        traveller->HandleNewSeason();
        ASSERT_TRUE(traveller->firstAutomation());
        stage.hops.clear();
        for (int slot : c.automated)
            Automate(slot);
        // Automating is enough to begin the wait; no explicit start is needed before the first
        // hop.
        ASSERT_TRUE(traveller->isWaiting());
        // A fresh list starts at slot 0, so the first hop is the next filled slot after it.
        std::vector<int> seen;
        for (size_t i = 0; i < c.hops.size(); ++i) {
            // The advance of 13 s outlasts the 12 s wait but not two of them, and no new wait
            // begins until the walk's end is reported, so each round gives exactly one hop.
            Hop();
            ASSERT_EQ(stage.hops.size(), i + 1);
            seen.push_back(traveller->index());
            traveller->StartAutomationAnimation();  // the walk's end
        }
        EXPECT_EQ(seen, c.hops);
        // Without this, slots 2 and 5 of the first case would still be flagged as automated in the
        // later ones. The stop after it ends the wait that the last reported walk began.
        for (const auto& record : records)
            record->SetProperty(false, "hasAutoCollect");
        traveller->StopAutomationAnimation();
    }
}

TEST_F(TravellerTest, WithNoAutomatedBusinessThereIsNoNextSlot) {
    traveller->Initialize(home, &stage);
    // Minus one stands for no slot, so a caller has to check it before using it as an index.
    EXPECT_EQ(traveller->FindNextValidIndex(), -1);
    EXPECT_EQ(traveller->NumberOfAutomatedBusinesses(), 0);
    EXPECT_TRUE(traveller->GetAutomatedBusinesses().empty());
}

TEST_F(TravellerTest, TheFirstAutomationLeavesHomeWithAFadeAndLaterOnesOnlyFillTheirSlot) {
    traveller->Initialize(home, &stage);
    Automate(3);
    EXPECT_FALSE(traveller->firstAutomation());
    EXPECT_TRUE(traveller->isWaiting());
    Automate(1);
    // One refresh for each automation: slot 3 came first and fades, slot 1 came second and does
    // not.
    EXPECT_EQ(stage.refreshes, (std::vector<bool>{true, false}));
    EXPECT_EQ(traveller->NumberOfAutomatedBusinesses(), 2);
    const auto automated = traveller->GetAutomatedBusinesses();
    ASSERT_EQ(automated.size(), 2u);
    // The list follows the slots, not the order of automation: 3 was automated before 1, yet 1
    // comes first.
    EXPECT_EQ(automated[0], records[1]);
    EXPECT_EQ(automated[1], records[3]);
}

TEST_F(TravellerTest, AWaitThatEndsWhileTheMapIsBusyWaitsAgain) {
    traveller->Initialize(home, &stage);
    stage.sparkle = true;
    Automate(2);
    // Each round blocks the hop by one condition alone, first the sparkle, then the animation that
    // is not ready. The test never restarts the cycle in between, so the traveller has to renew
    // its own wait.
    Hop();
    EXPECT_TRUE(stage.hops.empty());
    EXPECT_TRUE(traveller->isWaiting());
    stage.sparkle = false;
    stage.ready = false;
    Hop();
    EXPECT_TRUE(stage.hops.empty());
    stage.ready = true;
    Hop();
    EXPECT_EQ(stage.hops.size(), 1u);
}

TEST_F(TravellerTest, TheWaitFollowsTheNumberOfActiveBusinessesCappedAtTheLastEntry) {
    // Six active businesses and three entries: the last entry, 12 s.
    traveller->Initialize(home, &stage);
    Automate(1);
    // By 11 s a wait of 4 or 8 s would have ended, so silence here rules out the earlier entries.
    // The next 1.5 s bring the total to 12.5 s, just past the last entry.
    driver.Advance(11);
    EXPECT_TRUE(stage.hops.empty());
    driver.Advance(1.5);
    EXPECT_EQ(stage.hops.size(), 1u);
}

TEST_F(TravellerTest, AnAutomationRightAfterAnAscensionBuildsTheListFirst) {
    traveller->Initialize(home, &stage);
    Automate(0);
    traveller->ResetOnAscension();
    EXPECT_FALSE(traveller->hasList());
    EXPECT_EQ(traveller->NumberOfAutomatedBusinesses(), 0);
    // An ascension puts the traveller under the map itself, not back under its home node.
    EXPECT_EQ(traveller->node()->parent(), stage.map);
    Automate(4);
    EXPECT_TRUE(traveller->hasList());
    // Only a lower bound is checked: slot 0's record still carries its auto-collect flag, so a
    // rebuilt list may hold it beside slot 4.
    EXPECT_GE(traveller->NumberOfAutomatedBusinesses(), 1);
    EXPECT_TRUE(traveller->isWaiting());
}

TEST_F(TravellerTest, ABusinessTheSeasonDoesNotListIsIgnored) {
    traveller->Initialize(home, &stage);
    auto stranger = MakeData("Stranger", 1, 60);
    traveller->AddToAutomatedBusinesses(*stranger);
    EXPECT_EQ(traveller->NumberOfAutomatedBusinesses(), 0);
    // The ignored business must not use up the first automation, which is the one that leaves home
    // with a fade.
    EXPECT_TRUE(traveller->firstAutomation());
}

TEST_F(TravellerTest, ASeasonWithoutBusinessesOrWaitsStartsNoHopCycle) {
    struct Case {
        bool emptySeason;
        std::vector<float> timings;
    } cases[] = {{true, {4}}, {false, {}}};
    for (const Case& c : cases) {
        if (c.emptySeason)
            seasons.season->active.clear();
        traveller->_timingArray = c.timings;
        traveller->Initialize(home, &stage);
        // The cycle is asked for outright, so it is the missing businesses or the missing waits
        // that keep it from starting. The 20 s below are far longer than the 4 s entry of the
        // first case.
        traveller->StartAutomationAnimation();
        EXPECT_FALSE(traveller->isWaiting());
        driver.Advance(20);
        EXPECT_TRUE(stage.hops.empty());
        // Puts the season's list back, so the second case fails to start for its empty timings
        // alone.
        seasons.season->active.assign(datas.begin(), datas.end());
    }
}

TEST_F(TravellerTest, LeavingANodeMovesTheTravellerHomeOnlyWhenItStandsUnderIt) {
    traveller->Initialize(home, &stage);
    Engine::Node* panel = Engine::Node::Create("Panel", stage.map);
    Engine::Node* building = Engine::Node::Create("Building", panel);
    traveller->MoveTo(building);
    traveller->LeaveNode(Engine::Node::Create("Elsewhere", stage.map));
    EXPECT_EQ(traveller->node()->parent(), building);
    // The traveller stands under the building, which stands under the panel, so leaving has to
    // look through the whole chain of parents and not just the nearest one.
    traveller->LeaveNode(panel);
    EXPECT_EQ(traveller->node()->parent(), home);
}

}  // namespace

}  // namespace automated_business_traveller_test
