// The map's global promo button: the forced view when a promo is activated,
// the last chance at expiry, bought promos, taps, screens and the content
// mode's look, and dialog openers that take the button down.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Bundles.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "tests/promos/PromoHudTesting.h"

namespace global_promo_button_test {

namespace {

using Features::Promos::GlobalPromoButton;
using Features::Promos::PromoPtr;

// A null parent makes a root node.
Engine::Node* Child(const char* name, Engine::Node* parent) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    node->AddComponent<Engine::RectTransform>();
    return node;
}

// A complete button with its surroundings. The world is the first member and is therefore
// destroyed last, after the hooks, the event, the controller and the driver that work with it.
struct Button {
    PromoTesting::PromoWorld world;
    PromoHudTesting::HudHooks hooks;
    Engine::Event<UserDataContent, UserDataContent> contentChanged;
    Features::Promos::GlobalPromoController controller;
    Engine::Testing::FrameDriver driver;
    std::shared_ptr<Engine::Sprite> mainSprite = std::make_shared<Engine::Sprite>();
    std::shared_ptr<Engine::Sprite> eventSprite = std::make_shared<Engine::Sprite>();
    GlobalPromoButton* button = nullptr;

    Button() {
        // Must follow the world's constructor, which empties the source table and would wipe this
        // entry. The pointer stays good because the non-copyable world keeps the whole struct from
        // being copied.
        Features::Promos::PromoSources::Get().contentChanged = &contentChanged;
        Features::Promos::PromoHudHooks::Get().globalPromoForeground = [this](bool event) {
            return event ? eventSprite : mainSprite;
        };
        Engine::Node* root = Child("GlobalPromoButton", nullptr);
        Engine::Node* box = Child("Container", root);
        button = root->AddComponent<GlobalPromoButton>();
        button->container.Set(box);
        button->promoBackgroundColor.Set(Child("Background", box)->AddComponent<Engine::Image>());
        button->promoForeground.Set(Child("Foreground", box)->AddComponent<Engine::Image>());
        button->timerText.Set(Child("Timer", box)->AddComponent<Engine::RichText>());
        // Pure red, so the look test cannot confuse it with the event's blue.
        button->mainGameColor = Engine::Color{1, 0, 0, 1};
        auto* look = box->AddComponent<Engine::Animator>();
        look->runtimeAnimatorController = PromoHudTesting::AttractIdleMachine();
        button->animator.Set(look);
        // Parts and controller are in place before a frame runs; after the two steps the component
        // has started, as StartsHidden checks.
        button->SetController(&controller);
        driver.Step(2);
    }

    // The end is counted from the world's present time, so 10 seconds left means ten seconds of
    // AdvanceSeconds, not of frames. The state is set on the promo directly, which leaves the test
    // to choose the controller event that reports it.
    PromoPtr Promo(const std::string& name, double secondsLeft = 3600) {
        auto promo = PromoTesting::MakeGlobal(world, PromoTesting::OfferFields().Product(name),
                                              world.now.AddSeconds(secondsLeft));
        promo->SetState(PromoRepoState::ACTIVATED);
        return promo;
    }
    bool Shown() const { return button->shown(); }
};

// Gives the literals the type of the recorded dialogs, so one comparison covers their number and
// order.
std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}

TEST(GlobalPromoButton, StartsHidden) {
    Button button;
    EXPECT_TRUE(button.button->started());
    EXPECT_FALSE(button.Shown());
}

