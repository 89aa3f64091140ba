// The map's free-crate hints: the crate-attract element and the store bubble.
// When each shows, the crate-ready trigger, the events they follow and where a
// tap leads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "map/BubbleStoreNotification.h"
#include "map/TimerTrunkAttract.h"
#include "support/FakeGameController.h"
#include "support/FakeUserDataService.h"
#include "tests/ui/ScreenTesting.h"

namespace free_crate_attract_test {

namespace {

using Targets = BubbleStoreNotification::Targets;

// Every rule installed below reads a field of this object when it is asked, so a test changes a
// field and the next check sees it, with nothing to reinstall. The rules capture this, so the
// object must stay where it was built and must not be copied or moved while they are installed.
struct Hints {
    ScreenTest::Scene scene;
    Testing::FakeGameController controller;
    Testing::FakeUserDataService user;
    // Takes the address of user, so it has to be declared after it; members are destroyed in
    // reverse order, which takes the port away first.
    Testing::InstalledPort<ContentMode> content{&user};
    TimerService* clock = nullptr;
    Engine::Event<> crateCollected, saleActivated;

    // The defaults describe a ready crate: data loaded, a crate collected before and no time left.
    // A test sets just what differs.
    bool dataReady = true, neverCollected = false, pending = false, safe = true;
    // Seconds until the free crate. It does not count down with the driver's frames; a test has to
    // lower it by hand.
    double remaining = 0;
    bool seen = false, salesOn = false, connected = true;
    int32_t seasonIndex = 5;
    std::vector<std::string> calls;

    Engine::Node *box = nullptr, *trunk = nullptr, *gem = nullptr;
    TimerTrunkAttract* attract = nullptr;
    BubbleStoreNotification* bubble = nullptr;

    Hints() {
        setenv("TZ", "UTC", 1);
        tzset();
        controller.Install();
        clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
        clock->Initialize();
        auto& rules = FreeCrateAttract::rules();
        rules = {};
        rules.dataReady = [this] { return dataReady; };
        rules.freeCrateNeverCollected = [this] { return neverCollected; };
        rules.timeUntilFreeCrate = [this] { return remaining; };
        rules.freeCrateCollected = [this] { return &crateCollected; };
        rules.goalPlotPointPending = [this] { return pending; };
        rules.isSafeForInterruption = [this] { return safe; };
        rules.playOpenMenu = [this] { calls.push_back("open-menu"); };
        rules.playRedArrow = [this] { calls.push_back("red-arrow"); };
        rules.scrollToTrunkList = [this](float delay) { calls.push_back("crates " + std::to_string(delay)); };
        auto& sale = BubbleStoreNotification::saleRules();
        sale = {};
        sale.offerwallSaleHasBeenSeen = [this] { return seen; };
        sale.setOfferwallSaleHasBeenSeen = [this](bool value) { seen = value; };
        sale.isSalesOn = [this] { return salesOn; };
        sale.isConnected = [this] { return connected; };
        sale.seasonIndex = [this] { return seasonIndex; };
        sale.offerwallSaleActivated = [this] { return &saleActivated; };
        sale.scrollToOfferwallBanner = [this](float delay) {
            calls.push_back("banner " + std::to_string(delay));
        };
        scene.screens->ShowScreen(ScreenID::Map);
        scene.driver.Step();
    }
    // Runs before the members are destroyed, so the rules are gone before the fields they read.
    ~Hints() {
        FreeCrateAttract::rules() = {};
        BubbleStoreNotification::saleRules() = {};
        controller.Clear();
    }

