// The map's promo slot bar: which season promos get a slot, where the slots
// stand and slide, removals, the first showing's story scene, presses, and
// callbacks that take the bar down.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "tests/promos/PromoHudTesting.h"

namespace promo_attract_test {

namespace {

using Features::Promos::PromoAttract;
using Features::Promos::PromoList;
using Features::Promos::PromoPtr;
using Features::Promos::PromoSlot;
using Features::Promos::PromoSlotValues;
using Features::Promos::RemotePromoSlotSettings;
namespace PromoHud = Features::Promos::PromoHud;

// The slot height the tests expect. With a space of 10 it makes a step of 90 between neighbouring
// places.
constexpr float kSlotHeight = 80;

// Times on one day, so the minute alone decides which of two promos is newer.
Engine::DateTime At(int hour, int minute) {
    return Engine::DateTime(2026, 3, 10, hour, minute, 0, Engine::DateTimeKind::Utc);
}

// A bar driven by the controller's events and read back through Shown, SlotOf and Position. The
// three readers go through the plain pointer bar, so a test that destroys the bar's node must not
// call them afterwards.
struct Bar {
    PromoTesting::PromoWorld world;
    PromoHudTesting::HudHooks hooks;
    Features::Promos::SeasonPromoController controller;
    Engine::Testing::FrameDriver driver;
    PromoAttract* bar = nullptr;
    std::vector<std::string> receipts;

    // Returns with the pool filled. The pool holds one slot more than may show: a count of 2 makes
    // three slots, and the constructor runs 8 frames for them.
    explicit Bar(PromoSlotValues core = {}) {
        // Set before the bar exists, because the pool is sized from these values during the frames
        // at the end.
        hooks.core = core;
        world.now = At(10, 0);
        // Looks through receipts at each call, so a test can add one after the bar is built. It is
        // installed here because the world leaves this source unset.
        Features::Promos::PromoSources::Get().storeHasReceipt = [this](const std::string& id) {
            for (const auto& held : receipts)
                if (held == id)
                    return true;
            return false;
        };
        // Runs for each Bar, so the three registrations must bear being repeated within one
        // process.
        Engine::RegisterDocumentTypes();
        PromoSlot::RegisterType();
        PromoAttract::RegisterType();
        Engine::Node* node = Engine::Node::Create("PromoAttract");
        node->AddComponent<Engine::RectTransform>();
        bar = node->AddComponent<PromoAttract>();
        bar->SetController(&controller);
        // The initialisation, then one pooled slot a frame.
        driver.Step(core.count + 6);
    }

    // Moves the world's clock as a side effect and leaves it there. After A at 10:00 and B at
    // 10:05 the time is 10:05, and an hour-long A has 55 minutes left. Promos should therefore be
    // made in the order of their age. Passing false for triggered gives a promo whose first
    // showing is still to come.
    std::shared_ptr<SeasonPromo> Promo(const std::string& name, int hour, int minute, int32_t duration = 3600,
                                       bool triggered = true, const std::string& intro = "") {
        world.now = At(hour, minute);
        return PromoHudTesting::Activated(world, name, duration, triggered, intro);
    }
    // This and Update raise the two reports the bar listens to: promos just activated, and the
    // list of those now active.
    void Activate(const PromoList& promos) { controller.onPromosActivated.Invoke(promos); }
    void Update(const PromoList& promos) { controller.onActivePromosUpdated.Invoke(promos); }