TEST(GlobalPromoButton, AnActivationWhileBlockedOpensOnceAllowedThenAttractsForSixSeconds) {
    Button button;
    button.hooks.canShowPermanent = false;
    button.controller.onPromoActivated.Invoke(button.Promo("G"));
    // Twenty seconds of frames do not make the button give up: the view stays pending while
    // nothing is shown.
    button.driver.Advance(20);
    EXPECT_TRUE(button.hooks.dialogs.empty());
    EXPECT_FALSE(button.Shown());
    EXPECT_TRUE(button.button->forcedViewPending());

    button.hooks.canShowPermanent = true;
    // Once allowed, the view opens within 5.1 seconds with no second activation, and the attract
    // animation is still running at the end of that time.
    button.driver.Advance(5.1);
    EXPECT_EQ(button.hooks.dialogs, Names({"G"}));
    ASSERT_EQ(button.hooks.views.size(), 1u);
    EXPECT_EQ(button.hooks.views[0].actionName, "viewPromo");
    EXPECT_TRUE(button.Shown());
    EXPECT_TRUE(button.button->timerRunning());
    // A full hour although 25 seconds of frames have run: the driver does not move the world's
    // clock.
    EXPECT_EQ(button.button->timerText->text(), "1h0m0s");
    EXPECT_TRUE(button.button->forcedViewPending()) << "still attracting";
    EXPECT_TRUE(PromoHudTesting::InState(*button.button->animator.Get(), "Attract"));
    // The attraction has already begun, so 6.1 more seconds pass its end wherever in that time it
    // started.
    button.driver.Advance(6.1);
    EXPECT_FALSE(button.button->forcedViewPending()) << "back to idle after six seconds";
    EXPECT_TRUE(PromoHudTesting::InState(*button.button->animator.Get(), "Idle"));
    EXPECT_EQ(button.hooks.dialogs.size(), 1u);
}

TEST(GlobalPromoButton, ExpiryReopensTheDialogOnceThenHides) {
    Button button;
    const PromoPtr promo = button.Promo("G", 10);
    button.controller.onPromoActivated.Invoke(promo);
    button.driver.Advance(0.5);
    ASSERT_EQ(button.hooks.dialogs, Names({"G"}));
    ASSERT_TRUE(button.Shown());

    // Both clocks have to move: the world's goes one second past the ten-second end, and the
    // frames below let the running timer notice.
    button.world.AdvanceSeconds(11);
    button.driver.Advance(1.5);
    // The first entry is the forced view, the second the last chance.
    EXPECT_EQ(button.hooks.dialogs, Names({"G", "G"}));
    EXPECT_TRUE(promo->HasShownLastChanceDialog);
    EXPECT_FALSE(button.Shown());

    button.driver.Advance(30);
    // Reports the expired promo again. Its last chance is marked on the promo itself, so this
    // brings back neither the dialog nor the button.
    button.controller.onActivePromoUpdated.Invoke(promo);
    button.driver.Advance(5);
    EXPECT_EQ(button.hooks.dialogs.size(), 2u) << "a second expiry check never reopens it";
    EXPECT_FALSE(button.Shown());
}

struct BoughtCase {
    const char* name;
    bool activated;
};

// Runs the same check for both events by which the controller can report a promo.
class BoughtPromos : public ::testing::TestWithParam<BoughtCase> {};

