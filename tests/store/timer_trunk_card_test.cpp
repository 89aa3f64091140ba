// The free timer crate's card on the game clock: its count-down and claim
// look, the open attempt through the clock check, the repair of a last
// collection in the future.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "characters/screens/ScreenServices.h"
#include "economy/records/EconomyEquation.h"
#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "goals/records/SeasonData.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/records/CrateData.h"
#include "store/screens/StoreCrateSources.h"
#include "store/screens/StoreCrateTypes.h"
#include "store/screens/TimerTrunkCard.h"
#include "support/FakeDataManager.h"
#include "support/FakeTelvar.h"
#include "support/LoadedReference.h"

namespace timer_trunk_card_test {

namespace {

using Result = TimerTrunkCard::OpenResult;
using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;

// Seconds between two free crates. Tests give the last collection relative to it: kInterval - 1
// seconds ago leaves one second to wait.
constexpr double kInterval = 3600;

// The smallest node tree the card can bind to. Fields find their nodes by "id", while Shown() and
// the text checks find children by "name", so the two have to be changed separately. The trunk
// button refers to the root itself, which carries the Button.
constexpr const char* kTimerCard = R"({
    "name": "Timer", "id": "card",
    "components": [{"$type": "Image"}, {"$type": "Button"}, {"$type": "TimerTrunkCard", "fields": {
        "_progressBar": {"$node": "bar"}, "_timerText": {"$node": "timer"}, "_claimButton": {"$node": "claim"},
        "_notificationImage": {"$node": "mark"}, "_trunkButton": {"$node": "card"},
        "_liquorQuantityText": {"$node": "liquor"}}}],
    "children": [
        {"name": "Bar", "id": "bar", "components": [{"$type": "Slider", "fields": {"value": 1}}]},
        {"name": "Timer", "id": "timer", "components": [{"$type": "RichText"}]},
        {"name": "Liquor", "id": "liquor", "components": [{"$type": "RichText"}]},
        {"name": "Claim", "id": "claim", "components": [{"$type": "Image"}]},
        {"name": "Mark", "id": "mark", "components": [{"$type": "Image"}]}]})";

// Puts a real card and a real game clock behind fake services. The tests own the last collection
// time, the answer of the clock check and the moment the crate dialog closes, and they record each
// result the card reports.
class TimerTrunkCardTest : public ::testing::Test {
protected:
    TimerTrunkCardTest() {
        // The document and crate types are registered first, because Card() builds its nodes from
        // the "$type" names in the JSON.
        Engine::RegisterDocumentTypes();
        RegisterStoreCrateTypes();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The component belongs to its node, so the fixture keeps a plain pointer and the
        // destructor destroys the node.
        clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
        clock->Initialize();
        StoreCrateSources::Installed().clock = [this] { return clock; };
        ScreenServices::Install([this] {
            ScreenServices services;
            services.data = &data;
            return services;
        });
        auto& hooks = TimerTrunkCard::services();
        // The services are static and shared by all cards, so they start from empty, not from what
        // another test installed.
        hooks = {};
        hooks.lastCrateCollectTime = [this] { return lastCollect; };
        hooks.setLastCrateCollectTime = [this](Engine::DateTime time) { lastCollect = time; };
        hooks.intervalSeconds = [] { return kInterval; };
        // Answers in one of three ways: keeps the callback for the test to run later, fails with
        // the chosen error, or succeeds at once. A held check keeps only the success callback, so
        // it can end only as synced.
        hooks.checkClock = [this](std::function<void()> synced, ServerSyncChecker::ErrorAction failed, bool) {
            ++clockChecks;
            if (holdCheck) {
                heldCheck = std::move(synced);
                return;
            }
            if (clockResult)
                failed(*clockResult);
            else
                synced();
        };
        // Counting the opened timer crate restarts the interval; the dialog closes later.
        hooks.openCrate = [this](const std::shared_ptr<CrateData>&, std::function<void()> onClosed) {
            ++openings;
            lastCollect = clock->now();
            closeDialog = std::move(onClosed);
        };
        // The press event is static too; the handle, a fixture member, keeps this listener
        // subscribed for the length of one test.
        pressed = TimerTrunkCard::OnTimerTrunkCardPressed().Subscribe(
            [this](TimerTrunkCard*, Result result) { results.push_back(result); });

        crate = std::make_shared<CrateData>();
        crate->_crateType = CrateType::Timer;
        crate->_numberOfRewards = 1;
        auto liquor = std::make_shared<GameLiquorsCrateItem>();
        // A quantity from 5 to 12; the upper end is the one the card shows, as "Up to 12!".
        liquor->SetRewardQuantityEquations(5, 12);
        crate->_contents.emplace_back(EconomyEquation::Create("weight", "1"), liquor);
        entry._crateDataAssetReference = Testing::LoadedReference<CrateRef>(crate, "Timer");
        entry._purchaseCurrency = UserDataCurrency::Cash;

        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // The nodes are destroyed and a frame is run before the static services are emptied, so
    // whatever the card and the clock do while going away still finds its hooks. The dialog switch
    // goes back to true because it too outlives the test.
    ~TimerTrunkCardTest() override {
        Engine::Node::Destroy(canvas);
        Engine::Node::Destroy(clock->node());
        driver.Step();
        TimerTrunkCard::services() = {};
        TimerTrunkCard::showErrorDialogs() = true;
        StoreCrateSources::Installed() = {};
        ScreenServices::Install(nullptr);
    }

    // Places the last collection relative to the clock and only then sets the card up, since
    // Setup() already shows the state that follows from it. A negative argument puts the
    // collection in the future.
    TimerTrunkCard* Card(double collectedSecondsAgo) {
        lastCollect = clock->now().AddSeconds(-collectedSecondsAgo);
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kTimerCard), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        auto* card = root->GetComponent<TimerTrunkCard>();
        card->Setup(entry, nullptr);
        return card;
    }
    // Game time moves on by whole seconds, a frame each.
    void Seconds(int seconds) {
        for (int i = 0; i < seconds; ++i)
            driver.StepFrame(1.0);
    }
    static bool Shown(TimerTrunkCard* card, const char* child) {
        return card->node()->FindChild(child)->activeSelf();
    }
    static float Bar(TimerTrunkCard* card) { return card->_progressBar.Get()->value(); }