    // Lists the shown slots in the bar's own order, which the tests expect to run from the oldest
    // promo to the newest. A slot without a promo appears as "(none)", so it spoils a comparison
    // and does not go unnoticed.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (PromoSlot* slot : bar->displayingPromoSlots())
            names.push_back(slot->CurrentPromo() ? slot->CurrentPromo()->GetReferenceName() : "(none)");
        return names;
    }
    // Searches the shown slots alone; a promo that has none, or whose slot is back in the pool,
    // gives null.
    PromoSlot* SlotOf(const std::string& name) const {
        for (PromoSlot* slot : bar->displayingPromoSlots())
            if (slot->CurrentPromo() && slot->CurrentPromo()->GetReferenceName() == name)
                return slot;
        return nullptr;
    }
    // The slot's stack position, from its anchored Y.
    float Position(const std::string& name) const {
        // Place 0 is the lowest, and a fraction means the slot is still sliding. At a step of 90,
        // a Y of 180 gives place 2. A promo without a slot gives NaN, which fails each comparison
        // the tests make, so a missing slot cannot pass as a placed one.
        PromoSlot* slot = SlotOf(name);
        if (slot == nullptr)
            return std::numeric_limits<float>::quiet_NaN();
        const float step = bar->slotSize.y + bar->PromoSlotSpace();
        return slot->SlotLayoutRect()->anchoredPosition().y / step;
    }
};

std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}

// --- settings ---------------------------------------------------------------------------------

struct SettingsCase {
    const char* name;
    // No record at all is a different case from a record that is there but disabled; both must
    // lead to the core values.
    std::optional<RemotePromoSlotSettings> remote;
    PromoSlotValues core;
    PromoSlotValues expected;
};

class SlotSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SlotSettings, TheEnabledRemoteRecordElseTheCoreValuesClamped) {
    // Neither a bar nor a world is needed, since the settings come from the hooks alone.
    PromoHudTesting::HudHooks hooks;
    hooks.remote = GetParam().remote;
    hooks.core = GetParam().core;
    const PromoSlotValues read = PromoHud::SlotSettings();
    EXPECT_EQ(read.count, GetParam().expected.count);
    EXPECT_FLOAT_EQ(read.space, GetParam().expected.space);
    EXPECT_FLOAT_EQ(read.moveDuration, GetParam().expected.moveDuration);
}

