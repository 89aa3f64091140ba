/*
 * Runs the panel's breakpoint sequence as a routine and follows a crate from its draw to the
 * report of its opening. The contents are drawn and handed to the loot double at once; the
 * sequence then waits until the loot queue is empty and no business sparkle is running, and only
 * then sends the analytics event and the breadcrumb. Tests play the presentations' part by setting
 * the queue to zero and stepping frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "goals/records/ActiveBusinessData.h"
#include "map/MapPanelItem.h"
#include "rewards/ports/CrateContents.h"
#include "rewards/records/CrateAssets.h"
#include "support/FakeBugSnag.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeLootService.h"
#include "support/FakeTelvar.h"
#include "tests/map/MapPanelFixture.h"
#include "ui/GameScreenManager.h"

namespace breakpoint_sequence_test {

namespace {

using Testing::FakeCrateItem;
using Testing::MapPanelFixture;

// Crates hold what the test puts in them; every draw is counted.
class StockedCrates final : public CrateContents {
public:
    // Makes itself the instance that crate contents are asked from, and the destructor takes it
    // away again. Copying is ruled out because a copy's end would clear the instance while the
    // original is still in use.
    StockedCrates() { SetInstance(this); }
    ~StockedCrates() override { SetInstance(nullptr); }
    StockedCrates(const StockedCrates&) = delete;
    StockedCrates& operator=(const StockedCrates&) = delete;

    CrateType GetCrateType(const CrateData&) const override { return CrateType::Breakpoint; }
    std::vector<std::shared_ptr<CrateItemDataBase>> GetCrateWeightedContents(
        const CrateData&, bool ignoreUnlockFiltering) override {
        // Keeps the flag of each draw, so the length counts the draws and the values show whether
        // unlock filtering was on.
        draws.push_back(ignoreUnlockFiltering);
        return items;
    }
    std::vector<std::shared_ptr<CrateItemDataBase>> items;
    std::vector<bool> draws;
};

class BreakpointSequenceTest : public MapPanelFixture {
protected:
    void SetUp() override {
        MapPanelFixture::SetUp();
        // Enough for the diner's buying cost of 100, which the tap on the buy button relies on. It
        // is set before the panel is bound, so the first shown frame already knows it.
        user.SetCash(250);
        SetUpPanel();
        crate = std::make_shared<CrateData>();
        // The report is expected to name the crate without its folder and extension:
        // DinerBreakpoint.
        crate->name = "Crates/DinerBreakpoint.asset";
        entry = std::make_shared<ActiveBusinessData>();
        entry->breakpointCrateData = crate;
        breakpoint.level = 25;
    }

    void Start(std::shared_ptr<ActiveBusinessData> with) {
        // The entry is moved into the routine, which therefore keeps it for as long as it runs.
        // The part up to the first wait runs within this call, so tests may check the draw without
        // a step.
        panel->StartRoutine(panel->BreakpointSequence(breakpoint, std::move(with)));
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            driver.Step();
    }
    // For a random item, the test also sets generated, the item that the draw should resolve to.
    static std::shared_ptr<FakeCrateItem> Item(double quantity) {
        auto item = std::make_shared<FakeCrateItem>();
        item->quantity = quantity;
        return item;
    }

    Testing::FakeLootService loot;
    Testing::FakeTelvar telvar;
    Testing::FakeBugSnag bugsnag;
    StockedCrates crates;
    std::shared_ptr<CrateData> crate;
    std::shared_ptr<ActiveBusinessData> entry;
    BusinessData::Breakpoint breakpoint;
};

TEST_F(BreakpointSequenceTest, TheCrateIsReportedOnlyAfterEveryQueuedPresentationEnds) {
    auto drawn = Item(2);
    auto resolved = Item(3);
    auto random = Item(0);
    random->generated = resolved;
    // Three entries become two: the first passes with quantity 2, the null is skipped, and the
    // random one is replaced by its resolved item with quantity 3, so its own 0 never shows.
    crates.items = {drawn, nullptr, random};
    Start(entry);
    // Drawn and handed to the loot in the frame the breakpoint is reached.
    ASSERT_EQ(loot.breakpoints.size(), 1u);
    EXPECT_EQ(loot.breakpoints[0].owner, panel);
    EXPECT_EQ(loot.breakpoints[0].level, 25);
    ASSERT_EQ(loot.breakpoints[0].items.size(), 2u);
    EXPECT_EQ(loot.breakpoints[0].items[0].item, drawn);
    EXPECT_EQ(loot.breakpoints[0].items[0].quantity, 2);
    EXPECT_EQ(loot.breakpoints[0].items[1].item, resolved);
    EXPECT_EQ(loot.breakpoints[0].items[1].quantity, 3);
    // A single draw, with unlock filtering left on.
    EXPECT_EQ(crates.draws, std::vector<bool>{false});

    // However long the presentations take, the opening waits for them.
    Steps(60);
    EXPECT_EQ(telvar.Count("trunkOpened"), 0);
    // The queue is emptied by hand. The seven frames after it, 0.7 s, are the time the sequence
    // has to notice and report.
    loot.queued = 0;
    Steps(7);
    ASSERT_EQ(telvar.Count("trunkOpened"), 1);
    const Engine::Json& fields = telvar.sent.back().fields;
    EXPECT_EQ(fields["source"], diner->displayName());
    EXPECT_EQ(fields["subsource"], "Breakpoint: 25");
    EXPECT_EQ(fields["item_type"], "Breakpoint");
    EXPECT_EQ(fields["item_name"], "DinerBreakpoint");
    // Each item adds its type, a comma, its quantity and a closing bar, so the text ends in a bar
    // and an empty draw gives an empty text.
    EXPECT_EQ(fields["reward"], "unknown,2|unknown,3|");
    ASSERT_EQ(bugsnag.breadcrumbMetadata.size(), 1u);
    EXPECT_EQ(bugsnag.breadcrumbs.back(), "[CrateOpened] Crate Opened");
    EXPECT_EQ(
        bugsnag.breadcrumbMetadata[0],
        (std::map<std::string, std::string>{{"crateType", "Breakpoint"}, {"crateName", "DinerBreakpoint"}}));
}

TEST_F(BreakpointSequenceTest, AnEmptyDrawStillOpensAndReportsTheCrate) {
    Start(entry);
    Steps(6);
    ASSERT_EQ(loot.breakpoints.size(), 1u);
    // The loot gets its call even without items, so the presentation and the report do not depend
    // on the draw.
    EXPECT_TRUE(loot.breakpoints[0].items.empty());
    loot.queued = 0;
    Steps(20);
    ASSERT_EQ(telvar.Count("trunkOpened"), 1);
    EXPECT_EQ(telvar.sent.back().fields["reward"], "");
}

TEST_F(BreakpointSequenceTest, NoEntryOrNoCrateShowsAndReportsNothing) {
    // First no entry at all, then an entry without crate data. Both have to end before the draw,
    // since the draws stay empty too.
    for (auto without : {std::shared_ptr<ActiveBusinessData>(), std::make_shared<ActiveBusinessData>()}) {
        Start(without);
        Steps(30);
    }
    EXPECT_TRUE(loot.breakpoints.empty());
    EXPECT_TRUE(crates.draws.empty());
    EXPECT_EQ(telvar.Count("trunkOpened"), 0);
}

// The crate is given in the frame its breakpoint is reached (a save of that
// frame holds both, so a kill can never lose it); a business's sparkle holds
// only the rest of the presentation and the opening's report.
TEST_F(BreakpointSequenceTest, TheCrateIsGivenAtOnceAndASparkleHoldsOnlyThePresentation) {
    GameScreenManager* screens = Engine::Node::Create("Screens")->AddComponent<GameScreenManager>();
    screens->inBusinessSparkleSequence = true;
    Start(entry);
    // No frame has been stepped since the start, so the crate was given within the call, sparkle
    // or not.
    EXPECT_EQ(crates.draws.size(), 1u);
    EXPECT_EQ(loot.breakpoints.size(), 1u);
    // With the queue already empty, the sparkle is the only thing left that can hold the report
    // for the next 60 frames.
    loot.queued = 0;
    Steps(60);
    EXPECT_EQ(telvar.Count("trunkOpened"), 0) << "held by the sparkle";
    screens->inBusinessSparkleSequence = false;
    Steps(30);
    EXPECT_EQ(telvar.Count("trunkOpened"), 1);
    EXPECT_EQ(crates.draws.size(), 1u) << "drawn once";
    // The node stands outside the canvas root that the panel fixture destroys, so the test removes
    // it itself.
    Engine::Node::Destroy(screens->node());
}

TEST_F(BreakpointSequenceTest, TwoBreakpointsOpenTwoCratesAndBothWaitForTheQueue) {
    Start(entry);
    Start(entry);
    Steps(30);
    // The second sequence draws while the first is still waiting; they hold each other up only
    // through the shared queue, and once it is empty both report within the same seven frames.
    EXPECT_EQ(loot.breakpoints.size(), 2u);
    EXPECT_EQ(telvar.Count("trunkOpened"), 0);
    loot.queued = 0;
    Steps(7);
    EXPECT_EQ(telvar.Count("trunkOpened"), 2);
}

TEST_F(BreakpointSequenceTest, BuyingInterruptsTheQueuedBreakpointPresentations) {
    // No sequence is started here, so the one interruption comes from the purchase itself and not
    // from a waiting crate.
    ASSERT_TRUE(input.Tap(panel->buyButton->node()));
    driver.Step();
    EXPECT_EQ(loot.interruptions, 1);
}

}  // namespace

}  // namespace breakpoint_sequence_test
