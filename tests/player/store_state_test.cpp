/*
 * Drives a StoreState through a fake context whose store cards, items and reset interval each test
 * can change, with time stepped by hand. Activating the record arms a trigger, a clock step or a
 * direct UpdateCards call draws the three card slots, and the fixture counts draws through
 * onCardsUpdated. The tests pin down which cards may be drawn, when a redraw falls due, that a
 * draw empties the purchase counts, and what happens to a record that is inactive, dropped or
 * given a bad interval. The final test sends a record through a save and reload instead of the
 * clock.
 */
#include "player/records/StoreState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"
#include "player/StoreTesting.h"

namespace store_state_test {

namespace {

using Testing::FakeCardData;
using Testing::FakeItem;

// The tests compare slot card types with the name given here, so the name acts as the card's
// identity. Two calls with the same name give two separate objects of one card type.
std::shared_ptr<FakeCardData> Card(const std::string& name, UpgradeableType type = UpgradeableType::Character,
                                   bool canAward = true, const std::string& displayName = {}) {
    return std::make_shared<FakeCardData>(name, type, canAward, displayName);
}

// The lists and the interval are public and read at the time of each call, so a test may replace
// them after SetUp and the next draw or refresh sees the new values. The trigger reference is
// borrowed, so the context must not outlive the fixture's triggers.
class FakeStoreContext : public StoreStateContext {
public:
    explicit FakeStoreContext(GameClockTriggers& triggers) : triggers(triggers) {}
    GameClockTriggers& clock() override { return triggers; }
    double cardResetIntervalSeconds() const override { return interval; }
    std::vector<std::shared_ptr<const IProgressData>> SeasonStoreAssets() const override {
        // The iterator pair converts each pointer to the interface's pointer-to-const type; the
        // result is a new list that shares ownership of the same cards.
        return {storeAssets.begin(), storeAssets.end()};
    }
    std::vector<std::shared_ptr<const IUpgradeable>> Upgradeables() const override {
        return {items.begin(), items.end()};
    }
    bool IsPurchasedActiveBusiness(const IUpgradeable& business) const override {
        // The unchecked cast holds because each item this context hands out is a FakeItem. Passing
        // another IUpgradeable here would be undefined behaviour.
        return static_cast<const FakeItem&>(business).purchasedActive;
    }
    std::shared_ptr<const IProgressData> DataFromCardType(const std::string& cardType) const override {
        // Store cards are searched before items, so a type present in both lists, such as Ada in
        // the fallback test, resolves to the store's object. A type in neither list gives null.
        for (const auto& asset : storeAssets)
            if (asset->cardType == cardType)
                return asset;
        for (const auto& item : items)
            if (item->data->cardType == cardType)
                return item->data;
        return nullptr;
    }
    void ShowCardRefreshNotification() override { ++notifications; }

    GameClockTriggers& triggers;
    // In seconds. The expected trigger times below are the last draw plus this hour.
    double interval = 3600;
    std::vector<std::shared_ptr<FakeCardData>> storeAssets;
    std::vector<std::shared_ptr<FakeItem>> items;
    int notifications = 0;
};

// Owns the record and its context and keeps a running count of draws. A test may drop the record
// itself, which TearDown allows for.
class StoreStateTest : public Testing::GameClockTest {
protected:
    void SetUp() override {
        GameClockTest::SetUp();
        // The base SetUp has to run first, because the context binds to *triggers here.
        context = std::make_unique<FakeStoreContext>(*triggers);
        // Three different cards for three slots: the set drawn is known in advance whatever order
        // the random draw gives them.
        context->storeAssets = {Card("Ada"), Card("Bea"), Card("Cy")};
        state = std::make_shared<StoreState>();
        updates = state->onCardsUpdated.Subscribe([this] { ++cardsUpdated; });
    }
    void TearDown() override {
        // The record is deactivated while the context it was activated with still exists, and both
        // are released before the base class takes the clock down. The check covers a test that
        // has already let the record go.
        if (state)
            state->Deactivate();
        updates = {};
        state.reset();
        context.reset();
        GameClockTest::TearDown();
    }