// NaN compares false with any number, so a clamp made just of less-than and greater-than tests
// would let it through. It needs a case of its own.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Broken numbers fall into two groups. Those that are not finite become 0: the infinite space
// gives 0, not the largest space. Finite ones stop at the nearest limit: a duration of 1e9 drops
// to the maximum and -1 rises to 0. A space may be negative, so -1e9 stops at the negative limit,
// while a count of 0 or -5 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotSettings,
    ::testing::Values(
        SettingsCase{"CoreDefaults", std::nullopt, {}, {1, 0, 1}},
        SettingsCase{"RemoteEnabled", RemotePromoSlotSettings{true, {3, 10, 0.5f}}, {2, 5, 2}, {3, 10, 0.5f}},
        SettingsCase{"RemoteDisabled", RemotePromoSlotSettings{false, {3, 10, 0.5f}}, {2, 5, 2}, {2, 5, 2}},
        SettingsCase{"BrokenCore", std::nullopt, {0, kNaN, -1}, {1, 0, 0}},
        SettingsCase{"HugeRemote",
                     RemotePromoSlotSettings{true, {1 << 30, kInf, 1e9f}},
                     {},
                     {PromoHud::kMaxSlotCount, 0, PromoHud::kMaxMoveDuration}},
        SettingsCase{"NegativeCount", std::nullopt, {-5, -1e9f, kNaN}, {1, -PromoHud::kMaxSlotSpace, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromoAttractSettings, ADisabledRemoteRecordLeavesTheCorePool) {
    PromoTesting::PromoWorld world;
    PromoHudTesting::HudHooks hooks;
    hooks.core = {2, 0, 1};
    hooks.remote = RemotePromoSlotSettings{false, {5, 0, 1}};
    Features::Promos::SeasonPromoController controller;
    Engine::Testing::FrameDriver driver;
    Engine::RegisterDocumentTypes();
    PromoSlot::RegisterType();
    Engine::Node* node = Engine::Node::Create("PromoAttract");
    node->AddComponent<Engine::RectTransform>();
    auto* bar = node->AddComponent<PromoAttract>();
    bar->SetController(&controller);
    // Enough frames for the larger pool too: Bar would wait 11 for a count of five, so a pool
    // built from the disabled record would show in the checks below.
    driver.Step(12);
    EXPECT_EQ(bar->PromoSlotCount(), 2);
    // The core's two slots and the spare one.
    EXPECT_EQ(bar->poolSize(), 3u);
}

// --- placement ------------------------------------------------------------------------------

TEST(PromoAttract, WithOneSlotThePoolHoldsTwoAndOnlyTheNewestShowsWithoutSliding) {
    Bar bar({1, 0, 1});
    EXPECT_EQ(bar.bar->poolSize(), 2u);
    EXPECT_FLOAT_EQ(bar.bar->slotSize.y, kSlotHeight) << "taken from the first pooled slot";
    const auto a = bar.Promo("A", 10, 0);
    const auto b = bar.Promo("B", 10, 5);
    bar.Activate({a, b});
    EXPECT_TRUE(bar.Shown().empty()) << "a placement waits until a dialog may show";
    bar.driver.Advance(0.6);
    // B is five minutes newer and takes the single place. A has no slot, and the other pooled slot
    // stays hidden.
    EXPECT_EQ(bar.Shown(), Names({"B"}));
    EXPECT_FLOAT_EQ(bar.Position("B"), 0) << "a single slot never slides";
    EXPECT_EQ(bar.bar->hiddenSlotCount(), 1u);
}

TEST(PromoAttract, ThreeSlotsStackTheOldestHighestAndAFourthPushesTheOldestOut) {
    Bar bar({3, 10, 0.5f});
    const auto a = bar.Promo("A", 10, 0);
    const auto b = bar.Promo("B", 10, 5);
    const auto c = bar.Promo("C", 10, 10);
    bar.Activate({a, b, c});
    // Two seconds outlast both the wait for the placement and the half-second move, so the places
    // below are final.
    bar.driver.Advance(2);
    EXPECT_EQ(bar.Shown(), Names({"A", "B", "C"}));
    EXPECT_FLOAT_EQ(bar.Position("A"), 2);
    EXPECT_FLOAT_EQ(bar.Position("B"), 1);
    EXPECT_FLOAT_EQ(bar.Position("C"), 0);
    // Two steps of 80 + 10 above the lowest place, so a Y of 180.
    EXPECT_FLOAT_EQ(bar.SlotOf("A")->SlotLayoutRect()->anchoredPosition().y, 2 * (kSlotHeight + 10));

    const auto d = bar.Promo("D", 10, 15);
    // Called on the bar directly, with no frame before the checks: B must already stand at the top
    // and D at the bottom when the call returns.
    bar.bar->ShowPromoSlot(d, true, false);
    EXPECT_EQ(bar.Shown(), Names({"B", "C", "D"}));
    EXPECT_FLOAT_EQ(bar.Position("B"), 2);
    EXPECT_FLOAT_EQ(bar.Position("D"), 0);
    EXPECT_EQ(bar.bar->hiddenSlotCount(), 1u) << "the oldest slot went back to the pool";
}

TEST(PromoAttract, BuyingTheMiddleSlotBringsTheNextOlderPromoInFromTheTop) {
    Bar bar({3, 0, 1});
    PromoList promos;
    // P0 is from 10:00 and P4 from 10:20. The three newest, P2 to P4, fill the places while P0 and
    // P1 wait without a slot.
    for (int i = 0; i < 5; ++i)
        promos.push_back(bar.Promo("P" + std::to_string(i), 10, 5 * i));
    bar.Activate(promos);
    bar.driver.Advance(2);
    ASSERT_EQ(bar.Shown(), Names({"P2", "P3", "P4"}));

    // The state changes before the event is raised, so a handler that looks at the promo already
    // finds it bought.
    promos[3]->SetState(PromoRepoState::PURCHASED);
    bar.controller.onPromoPurchased.Invoke(promos[3]);
    // Three frames are enough for the removal and the new entry but far too few for the one-second
    // slide. The places are caught on the way: P1 between 3 and 2, P2 between 2 and 1. P4 lies
    // below the gap and does not have to move.
    bar.driver.Step(3);
    EXPECT_EQ(bar.Shown(), Names({"P1", "P2", "P4"}));
    EXPECT_GT(bar.Position("P1"), 2.0f) << "it enters one step above the top";
    EXPECT_LE(bar.Position("P1"), 3.0f);
    EXPECT_GT(bar.Position("P2"), 1.0f) << "the slot above the gap is still sliding down";
    bar.driver.Advance(1.5);
    EXPECT_FLOAT_EQ(bar.Position("P1"), 2);
    EXPECT_FLOAT_EQ(bar.Position("P2"), 1);
    EXPECT_FLOAT_EQ(bar.Position("P4"), 0);
    // Five promos less the bought one; P0 is still kept although it has no slot.
    EXPECT_EQ(bar.bar->activatedPromos().size(), 4u);
    EXPECT_FALSE(bar.bar->removing());
}

TEST(PromoAttract, TwoPlacementsInARowShowEachPromoInExactlyOneSlot) {
    Bar bar({2, 0, 1});
    const auto a = bar.Promo("A", 10, 0);
    const auto b = bar.Promo("B", 10, 5);
    bar.Update({a, b});
    // Comes before a frame has run since the first update, so the second placement meets whatever
    // the first one left. With three slots in the pool, a promo placed twice would show in the
    // names or in the hidden count.
    bar.Update({a, b});
    bar.driver.Step(2);
    EXPECT_EQ(bar.Shown(), Names({"A", "B"}));
    EXPECT_EQ(bar.bar->hiddenSlotCount(), 1u);
    EXPECT_FLOAT_EQ(bar.Position("A"), 1);
    EXPECT_FLOAT_EQ(bar.Position("B"), 0);
}

TEST(PromoAttract, LeavingTheMapReturnsTheSlotsAndComingBackPlacesThemAtOnce) {
    Bar bar({2, 0, 1});
    // Elements of a braced list are evaluated from left to right, so A is made at 10:00 before B
    // moves the clock to 10:05.
    bar.Update({bar.Promo("A", 10, 0), bar.Promo("B", 10, 5)});
    bar.driver.Step(2);
    ASSERT_EQ(bar.Shown().size(), 2u);
    bar.hooks.Transition(ScreenID::Store);
    EXPECT_TRUE(bar.Shown().empty());
    // The whole pool: the two slots that were shown and the spare.
    EXPECT_EQ(bar.bar->hiddenSlotCount(), 3u);
    bar.hooks.Transition(ScreenID::Map);
    // No frame runs between the return and this check, so the transition itself has to place the
    // slots.
    EXPECT_EQ(bar.Shown(), Names({"A", "B"}));
}

struct RefusedCase {
    const char* name;
    bool purchased;
    // The store already holds a receipt while the promo's own state still says activated.
    bool receipt;
};

class RefusedPromos : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPromos, NeverGetASlot) {
    Bar bar({2, 0, 1});
    // A promo that may be shown goes along with the refused one; without it an empty bar would
    // pass for a correct refusal.
    const auto fine = bar.Promo("Fine", 10, 0);
    const auto refused = bar.Promo("Refused", 10, 5);
    if (GetParam().purchased)
        refused->SetState(PromoRepoState::PURCHASED);
    if (GetParam().receipt)
        bar.receipts.push_back(refused->productId());
    // Reported through both events, so that neither way lets the refused promo in.
    bar.Activate({fine, refused});
    bar.Update({fine, refused});
    bar.driver.Advance(1);
    EXPECT_EQ(bar.Shown(), Names({"Fine"}));
    // The refused promo is not even kept in the list, so it cannot move up when a place becomes
    // free.
    ASSERT_EQ(bar.bar->activatedPromos().size(), 1u);
    EXPECT_EQ(bar.bar->activatedPromos()[0], fine);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPromos,
                         ::testing::Values(RefusedCase{"BoughtBefore", true, false},
                                           RefusedCase{"PendingReceipt", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- timers and removal --------------------------------------------------------------------------

TEST(PromoAttract, AnExpiredShownPromoShowsZeroOpensItsDialogOnceAndLeaves) {
    Bar bar({1, 0, 1});
    // Sixty seconds long; the clock stays at its activation time until it is moved below, hence
    // the full "1m0s".
    const auto a = bar.Promo("A", 10, 0, 60);
    bar.Update({a});
    bar.driver.Step(2);
    ASSERT_EQ(bar.Shown(), Names({"A"}));
    PromoSlot* slot = bar.SlotOf("A");
    EXPECT_EQ(slot->timerText->text(), "1m0s");

    // Dialogs are blocked before the clock moves, so the expiry is met while none may open. At 61
    // seconds the promo is one second past its end, and the text stays at "0s" and does not go
    // negative.
    bar.hooks.safe = false;
    bar.world.AdvanceSeconds(61);
    bar.driver.Advance(1.5);
    EXPECT_EQ(slot->timerText->text(), "0s");
    EXPECT_TRUE(bar.hooks.dialogs.empty()) << "the last chance waits until a dialog is safe";

    bar.hooks.safe = true;
    // Half a second is enough once a dialog may open, and the slot and the promo leave together
    // with it.
    bar.driver.Advance(0.5);
    EXPECT_EQ(bar.hooks.dialogs, Names({"A"}));
    EXPECT_TRUE(bar.Shown().empty());
    EXPECT_TRUE(bar.bar->activatedPromos().empty());

    // The same offer reported again is shown, but its last chance is spent.
    bar.Update({a});
    bar.driver.Advance(5);
    EXPECT_EQ(bar.hooks.dialogs, Names({"A"}));
}

TEST(PromoAttract, APromoBoughtWhileOffTheMapLeavesAfterTheNextPlacement) {
    Bar bar({2, 0, 1});
    const auto a = bar.Promo("A", 10, 0);
    const auto b = bar.Promo("B", 10, 5);
    bar.Update({a, b});
    bar.hooks.Transition(ScreenID::Store);
    // Bought while no slot is shown. The purchase is not forgotten: the promo stays in the list
    // until the placement on the return to the map, and is removed after it.
    b->SetState(PromoRepoState::PURCHASED);
    bar.controller.onPromoPurchased.Invoke(b);
    bar.driver.Advance(1);
    EXPECT_EQ(bar.bar->activatedPromos().size(), 2u) << "no slot is shown: the removal waits";
    bar.hooks.Transition(ScreenID::Map);
    bar.driver.Step(3);
    EXPECT_EQ(bar.Shown(), Names({"A"}));
    EXPECT_EQ(bar.bar->activatedPromos().size(), 1u);
}

// --- the first showing and its story scene -------------------------------------------------------

TEST(PromoAttract, TheFirstShowingQueuesItsSceneAndAnEmptyListMeanwhileOnlySoftHides) {
    Bar bar({2, 0, 1});
    const auto old = bar.Promo("Old", 10, 0);
    // Not yet triggered and with a scene to its name: together these make the showing queue a plot
    // point. The older promo is already triggered and queues none.
    const auto fresh = bar.Promo("Fresh", 10, 5, 3600, false, "PromoIntro");
    bar.Activate({old, fresh});
    bar.driver.Advance(1.5);
    ASSERT_EQ(bar.hooks.queued.size(), 1u);
    EXPECT_EQ(bar.hooks.queued[0].plotPoint, "PromoIntro");
    EXPECT_DOUBLE_EQ(bar.hooks.queued[0].timeout, 240);
    // Marked when the scene is queued, before it starts, so another placement would not take the
    // promo for a fresh one.
    EXPECT_TRUE(fresh->HadTriggered());
    EXPECT_TRUE(bar.bar->plotPointPlaying());
    EXPECT_EQ(bar.Shown(), Names({"Old", "Fresh"}));

    // The scene's start locks every slot but the highlighted one.
    bar.hooks.queued[0].onStart();
    EXPECT_FALSE(bar.SlotOf("Old")->interactable());
    EXPECT_TRUE(bar.SlotOf("Fresh")->interactable());

    // During a scene an empty list counts as a lost connection. The slots keep their promos, and
    // just picture and timer text are switched off, so the scene still finds the slot it
    // highlights.
    bar.Update({});
    EXPECT_TRUE(bar.bar->hiddenFromLostConnection());
    EXPECT_EQ(bar.Shown(), Names({"Old", "Fresh"}));
    EXPECT_FALSE(bar.SlotOf("Fresh")->image->enabled());
    EXPECT_FALSE(bar.SlotOf("Fresh")->timerText->enabled());

    // The same promos reported again bring pictures and texts back at once, without a frame in
    // between.
    bar.Update({old, fresh});
    EXPECT_FALSE(bar.bar->hiddenFromLostConnection());
    EXPECT_TRUE(bar.SlotOf("Fresh")->image->enabled());
    EXPECT_TRUE(bar.SlotOf("Old")->timerText->enabled());

    // Ends story mode by hand, since the hooks merely record the queued scene and the test plays
    // its part. The lock on the other slots goes with it.
    bar.bar->ShowSlotsForPlotPoint();
    EXPECT_FALSE(bar.bar->plotPointPlaying());
    EXPECT_TRUE(bar.SlotOf("Old")->interactable());
}

TEST(PromoAttract, WithoutItsSceneAFreshPromoIsShownAndTheBarStaysOutOfStoryMode) {
    Bar bar({1, 0, 1});
    // The promo names a scene that does not exist. A scene that cannot start cannot end either, so
    // story mode would have nothing to take the bar out of it.
    bar.hooks.introExists = false;
    bar.Activate({bar.Promo("Fresh", 10, 0, 3600, false, "Missing")});
    bar.driver.Advance(1.5);
    EXPECT_EQ(bar.Shown(), Names({"Fresh"}));
    EXPECT_FALSE(bar.bar->plotPointPlaying());
}

TEST(PromoAttract, APlacementWaitsForOneSceneToEndBeforeTheNextFreshPromo) {
    Bar bar({2, 0, 1});
    const auto first = bar.Promo("First", 10, 0, 3600, false, "IntroOne");
    const auto second = bar.Promo("Second", 10, 5, 3600, false, "IntroTwo");
    bar.Activate({first, second});
    // More than one placement needs, so a single queued scene means that the second promo is being
    // held back and not just late.
    bar.driver.Advance(3);
    ASSERT_EQ(bar.hooks.queued.size(), 1u);
    EXPECT_EQ(bar.Shown(), Names({"First"}));
    // The waiting promo keeps its first showing unspent, so its own scene can still be queued
    // later.
    EXPECT_FALSE(second->HadTriggered());

    // A plot point still on screen holds the next one back too.
    bar.hooks.plotPoints = 1;
    // Ends the first scene, but one plot point is still counted on screen. Both conditions have to
    // clear before the placement goes on.
    bar.bar->ShowSlotsForPlotPoint();
    bar.driver.Advance(3);
    EXPECT_EQ(bar.hooks.queued.size(), 1u);
    // No new report follows: the waiting placement goes on by itself once the count drops to zero.
    bar.hooks.plotPoints = 0;
    bar.driver.Advance(3);
    ASSERT_EQ(bar.hooks.queued.size(), 2u);
    EXPECT_EQ(bar.hooks.queued[1].plotPoint, "IntroTwo");
    EXPECT_EQ(bar.Shown(), Names({"First", "Second"}));
}

TEST(PromoAttract, AGlowingSlotStopsGlowingOnThePress) {
    Bar bar({1, 0, 1});
    bar.Update({bar.Promo("A", 10, 0)});
    bar.driver.Step(2);
    PromoSlot* slot = bar.bar->GetPlotPointPromoSlot();
    // Stops the test here if no slot is shown, since the lines below go through the pointer.
    ASSERT_NE(slot, nullptr);
    int stops = 0;
    const std::function<void()> stop = [&] { ++stops; };
    slot->Glow(true, stop);
    EXPECT_TRUE(slot->isGlowing());
    bar.bar->OnButtonPressed();
    EXPECT_EQ(stops, 1);
    // Takes the callback off as well as the glow, so the next press reaches the slot without
    // calling it.
    slot->Glow(false, stop);
    bar.bar->OnButtonPressed();
    EXPECT_EQ(stops, 1) << "the stop callback left with the glow";
}

// The story action's own flow: its stop callback, raised from onClick, takes
// the glow back (unsubscribing itself during the call) and ends the scene's lock.
TEST(PromoAttract, AStopCallbackThatEndsTheGlowFromInsideThePressIsSafe) {
    Bar bar({2, 0, 1});
    bar.Update({bar.Promo("A", 10, 0), bar.Promo("B", 10, 5)});
    bar.driver.Step(2);
    PromoSlot* slot = bar.bar->GetPlotPointPromoSlot();
    ASSERT_NE(slot, nullptr);
    // Locks the slots as a running scene does. The highlighted one must still take the press, or
    // the callback that ends the lock could not be reached.
    bar.bar->HideSlotsForPlotPoint();
    ASSERT_FALSE(bar.SlotOf("A")->interactable());
    int stops = 0;
    PromoAttract* owner = bar.bar;
    // The callback removes its own subscription and then still reads owner, one of its captures.
    // The event must therefore keep a callback alive until it returns, even one unsubscribed
    // during the call. Both pointers are captured by value, so they do not depend on the test's
    // locals.
    slot->Glow(true, [&stops, slot, owner] {
        ++stops;
        slot->Glow(false, nullptr);
        owner->ShowSlotsForPlotPoint();
    });
    bar.bar->OnButtonPressed();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(slot->isGlowing());
    EXPECT_TRUE(bar.SlotOf("A")->interactable());
    // A second press proves that the callback has really left: the count stays at one.
    bar.bar->OnButtonPressed();
    EXPECT_EQ(stops, 1);
}

// --- presses --------------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    bool reveal, sparkle, mapExists, mapSparkle;
    // The outcome for the dialog alone; the click is expected in each case.
    bool opens;
};

class Presses : public ::testing::TestWithParam<PressCase> {};

TEST_P(Presses, OpenTheDialogOnlyOutsideTheSequencesButAlwaysRaiseOnClick) {
    Bar bar({1, 0, 1});
    bar.Update({bar.Promo("A", 10, 0)});
    bar.driver.Step(2);
    // The flags are set once the slot is placed, so they bear on the press and not on the
    // placement.
    bar.hooks.reveal = GetParam().reveal;
    bar.hooks.sparkle = GetParam().sparkle;
    bar.hooks.mapExists = GetParam().mapExists;
    bar.hooks.mapSparkle = GetParam().mapSparkle;
    int clicks = 0;
    auto counted = bar.SlotOf("A")->onClick.Subscribe([&] { ++clicks; });
    bar.bar->OnButtonPressed();
    // Counted outside the branch: a blocked press still raises onClick, and a glowing slot needs
    // that to stop glowing.
    EXPECT_EQ(clicks, 1);
    if (GetParam().opens) {
        EXPECT_EQ(bar.hooks.dialogs, Names({"A"}));
        EXPECT_EQ(bar.hooks.openMenus, 1);
        ASSERT_EQ(bar.hooks.views.size(), 1u);
        EXPECT_EQ(bar.hooks.views[0].actionName, "viewPromo");
        EXPECT_EQ(bar.hooks.views[0].source, "mainGame");
        EXPECT_EQ(bar.hooks.views[0].subSource, "A") << "a game-currency promo: its reference name";
    } else {
        // A blocked press must leave no half-done trace, neither an open menu nor a view event.
        EXPECT_TRUE(bar.hooks.dialogs.empty());
        EXPECT_EQ(bar.hooks.openMenus, 0);
        EXPECT_TRUE(bar.hooks.views.empty());
    }
}

// Each case after Free differs from it in one flag, so the name of a failing case points to the
// condition that was missed. A map that does not exist yet blocks the dialog just as a sequence
// does.
INSTANTIATE_TEST_SUITE_P(Cases, Presses,
                         ::testing::Values(PressCase{"Free", false, false, true, false, true},
                                           PressCase{"CharacterReveal", true, false, true, false, false},
                                           PressCase{"BusinessSparkle", false, true, true, false, false},
                                           PressCase{"NoMapYet", false, false, false, false, false},
                                           PressCase{"MapSparkle", false, false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PromoAttract, APressWithoutShownSlotsDoesNothing) {
    Bar bar({1, 0, 1});
    // The pool is filled but no promo has been reported, so there is no shown slot to press.
    bar.bar->OnButtonPressed();
    EXPECT_TRUE(bar.hooks.dialogs.empty());
}

TEST(PromoAttract, TheEventContentNamesTheEventInTheViewEvent) {
    Bar bar({1, 0, 1});
    // The same press names "mainGame" as its source in the permanent content; here the mode alone
    // changes that.
    bar.world.mode = UserDataContent::TimeLimitedEvent;
    bar.Update({bar.Promo("A", 10, 0)});
    bar.driver.Step(2);
    bar.bar->OnButtonPressed();
    ASSERT_EQ(bar.hooks.views.size(), 1u);
    EXPECT_EQ(bar.hooks.views[0].source, "event-7");
}

// --- callbacks that take the bar down --------------------------------------------------------------

TEST(PromoAttract, ADialogOpenerThatDestroysTheBarLeavesNothingRunning) {
    Bar bar({1, 0, 1});
    const auto a = bar.Promo("A", 10, 0, 60);
    bar.Update({a});
    bar.driver.Step(2);
    // The bar is destroyed from inside its own expiry handling, while the last chance dialog is
    // being opened. Nothing of the bar may be touched once the opener returns.
    bar.hooks.duringDialog = [&](const PromoPtr&) { Engine::Node::Destroy(bar.bar->node()); };
    bar.world.AdvanceSeconds(61);
    bar.driver.Advance(2);
    EXPECT_EQ(bar.hooks.dialogs, Names({"A"}));
    // The bar is gone: the controller's events reach nothing.
    bar.hooks.duringDialog = nullptr;
    // From here on the pointer in Bar is stale, so the test keeps to the controller, the hooks and
    // the driver. Promo is still usable because it needs just the world.
    bar.Update({a, bar.Promo("B", 10, 5)});
    bar.Activate({bar.Promo("C", 10, 10)});
    bar.controller.onPromoPurchased.Invoke(a);
    bar.hooks.Transition(ScreenID::Map);
    bar.driver.Advance(3);
    // Each event the bar had listened to has been raised again, and no further dialog came of it.
    EXPECT_EQ(bar.hooks.dialogs, Names({"A"}));
}

TEST(PromoAttract, APressWhoseDialogDestroysTheBarStillEndsSafely) {
    Bar bar({1, 0, 1});
    bar.Update({bar.Promo("A", 10, 0)});
    bar.driver.Step(2);
    int clicks = 0;
    // This subscription outlives the slot whose event it came from, so letting go of it must work
    // after the event is gone.
    auto counted = bar.SlotOf("A")->onClick.Subscribe([&] { ++clicks; });
    bar.hooks.duringDialog = [&](const PromoPtr&) { Engine::Node::Destroy(bar.bar->node()); };
    bar.bar->OnButtonPressed();
    EXPECT_EQ(bar.hooks.dialogs, Names({"A"}));
    // In a press the dialog opens before onClick is raised, so the slot has gone by the time its
    // turn comes. The view event below is still sent, unlike in the global button's forced view,
    // because the press was the player's own.
    EXPECT_EQ(clicks, 0) << "a slot going away raises nothing more";
    EXPECT_EQ(bar.hooks.views.size(), 1u);
    // Gives work left over from the bar a chance to run after the bar is gone.
    bar.driver.Advance(2);
}

}  // namespace

}  // namespace promo_attract_test