    // Declared first and so destroyed last among these members, after everything that was used
    // with it.
    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    TimerService* clock = nullptr;
    Engine::Node* canvas = nullptr;
    std::shared_ptr<CrateData> crate;
    SeasonData::SeasonalStoreCrateData entry;
    Engine::DateTime lastCollect;
    int clockChecks = 0, openings = 0;
    bool holdCheck = false;
    std::function<void()> heldCheck, closeDialog;
    // Empty means the clocks agree; a value is the error that the check reports.
    std::optional<ServerSyncResult> clockResult;
    std::vector<Result> results;
    Engine::Subscription pressed;
};

// The last second of the interval is counted down, then the card turns
// ready; a tap opens the crate, and the crate dialog's close starts the next
// interval's count-down. A second tap before the interval has passed again
// reports the cooldown and opens nothing.
TEST_F(TimerTrunkCardTest, TheCardCountsDownTurnsReadyAndOpensOncePerInterval) {
    // Collected 3599 seconds ago, so exactly one second of the 3600 is left and the label reads
    // "1s".
    TimerTrunkCard* card = Card(kInterval - 1);
    EXPECT_FALSE(card->isReady());
    EXPECT_TRUE(card->isCountingDown());
    EXPECT_TRUE(Shown(card, "Bar"));
    EXPECT_FALSE(Shown(card, "Claim"));
    EXPECT_FALSE(Shown(card, "Mark"));
    EXPECT_EQ(card->node()->FindChild("Timer")->GetComponent<Engine::RichText>()->text(), "1s");
    EXPECT_EQ(card->node()->FindChild("Liquor")->GetComponent<Engine::RichText>()->text(), "Up to 12!");

    // One second more than was left, which carries the clock past the end of the interval and not
    // just onto it.
    Seconds(2);
    EXPECT_TRUE(card->isReady());
    EXPECT_FALSE(card->isCountingDown());
    EXPECT_FALSE(Shown(card, "Bar"));
    EXPECT_TRUE(Shown(card, "Claim"));
    EXPECT_TRUE(Shown(card, "Mark"));

    card->OnCardPressed();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(results, std::vector<Result>{Result::Success});
    // Calling an empty std::function would throw, so the test stops here if the crate was not
    // opened.
    ASSERT_TRUE(closeDialog);
    closeDialog();
    EXPECT_FALSE(card->isReady()) << "the opening restarted the interval";
    EXPECT_TRUE(card->isCountingDown());

    // Ten seconds into a new interval of 3600, far too early for another crate.
    Seconds(10);
    card->OnCardPressed();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(results, (std::vector<Result>{Result::Success, Result::Cooldown}));
}