    // A set ignores the random slot order and merges repeats, so matching three names also proves
    // that no card fills two slots.
    std::set<std::string> Slots() {
        return {state->slot1CardType(), state->slot2CardType(), state->slot3CardType()};
    }

    std::unique_ptr<FakeStoreContext> context;
    std::shared_ptr<StoreState> state;
    Engine::Subscription updates;
    int cardsUpdated = 0;
};

TEST_F(StoreStateTest, TheFirstActivationDrawsOnTheNextClockPassAndArmsTheNextInterval) {
    state->Activate(*context);
    // The trigger exists as soon as the record is active, but activation itself draws nothing.
    ASSERT_NE(state->resetTimer(), nullptr);
    EXPECT_EQ(state->resetTimer()->id(), "RESET STORE STATE");
    EXPECT_EQ(cardsUpdated, 0) << "nothing draws before the clock runs";

    // A record without an earlier draw is due at once, so a single step draws. The draw time
    // becomes now, and the next trigger is set 3600 seconds after it.
    driver.Step();
    EXPECT_EQ(cardsUpdated, 1);
    EXPECT_EQ(Slots(), (std::set<std::string>{"Ada", "Bea", "Cy"}));
    const Engine::DateTime drawn = state->lastStoreResetTime();
    EXPECT_EQ(drawn, clock->now());
    EXPECT_EQ(state->resetTimer()->scheduledTime(), drawn + Engine::TimeSpan::FromSeconds(3600));

    // 3598 seconds after the draw is two short of the interval; the following step of 2 reaches
    // 3600 and sets off the second draw.
    driver.Step(3598);
    EXPECT_EQ(cardsUpdated, 1);
    driver.Step(2);
    EXPECT_EQ(cardsUpdated, 2) << "the next draw comes one interval after the first";
}

TEST_F(StoreStateTest, AContentSwitchRedrawsOnlyOnceTheIntervalHasPassed) {
    state->Activate(*context);
    driver.Step();
    const auto bought = context->DataFromCardType(state->slot2CardType());
    ASSERT_NE(bought, nullptr);
    // The purchase is a marker: its count stays at 1 as long as no draw happens and falls to 0
    // when one does, even if the same cards come up again.
    state->AddCardPurchase(*bought);
    const std::set<std::string> first = Slots();
    const Engine::DateTime drawn = state->lastStoreResetTime();

    // Away for a while within the interval: the same cards, the trigger re-armed.
    state->Deactivate();
    EXPECT_EQ(state->resetTimer(), nullptr);
    // Ten seconds lie well inside the hour. The trigger is therefore re-armed for the old draw
    // time plus 3600 seconds, not for 3600 seconds from the reactivation.
    driver.Step(10);
    state->Activate(*context);
    state->OnContentChangedHandler(UserDataContent::Permanent, UserDataContent::TimeLimitedEvent);
    EXPECT_FALSE(state->cardsRefreshed());
    EXPECT_EQ(context->notifications, 0);
    EXPECT_EQ(cardsUpdated, 1);
    EXPECT_EQ(Slots(), first);
    EXPECT_EQ(state->GetCardPurchases(*bought), 1);
    EXPECT_EQ(state->resetTimer()->scheduledTime(), drawn + Engine::TimeSpan::FromSeconds(3600));

    // Away past the interval (its trigger cancelled meanwhile): one redraw at the switch.
    state->Deactivate();
    // Now 10 + 4000 = 4010 seconds have gone by since the draw, more than the 3600 allowed. With
    // the trigger cancelled nothing happens during the step, and the overdue draw is left to the
    // content switch.
    driver.Step(4000);
    EXPECT_EQ(cardsUpdated, 1) << "a cancelled trigger draws nothing";
    state->Activate(*context);
    state->OnContentChangedHandler(UserDataContent::Permanent, UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(state->cardsRefreshed());
    EXPECT_EQ(context->notifications, 1);
    EXPECT_EQ(cardsUpdated, 2);
    EXPECT_EQ(state->GetCardPurchases(*bought), 0) << "a draw empties the purchase counts";
    EXPECT_EQ(state->lastStoreResetTime(), clock->now());
    driver.Step();
    EXPECT_EQ(cardsUpdated, 2) << "the re-armed trigger waits a whole interval";
    // The refreshed flag outlasts the clock step above and is cleared by this call.
    state->ResetCardsFlag();
    EXPECT_FALSE(state->cardsRefreshed());
}

TEST_F(StoreStateTest, TheRandomFallbackNeverTakesAStoreCardACostumeAnInactiveBusinessOrTheShowCharacter) {
    // Two store cards fill two of the three slots, so one slot has to be filled from the items
    // below.
    context->storeAssets = {Card("Ada"), Card("Bea")};
    // Ada and Bea are already in slots, Hat is a costume, ClosedDiner is not active, and Host is
    // ruled out through its display name. That leaves Diner and Loop as the possible fallbacks.
    context->items = {
        std::make_shared<FakeItem>(Card("Ada")),
        std::make_shared<FakeItem>(Card("Bea")),
        std::make_shared<FakeItem>(Card("Hat", UpgradeableType::Costume)),
        std::make_shared<FakeItem>(Card("ClosedDiner", UpgradeableType::Business), false),
        std::make_shared<FakeItem>(Card("Host", UpgradeableType::Character, true, "Pim Varro")),
        std::make_shared<FakeItem>(Card("Diner", UpgradeableType::Business), true),
        std::make_shared<FakeItem>(Card("Loop", UpgradeableType::Repeater)),
    };
    state->Activate(*context);
    std::set<std::string> seenFirstSlot;
    std::set<std::string> seenThirdSlot;
    // One draw shows a single outcome. Forty fixed seeds keep the run repeatable and give both
    // store card orders and both fallback cards room to turn up, which the two sets checked after
    // the loop require.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Seeding right before the draw ties the result to this seed and not to how many random
        // numbers earlier draws used.
        Engine::Random::InitState(seed);
        state->UpdateCards();
        EXPECT_EQ((std::set<std::string>{state->slot1CardType(), state->slot2CardType()}),
                  (std::set<std::string>{"Ada", "Bea"}));
        seenFirstSlot.insert(state->slot1CardType());
        seenThirdSlot.insert(state->slot3CardType());
    }
    EXPECT_EQ(seenFirstSlot, (std::set<std::string>{"Ada", "Bea"})) << "the store cards come in random order";
    EXPECT_EQ(seenThirdSlot, (std::set<std::string>{"Diner", "Loop"}));
}

TEST_F(StoreStateTest, ACardListedTwiceFillsOneSlotAndNoValidItemLeavesASlotEmpty) {
    // These are two objects with one card type, so the duplicate has to be recognised by type and
    // not by address. The context has no items, which leaves the fallback without a candidate for
    // the other two slots.
    context->storeAssets = {Card("Ada"), Card("Ada")};
    state->Activate(*context);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        Engine::Random::InitState(seed);
        state->UpdateCards();
        EXPECT_EQ(state->slot1CardType(), "Ada");
        EXPECT_EQ(state->slot2CardType(), "");
        EXPECT_EQ(state->slot3CardType(), "");
        EXPECT_EQ(state->slot2CardData(), nullptr);
    }
}

TEST_F(StoreStateTest, WithoutASeasonEverySlotFallsBackToTheRandomCard) {
    context->storeAssets.clear();
    // Exactly as many items as slots: each fallback pick must pass over the cards chosen before
    // it, or the set would hold fewer than three names.
    context->items = {std::make_shared<FakeItem>(Card("Ada")), std::make_shared<FakeItem>(Card("Bea")),
                      std::make_shared<FakeItem>(Card("Cy"))};
    state->Activate(*context);
    state->UpdateCards();
    EXPECT_EQ(Slots(), (std::set<std::string>{"Ada", "Bea", "Cy"}));
}

TEST_F(StoreStateTest, PurchasesCountPerCardTypeUntilTheNextDraw) {
    state->Activate(*context);
    state->UpdateCards();
    const auto second = context->DataFromCardType(state->slot2CardType());
    const auto first = context->DataFromCardType(state->slot1CardType());
    state->AddCardPurchase(*second);
    state->AddCardPurchase(*second);
    EXPECT_EQ(state->GetCardPurchases(*second), 2);
    EXPECT_EQ(state->GetCardPurchases(*first), 0);
    // Two purchases do not use the card up. A card that is in no slot is unavailable, and a null
    // pointer gets the same answer instead of being followed.
    EXPECT_TRUE(state->IsCardAvailableForPurchase(second.get()));
    EXPECT_FALSE(state->IsCardAvailableForPurchase(Card("Zed").get()));
    EXPECT_FALSE(state->IsCardAvailableForPurchase(nullptr));
    // The context offers just these three cards, so the same ones return. The count of 0 thus
    // comes from the draw and not from the card leaving the store.
    state->UpdateCards();
    EXPECT_EQ(state->GetCardPurchases(*second), 0);
}

TEST_F(StoreStateTest, AClockSetBackIsSeenAndTheIntervalRestartsFromNow) {
    EXPECT_FALSE(state->IsRemainingTimeBiggerThanDefault()) << "no trigger yet";
    state->Activate(*context);
    driver.Step();
    // Straight after a draw the remaining time equals the full interval, and equal does not count
    // as bigger.
    EXPECT_FALSE(state->IsRemainingTimeBiggerThanDefault());
    // The device clock went back an hour: the stored draw lies an hour ahead.
    state->SetLastStoreResetTime(clock->now() + Engine::TimeSpan::FromHours(1));
    state->Refresh();
    driver.Step();
    EXPECT_TRUE(state->IsRemainingTimeBiggerThanDefault());
    // Clearing the stored time makes the next pass draw again, and the interval is then measured
    // from that new draw.
    state->ResetLastStoreResetTime();
    state->Refresh();
    driver.Step();
    EXPECT_FALSE(state->IsRemainingTimeBiggerThanDefault());
    EXPECT_EQ(state->resetTimer()->scheduledTime(),
              state->lastStoreResetTime() + Engine::TimeSpan::FromSeconds(3600));
}

TEST_F(StoreStateTest, SettersRaisePropertyChangedOnlyForAChange) {
    std::vector<std::string> changed;
    auto subscription =
        state->PropertyChanged.Subscribe([&](const std::string& key) { changed.push_back(key); });
    const auto ada = Card("Ada");
    // The first call raises a change. Setting the same card again, or null on a slot that is
    // already empty, raises none.
    state->SetSlot1CardData(ada.get());
    state->SetSlot1CardData(ada.get());
    state->SetSlot3CardData(nullptr);
    const Engine::DateTime when(2026, 1, 2);
    state->SetLastStoreResetTime(when);
    state->SetLastStoreResetTime(when);
    // Reset reports just the two values that differ from a new record, the draw time first and
    // then slot 1. With the two changes from the setters that makes four entries.
    state->Reset();
    EXPECT_EQ(changed, (std::vector<std::string>{"slot1CardData", "lastStoreResetTime", "lastStoreResetTime",
                                                 "slot1CardData"}));
}

TEST_F(StoreStateTest, AListenerMayDropTheRecordDuringADraw) {
    state->Activate(*context);
    // The listener releases the fixture's pointer at the first change, so the draw must keep the
    // record alive by itself until it ends. This raw pointer must not be used once UpdateCards has
    // returned.
    StoreState* drawing = state.get();
    int changes = 0;
    auto subscription = drawing->PropertyChanged.Subscribe([&](const std::string&) {
        ++changes;
        state.reset();
    });
    drawing->UpdateCards();
    EXPECT_EQ(state, nullptr);
    // A draw changes several properties. Stopping at the first notification would leave the count
    // at 1.
    EXPECT_GT(changes, 1) << "the draw went on after the listener let go";
}

TEST_F(StoreStateTest, AnIntervalThatIsNoPositiveNumberArmsNoTrigger) {
    // NaN needs its own case because comparisons such as interval <= 0 are false for it, and
    // infinity is above zero yet gives no time to schedule.
    for (double interval : {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -60.0}) {
        SCOPED_TRACE(interval);
        Engine::Testing::LogCapture log;
        // A valid interval comes first so that a trigger exists. The null check after Refresh then
        // proves that the bad interval removed it.
        context->interval = 3600;
        state->Activate(*context);
        ASSERT_NE(state->resetTimer(), nullptr);
        context->interval = interval;
        state->Refresh();
        EXPECT_EQ(state->resetTimer(), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is no positive number of seconds"));
        // The draw counter runs on across the rounds of the loop, so the check compares with its
        // value here and not with 0.
        const int before = cardsUpdated;
        driver.Step(3);
        EXPECT_EQ(cardsUpdated, before) << "no redraw on every pass";
        state->Deactivate();
    }
}

TEST_F(StoreStateTest, ARecordDroppedWhileItsTriggerIsDueIsNotCalled) {
    state->Activate(*context);
    // Holding the trigger keeps it alive after its record has gone, so the step below meets a due
    // trigger whose target no longer exists.
    auto trigger = state->resetTimer();
    state.reset();
    driver.Step();
    EXPECT_EQ(cardsUpdated, 0);
    state = std::make_shared<StoreState>();
}

TEST_F(StoreStateTest, OperationsThatNeedTheGameSayWhenTheRecordIsNotActive) {
    Engine::Testing::LogCapture log;
    // The record was never activated and so has no context to take cards from. Both calls must log
    // an error and return without drawing.
    state->UpdateCards();
    state->OnContentChangedHandler(UserDataContent::Permanent, UserDataContent::None);
    EXPECT_EQ(cardsUpdated, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "needs the store state to be active"));
}

using StoreStateStoreTest = Testing::PlayerRecordStoreTest;

// The setters and the purchase count need no active record, so this one is filled by hand. Slot 2
// stays empty between two filled slots to show that an empty slot is restored in its place and the
// third card does not move up.
TEST_F(StoreStateStoreTest, TheCardsTheDrawTimeAndThePurchasesComeBackFromTheSave) {
    auto state = std::make_shared<StoreState>();
    const auto ada = Card("Ada");
    const auto bea = Card("Bea");
    state->SetSlot1CardData(ada.get());
    state->SetSlot3CardData(bea.get());
    const Engine::DateTime when(2026, 7, 8, 9, 10, 11);
    state->SetLastStoreResetTime(when);
    state->AddCardPurchase(*bea);
    state->AddCardPurchase(*bea);

    const auto loaded = SaveAndReload(state, "storeState");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->slot1CardType(), "Ada");
    EXPECT_EQ(loaded->slot2CardType(), "");
    EXPECT_EQ(loaded->slot3CardType(), "Bea");
    EXPECT_EQ(loaded->lastStoreResetTime(), when);
    // The count is found with the test's own card object, so it has to be kept by card type and
    // not by the address of the card that was bought.
    EXPECT_EQ(loaded->GetCardPurchases(*bea), 2);
    EXPECT_EQ(loaded->GetCardPurchases(*ada), 0);
}

}  // namespace

}  // namespace store_state_test
