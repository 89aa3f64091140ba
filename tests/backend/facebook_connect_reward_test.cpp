// The one-time connect reward: paid once per saved game, marked received
// before the currency moves, never for an amount that is not a positive
// finite number, and its completion only while the reward lives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/FacebookConnectReward.h"
#include "backend/FacebookConnectService.h"
#include "engine/testing/LogCapture.h"
#include "player/records/FacebookConnectState.h"
#include "sdk/social/SocialSdk.h"
#include "tests/support/FakeRewardGrants.h"

namespace facebook_connect_reward_test {

namespace {

// Each hook captures `this`, so a scene has to stay where it was built and outlive any reward that
// uses its hooks; a copied scene would carry hooks that still read and write the first one.
struct RewardScene {
    explicit RewardScene(double amount = 25) {
        hooks.state = [this] { return state; };
        // `this->` is needed here: a plain `amount` would name the constructor's parameter, which
        // the lambda does not capture. The member is read when the hook is called, so the
        // assignment at the end of the constructor still counts.
        hooks.amount = [this] { return this->amount; };
        hooks.grants = [this]() -> RewardGrants* { return &grants; };
        // No dialog opens: title and message are kept as one line, and the closing callback is
        // held until the test runs it, so a test decides when, or whether, the player closes the
        // dialog.
        hooks.showDialog = [this](const std::string& title, const std::string& message,
                                  std::function<void()> onClosed) {
            shown.push_back(title + ": " + message);
            close = std::move(onClosed);
        };
        this->amount = amount;
    }
    // Adds up the ZoltCoins grants alone, so a second payment of 25 would show as 50, while a
    // grant in another currency would show only in the size of `currencyGrants`.
    double ZoltCoinsPaid() const {
        double paid = 0;
        for (const auto& grant : grants.currencyGrants)
            if (grant.currency == UserDataCurrency::ZoltCoins)
                paid += grant.amount;
        return paid;
    }

    Testing::FakeRewardGrants grants;
    std::shared_ptr<FacebookConnectState> state = std::make_shared<FacebookConnectState>();
    double amount = 0;
    FacebookConnectReward::Hooks hooks;
    std::vector<std::string> shown;
    std::function<void()> close;
};

}  // namespace

TEST(FacebookConnectRewardTest, PaysOncePerSaveAndCompletesWhenItsDialogCloses) {
    RewardScene scene;
    FacebookConnectReward reward(scene.hooks);
    EXPECT_FALSE(reward.creditReceived());
    int completions = 0;
    reward.RewardPlayerConnectedToFacebook([&] { ++completions; });
    // Checked while the dialog is still open: the save is marked and paid at once, and only the
    // completion is left for the closing.
    EXPECT_TRUE(scene.state->creditReceived());
    EXPECT_EQ(scene.ZoltCoinsPaid(), 25);
    // An ASSERT, since the lines below index the first grant and must not run on an empty list.
    ASSERT_EQ(scene.grants.currencyGrants.size(), 1u) << "granted once, through the reward grants";
    EXPECT_EQ(scene.grants.currencyGrants[0].options.source, "Incent");
    EXPECT_EQ(scene.grants.currencyGrants[0].options.subSource, "facebook connect");
    ASSERT_EQ(scene.shown.size(), 1u);
    EXPECT_EQ(completions, 0) << "the completion waits for the dialog";
    scene.close();
    EXPECT_EQ(completions, 1);

    // A second log-in of the same save: nothing more, the completion at once.
    reward.RewardPlayerConnectedToFacebook([&] { ++completions; });
    // Nothing has moved since the first call: still 25 and one dialog. Only the completions go
    // from 1 to 2, with no dialog to close in between.
    EXPECT_EQ(scene.ZoltCoinsPaid(), 25);
    EXPECT_EQ(scene.shown.size(), 1u);
    EXPECT_EQ(completions, 2);
}

TEST(FacebookConnectRewardTest, AnAmountThatIsNotAPositiveNumberPaysNothingAndStaysToGive) {
    // The last three need more than a sign check. NaN compares false with everything, so `amount
    // <= 0` would let it through, and positive infinity passes `amount > 0`; only a test for a
    // finite number stops both.
    const double amounts[] = {0, -5, std::nan(""), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (const double amount : amounts) {
        Engine::Testing::LogCapture log;
        // Scene and reward are made anew for each amount, so grants, dialogs and the received mark
        // start empty every time.
        RewardScene scene(amount);
        FacebookConnectReward reward(scene.hooks);
        int completions = 0;
        reward.RewardPlayerConnectedToFacebook([&] { ++completions; });
        EXPECT_TRUE(scene.grants.currencyGrants.empty()) << amount;
        EXPECT_FALSE(scene.state->creditReceived()) << amount << ": a fixed amount can still pay it";
        EXPECT_TRUE(scene.shown.empty()) << amount;
        EXPECT_EQ(completions, 1) << amount << ": the log-in flow goes on";
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "connect reward")) << amount;
    }
}

// Through the service: the first log-in of a save pays once, a later log-in
// (and a log-in after a log-out) pays nothing.
TEST(FacebookConnectRewardTest, TheServicesLogInsPayTheRewardOnce) {
    RewardScene scene;
    FacebookConnectReward reward(scene.hooks);
    Sdk::Social::RecordingSocialSdk sdk;
    FacebookConnectService::Hooks hooks;
    hooks.trackingGranted = [] { return true; };
    reward.Install(hooks);
    // Set after Install, so this prompt is the one the service gets. It answers at once as if the
    // player had chosen to log in, which lets each round finish without a wait.
    hooks.showPrompt = [](FacebookConnectService::Done logIn, FacebookConnectService::Done) { logIn(); };
    FacebookConnectService service(sdk, hooks);
    // Round 0 pays 25 and shows the dialog. Rounds 1 and 2 follow a log-out, find the save marked
    // and complete without a dialog.
    for (int i = 0; i < 3; ++i) {
        sdk.loginResults.push_back({});
        bool completed = false;
        service.RequestLogIn([&] { completed = true; }, {});
        // The exchange empties `scene.close` before running it. Left in place, round 1 would run
        // round 0's callback again, which refers to a `completed` that no longer exists.
        if (scene.close)
            std::exchange(scene.close, nullptr)();
        EXPECT_TRUE(completed) << i;
        service.LogOut();
    }
    EXPECT_EQ(scene.ZoltCoinsPaid(), 25);
    EXPECT_EQ(scene.shown.size(), 1u);
}

TEST(FacebookConnectRewardTest, ADialogClosedAfterTheRewardIsGoneCallsNothing) {
    RewardScene scene;
    int completions = 0;
    {
        // The inner scope ends the reward while its dialog is still open; the scene, holding the
        // closing callback, and the counter live on outside it.
        FacebookConnectReward reward(scene.hooks);
        reward.RewardPlayerConnectedToFacebook([&] { ++completions; });
    }
    // Calling an empty std::function throws, so the test stops here if no dialog was shown.
    ASSERT_TRUE(scene.close);
    scene.close();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(scene.ZoltCoinsPaid(), 25) << "what was paid stays paid";
}

}  // namespace facebook_connect_reward_test