// What a tap finds at each moment: ready at once past the interval, the
// cooldown just before it, the clock check's errors (nothing opened, and the
// card takes the next tap).
TEST_F(TimerTrunkCardTest, ATapOpensOnlyOnceTheIntervalHasPassedAndTheClocksAgree) {
    struct Case {
        const char* what;
        double collectedSecondsAgo;
        std::optional<ServerSyncResult> clock;
        Result result;
        int openings;
    };
    const Case cases[] = {
        {"an interval and a second ago", kInterval + 1, std::nullopt, Result::Success, 1},
        {"ten seconds before", kInterval - 10, std::nullopt, Result::Cooldown, 0},
        {"the device clock is off", kInterval + 1, ServerSyncResult::ClockError, Result::ClockError, 0},
        {"no server time", kInterval + 1, ServerSyncResult::ConnectionError, Result::ConnectionError, 0},
    };
    // The counters and the clock answer live in the fixture, so each row sets them anew before its
    // tap. The card is destroyed and a frame run at the end, leaving the next row with a single
    // card.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openings = 0;
        results.clear();
        clockResult = c.clock;
        TimerTrunkCard* card = Card(c.collectedSecondsAgo);
        // Readiness follows from the elapsed time alone. The two rows with a clock error are ready
        // as well, and it is the check made on the tap that keeps their crate shut.
        EXPECT_EQ(card->isReady(), c.collectedSecondsAgo > kInterval);
        card->OnCardPressed();
        EXPECT_EQ(results, std::vector<Result>{c.result});
        EXPECT_EQ(openings, c.openings);
        EXPECT_FALSE(card->waitingForServerResponse()) << "the card takes the next tap";
        Engine::Node::Destroy(card->node());
        driver.Step();
    }
}

// While the clock check waits for the backend, a second tap does nothing.
TEST_F(TimerTrunkCardTest, ATapWhileTheCheckWaitsIsIgnored) {
    // Makes checkClock store its callback without answering, which leaves the first tap waiting.
    holdCheck = true;
    TimerTrunkCard* card = Card(kInterval + 5);
    card->OnCardPressed();
    card->OnCardPressed();
    // The second tap did not even start another check; the card drops it while it waits for the
    // first.
    EXPECT_EQ(clockChecks, 1);
    ASSERT_TRUE(heldCheck);
    // The late answer carries the first tap through to its opening, so the ignored one costs
    // nothing.
    heldCheck();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(results, std::vector<Result>{Result::Success});
}

// A last collection two intervals in the future (a clock turned back) is set
// to now on the first count-down step, with the reset action.
TEST_F(TimerTrunkCardTest, ALastCollectionInTheFutureIsResetToNow) {
    // Has to exist before the card: the repair, and with it the event, already happens during
    // Card().
    Testing::FakeTelvar telvar;
    // Minus 7200 seconds ago is two hours ahead. Left as it was, the player would wait those two
    // hours plus the interval.
    TimerTrunkCard* card = Card(-2 * kInterval);
    // An exact comparison holds because no frame has run since the repair.
    EXPECT_EQ(lastCollect, clock->now()) << "the first step of the count-down repairs it";
    EXPECT_TRUE(card->isCountingDown());
    bool sent = false;
    // Looks for the action's name anywhere in the event's serialised fields, so the test does not
    // depend on which field holds it.
    for (const auto& event : telvar.sent)
        sent = sent || event.fields.dump().find("TimerCrateReset") != std::string::npos;
    EXPECT_TRUE(sent);
}

// The bar shows the part of the interval left, and nothing below its smallest share.
TEST_F(TimerTrunkCardTest, TheBarShowsThePartLeftAndNothingBelowItsSmallestShare) {
    struct Case {
        double left;
        float bar;
    };
    // The bar is the time left divided by the interval: 1800 / 3600 = 0.5, and 72 / 3600 = 0.02 is
    // still drawn. 36 / 3600 = 0.01 is below the smallest share and shows as 0.
    const Case cases[] = {{kInterval / 2, 0.5f}, {kInterval * 0.02, 0.02f}, {kInterval * 0.01, 0.0f}};
    for (const Case& c : cases) {
        TimerTrunkCard* card = Card(kInterval - c.left);
        EXPECT_NEAR(Bar(card), c.bar, 1e-4) << c.left;
        Engine::Node::Destroy(card->node());
        driver.Step();
    }
}

}  // namespace

}  // namespace timer_trunk_card_test