    // The first check runs in the step at the end, after the container is set. Fields and the
    // screen that should shape that check have to be set before this call.
    void MakeAttract() {
        box = Engine::Node::Create("Attract", scene.canvas);
        attract = box->AddComponent<TimerTrunkAttract>();
        attract->container.Set(box);
        scene.driver.Step();
    }
    void MakeBubble() {
        box = Engine::Node::Create("Bubble", scene.canvas);
        trunk = Engine::Node::Create("Trunk", box);
        gem = Engine::Node::Create("Gem", box);
        bubble = box->AddComponent<BubbleStoreNotification>();
        bubble->container.Set(box);
        bubble->trunk.Set(trunk);
        bubble->gem.Set(gem);
        scene.driver.Step();
    }
    // Splits the time into four equal frames: 20 seconds become four frames of 5, so a timer can
    // run out in a middle frame as well as in the last.
    void Advance(double seconds) {
        for (int i = 0; i < 4; ++i)
            scene.driver.StepFrame(seconds / 4);
    }
};

// Shown and armed are never both true in the table. A crate 30 seconds away hides the attract and
// arms the trigger; one hidden by the never-collected rule or by the store screen arms nothing,
// since its time has already run out.
TEST(FreeCrateAttractTest, TheAttractShowsOnTheMapOnceTheCrateIsReady) {
    struct Case {
        ScreenID screen;
        UserDataContent content;
        bool neverCollected;
        double remaining;
        bool shown, armed;
    } cases[] = {
        {ScreenID::Map, UserDataContent::Permanent, false, 0, true, false},
        {ScreenID::Map, UserDataContent::Permanent, false, -5, true, false},
        {ScreenID::Map, UserDataContent::Permanent, false, 30, false, true},
        // The permanent game hides it until the first free crate was collected.
        {ScreenID::Map, UserDataContent::Permanent, true, 0, false, false},
        // An event shows it as soon as the crate is ready, collected or not.
        {ScreenID::Map, UserDataContent::TimeLimitedEvent, true, 0, true, false},
        {ScreenID::Store, UserDataContent::Permanent, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.screen)) + " " + std::to_string(c.remaining));
        Hints h;
        h.user.content = c.content;
        h.neverCollected = c.neverCollected;
        h.remaining = c.remaining;
        h.scene.screens->ShowScreen(c.screen);
        h.MakeAttract();
        ASSERT_TRUE(h.attract->started());
        EXPECT_EQ(h.box->activeSelf(), c.shown);
        EXPECT_EQ(h.attract->crateReadyTrigger() != nullptr, c.armed);
    }
}

// The box stays active here because it was created so, not because the hint decided to show:
// before the start no check has touched it.
TEST(FreeCrateAttractTest, NothingHappensBeforeTheDataIsReady) {
    Hints h;
    h.dataReady = false;
    h.MakeAttract();
    h.scene.driver.Step(3);
    EXPECT_FALSE(h.attract->started());
    EXPECT_TRUE(h.box->activeSelf());
    h.crateCollected.Invoke();  // not followed yet
    EXPECT_TRUE(h.box->activeSelf());
    // With time left, the first check has to hide the box. The change from active to inactive
    // proves that the check ran once the data was ready.
    h.remaining = 10;
    h.dataReady = true;
    h.scene.driver.Step();
    EXPECT_TRUE(h.attract->started());
    EXPECT_FALSE(h.box->activeSelf());
}

TEST(FreeCrateAttractTest, TheCrateReadyTriggerShowsTheAttractWhenTheCrateBecomesReady) {
    Hints h;
    h.remaining = 30;
    h.MakeAttract();
    ASSERT_NE(h.attract->crateReadyTrigger(), nullptr);
    EXPECT_EQ(h.attract->crateReadyTrigger()->id, "TRUNK ATTRACT CRATE READY");
    // Going to the store and back re-checks without arming a second trigger.
    const auto first = h.attract->crateReadyTrigger();
    h.scene.screens->ShowScreen(ScreenID::Store);
    h.scene.screens->ShowScreen(ScreenID::Map);
    h.scene.driver.Step();
    EXPECT_EQ(h.attract->crateReadyTrigger(), first);
    h.Advance(20);
    EXPECT_FALSE(h.box->activeSelf());
    // The trigger asks for the time again when it fires, so the field must say ready by then. 20 +
    // 12 = 32 seconds, past the 30 it was armed for.
    h.remaining = 0;
    h.Advance(12);
    EXPECT_TRUE(h.box->activeSelf());
    EXPECT_EQ(h.attract->crateReadyTrigger(), nullptr);
}