TEST_P(BoughtPromos, NeverTakeTheButton) {
    Button button;
    const PromoPtr promo = button.Promo("G");
    // Replaces the ACTIVATED state set by the helper, before the button hears of the promo.
    promo->SetState(PromoRepoState::PURCHASED);
    if (GetParam().activated)
        button.controller.onPromoActivated.Invoke(promo);
    else
        button.controller.onActivePromoUpdated.Invoke(promo);
    // Ten seconds leave ample time for a forced view, which opens within half a second in the
    // expiry test.
    button.driver.Advance(10);
    EXPECT_EQ(button.button->currentPromo(), nullptr);
    EXPECT_TRUE(button.hooks.dialogs.empty());
    EXPECT_FALSE(button.Shown());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoughtPromos,
                         ::testing::Values(BoughtCase{"Activated", true}, BoughtCase{"Updated", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlobalPromoButton, AnUpdatedPromoShowsTheButtonWithoutOpeningAndNoneHidesIt) {
    Button button;
    button.controller.onActivePromoUpdated.Invoke(button.Promo("G"));
    // Checked before a frame runs, so the event's handler itself shows the button. The two seconds
    // further down are there to prove that no dialog follows.
    EXPECT_TRUE(button.Shown());
    EXPECT_TRUE(button.button->timerRunning());
    button.driver.Advance(2);
    EXPECT_TRUE(button.hooks.dialogs.empty());
    // A null promo reports that none is active; it stops the timer as well as hiding the button.
    button.controller.onActivePromoUpdated.Invoke(nullptr);
    EXPECT_FALSE(button.Shown());
    EXPECT_FALSE(button.button->timerRunning());
}

TEST(GlobalPromoButton, LeavingTheMapHidesItAndComingBackShowsItWhileActive) {
    Button button;
    button.controller.onActivePromoUpdated.Invoke(button.Promo("G"));
    button.hooks.Transition(ScreenID::Store);
    EXPECT_FALSE(button.Shown());
    // The promo is kept while the button is hidden, so no new controller event is needed to show
    // it again.
    button.hooks.Transition(ScreenID::Map);
    EXPECT_TRUE(button.Shown());
}

TEST(GlobalPromoButton, ATapDuringASparkleSequenceDoesNothingAtAll) {
    Button button;
    button.controller.onActivePromoUpdated.Invoke(button.Promo("G"));
    // The sequence must stop the tap before its first effect, so dialog, open-menu count and view
    // event all stay untouched. The same tap with the flag cleared gives one of each.
    button.hooks.sparkle = true;
    button.button->OnButtonPressed();
    EXPECT_TRUE(button.hooks.dialogs.empty());
    EXPECT_EQ(button.hooks.openMenus, 0);
    EXPECT_TRUE(button.hooks.views.empty());

    button.hooks.sparkle = false;
    button.button->OnButtonPressed();
    EXPECT_EQ(button.hooks.dialogs, Names({"G"}));
    EXPECT_EQ(button.hooks.openMenus, 1);
    EXPECT_EQ(button.hooks.views.size(), 1u);
}

TEST(GlobalPromoButton, ATapWithoutAPromoOpensNothing) {
    Button button;
    // No event has reported a promo yet, so the tap has nothing to open or to count as viewed.
    button.button->OnButtonPressed();
    EXPECT_TRUE(button.hooks.dialogs.empty());
    EXPECT_TRUE(button.hooks.views.empty());
}

TEST(GlobalPromoButton, TheEventContentTintsWithTheEventThemeAndItsPicture) {
    Button button;
    // A new world is in Permanent mode, so the main look is there without a content event.
    EXPECT_EQ(button.button->promoBackgroundColor->color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(button.button->promoForeground->sprite(), button.mainSprite);

    // The field and the event's first argument name the same mode, so the check holds whichever of
    // them the handler reads.
    button.world.mode = UserDataContent::TimeLimitedEvent;
    button.contentChanged.Invoke(UserDataContent::TimeLimitedEvent, UserDataContent::Permanent);
    EXPECT_EQ(button.button->promoBackgroundColor->color, (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(button.button->promoForeground->sprite(), button.eventSprite);

    // Going back must restore colour and picture, not just leave the event's look in place.
    button.world.mode = UserDataContent::Permanent;
    button.contentChanged.Invoke(UserDataContent::Permanent, UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(button.button->promoBackgroundColor->color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(button.button->promoForeground->sprite(), button.mainSprite);
}

TEST(GlobalPromoButton, AForcedViewWhoseDialogDestroysTheButtonGoesNoFurther) {
    Button button;
    // Destroys the node while the button's own code is waiting for the dialog call to return.
    // After that the button must not go on to its next step, and the absent view event shows that
    // it did not.
    button.hooks.duringDialog = [&](const PromoPtr&) { Engine::Node::Destroy(button.button->node()); };
    button.controller.onPromoActivated.Invoke(button.Promo("G"));
    button.driver.Advance(1);
    EXPECT_EQ(button.hooks.dialogs, Names({"G"}));
    EXPECT_TRUE(button.hooks.views.empty()) << "nothing ran after the opener took the button down";
    // The hook would destroy through a pointer that is stale by now, so it is removed before
    // another dialog could call it.
    button.hooks.duringDialog = nullptr;
    // Its subscriptions went with it.
    button.controller.onPromoActivated.Invoke(button.Promo("H"));
    button.controller.onActivePromoUpdated.Invoke(button.Promo("I"));
    button.hooks.Transition(ScreenID::Map);
    button.contentChanged.Invoke(UserDataContent::TimeLimitedEvent, UserDataContent::Permanent);
    button.driver.Advance(10);
    // Each source the button listened to has been raised by now, and the list still holds its one
    // entry.
    EXPECT_EQ(button.hooks.dialogs, Names({"G"}));
}

}  // namespace

}  // namespace global_promo_button_test