// Two triggers are alive at once: one armed at 10 seconds, one at 100 after the collection. The
// handle holds the newer one, and the older may clear only a handle that is its own; otherwise the
// pending trigger would be lost from view.
TEST(FreeCrateAttractTest, CollectingTheCrateHidesAndArmsANewTriggerThatAnOlderOneDoesNotDrop) {
    Hints h;
    h.remaining = 10;
    h.MakeAttract();
    const auto older = h.attract->crateReadyTrigger();
    ASSERT_NE(older, nullptr);
    h.remaining = 0;
    h.attract->TryActivate(ScreenID::Map);
    ASSERT_TRUE(h.box->activeSelf());
    h.remaining = 100;
    h.crateCollected.Invoke();
    EXPECT_FALSE(h.box->activeSelf());
    const auto newer = h.attract->crateReadyTrigger();
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(newer, older);
    // The older trigger fires: it re-checks (still waiting) and leaves the newer handle.
    h.remaining = 88;
    // 12 seconds take the older trigger past its 10, and 100 - 12 leaves the 88 set above.
    h.Advance(12);
    EXPECT_FALSE(h.box->activeSelf());
    EXPECT_EQ(h.attract->crateReadyTrigger(), newer);
    h.remaining = 0;
    // 12 + 90 = 102 seconds since the newer trigger was armed for 100, so it fires and clears its
    // own handle.
    h.Advance(90);
    EXPECT_TRUE(h.box->activeSelf());
    EXPECT_EQ(h.attract->crateReadyTrigger(), nullptr);
}

TEST(FreeCrateAttractTest, AContentSwitchRechecksAndAFailureIsLogged) {
    Hints h;
    h.remaining = 0;
    h.neverCollected = true;
    h.MakeAttract();
    EXPECT_FALSE(h.box->activeSelf());
    // No step follows: the switch re-checks inside this call, and an event ignores the
    // never-collected rule that hid the attract.
    h.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(h.box->activeSelf());
    // Without this the permanent game's never-collected rule could settle the check before the
    // time is asked for, and nothing would throw.
    h.neverCollected = false;
    FreeCrateAttract::rules().timeUntilFreeCrate = []() -> double {
        throw std::runtime_error("no crate timer");
    };
    h.user.SetContentMode(UserDataContent::Permanent);
    // The exception does not leave SetContentMode. The handler turns it into an error entry: its
    // own name, a line break, then the exception's text.
    EXPECT_TRUE(h.scene.log.Contains(Engine::LogType::Error,
                                     "TimerTrunkAttract.OnContentChangedHandler:\nno crate timer"));
}

// Every ordered comparison with NaN is false, so a test for "zero or less" would take NaN as
// waiting, while a test for "more than zero" takes it as ready. The second result is expected, and
// no trigger may be armed for a time that cannot run out.
TEST(FreeCrateAttractTest, ATimeThatIsNotANumberCountsAsReady) {
    Hints h;
    h.remaining = std::nan("");
    h.MakeAttract();
    EXPECT_TRUE(h.box->activeSelf());
    EXPECT_EQ(h.attract->crateReadyTrigger(), nullptr);
}

TEST(FreeCrateAttractTest, ATapLeadsToTheCrateListUnlessAStoryOrUnsafeMomentBlocksIt) {
    struct Case {
        bool pending, safe, opens;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pending) + std::to_string(c.safe));
        Hints h;
        h.MakeAttract();
        h.attract->storeScrollDelay = 0.25f;
        // Set after the attract has started, since both are asked for at the tap.
        h.pending = c.pending;
        h.safe = c.safe;
        h.attract->OnButtonClicked();
        EXPECT_EQ(h.scene.screens->currentScreenID(), c.opens ? ScreenID::Store : ScreenID::Map);
        const std::vector<std::string> expected =
            c.opens ? std::vector<std::string>{"open-menu", "red-arrow", "crates " + std::to_string(0.25f)}
                    : std::vector<std::string>{};
        EXPECT_EQ(h.calls, expected);
    }
}

// A ready crate wins over a sale, as the first row has both. The sale comes up only if sales are
// on, unseen, connected and the season index is high enough: index 2 shows it and index 1 does
// not.
TEST(FreeCrateAttractTest, TheBubbleAdvertisesTheCrateOrAnUnseenSale) {
    enum Look { Hidden, Crate, Premium };
    struct Case {
        const char* name;
        UserDataContent content;
        bool neverCollected;
        double remaining;
        bool salesOn, seen, connected;
        int32_t seasonIndex;
        Look look;
    } cases[] = {
        {"ready crate", UserDataContent::Permanent, false, 0, true, false, true, 5, Crate},
        {"waiting, sale", UserDataContent::Permanent, false, 60, true, false, true, 5, Premium},
        {"waiting, no sale", UserDataContent::Permanent, false, 60, false, false, true, 5, Hidden},
        {"never collected, sale", UserDataContent::Permanent, true, 0, true, false, true, 2, Premium},
        {"never collected, no sale", UserDataContent::Permanent, true, 0, false, false, true, 5, Hidden},
        {"sale seen", UserDataContent::Permanent, false, 60, true, true, true, 5, Hidden},
        {"sale offline", UserDataContent::Permanent, false, 60, true, false, false, 5, Hidden},
        {"sale in season 2", UserDataContent::Permanent, false, 60, true, false, true, 1, Hidden},
        {"event, ready, never collected", UserDataContent::TimeLimitedEvent, true, 0, true, false, true, 5,
         Crate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hints h;
        h.user.content = c.content;
        h.neverCollected = c.neverCollected;
        h.remaining = c.remaining;
        h.salesOn = c.salesOn;
        h.seen = c.seen;
        h.connected = c.connected;
        h.seasonIndex = c.seasonIndex;
        h.MakeBubble();
        EXPECT_EQ(h.box->activeSelf(), c.look != Hidden);
        if (c.look == Hidden)
            continue;
        EXPECT_EQ(h.bubble->currentTarget(),
                  c.look == Crate ? Targets::TimerTrunk : Targets::OfferwallBanner);
        EXPECT_EQ(h.trunk->activeSelf(), c.look == Crate);
        EXPECT_EQ(h.gem->activeSelf(), c.look == Premium);
    }
}

TEST(FreeCrateAttractTest, FollowingTheSaleOnceKeepsItAwayAndASaleStartingShowsItAtOnce) {
    Hints h;
    h.remaining = 600;
    h.MakeBubble();
    EXPECT_FALSE(h.box->activeSelf());
    h.salesOn = true;
    h.saleActivated.Invoke();
    ASSERT_TRUE(h.box->activeSelf());
    ASSERT_EQ(h.bubble->currentTarget(), Targets::OfferwallBanner);
    h.bubble->OnButtonClicked();
    EXPECT_EQ(h.scene.screens->currentScreenID(), ScreenID::Store);
    EXPECT_EQ(h.calls,
              (std::vector<std::string>{"open-menu", "red-arrow", "banner " + std::to_string(0.1f)}));
    // The tap itself marks the sale as seen. That flag is what keeps the bubble hidden back on the
    // map, although salesOn is still true.
    EXPECT_TRUE(h.seen);
    h.scene.driver.Step();
    EXPECT_FALSE(h.box->activeSelf());  // off the map
    h.scene.screens->ShowScreen(ScreenID::Map);
    h.scene.driver.Step();
    EXPECT_FALSE(h.box->activeSelf());
    // The offerwall clears the flag when its check finds no sale; a new sale shows again.
    h.seen = false;
    h.saleActivated.Invoke();
    EXPECT_TRUE(h.box->activeSelf());
}

TEST(FreeCrateAttractTest, TheBubbleLeadsAReadyCrateToTheCrateListAndLogsItsDecisions) {
    Hints h;
    h.remaining = 0;
    h.salesOn = true;
    h.MakeBubble();
    ASSERT_EQ(h.bubble->currentTarget(), Targets::TimerTrunk);
    EXPECT_TRUE(h.scene.log.Contains(Engine::LogType::Log,
                                     "<color=cyan>#TimerTrunk#: </color>TryActivate: activate Timer Trunk"));
    EXPECT_TRUE(h.scene.log.Contains(
        Engine::LogType::Log, "<color=cyan>#TimerTrunk#: </color>Activate: current target is TimerTrunk"));
    h.bubble->OnButtonClicked();
    EXPECT_EQ(h.calls,
              (std::vector<std::string>{"open-menu", "red-arrow", "crates " + std::to_string(0.1f)}));
    // Following the crate must not use up the sale's showing: the flag is set by a tap that leads
    // to the sale.
    EXPECT_FALSE(h.seen);
}

}  // namespace

}  // namespace free_crate_attract_test
