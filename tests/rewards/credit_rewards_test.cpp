// The credits' reward loop: what a reply carries waits until the claims can
// be kept, becomes one sequence per entry, and is given as its dialog opens,
// exactly once (a dialog that does not open gives and claims nothing); the
// effects start when it closes, even when that close ends the loop.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "rewards/credits/CreditDialog.h"
#include "rewards/credits/CreditRewards.h"
#include "support/FakeUserDataService.h"

namespace credit_rewards_test {

namespace {

using Engine::ParseJson;

class ListingDialog final : public BaseCreditDialog {
public:
    void Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string& message) override {
        shown = credits.size();
        this->message = message;
    }
    size_t shown = 0;
    std::string message;
};

class Effect final : public Credit {
public:
    explicit Effect(std::function<void()> onEffect) : onEffect_(std::move(onEffect)) {}
    void Initialize(const Engine::Json&) override {}
    void Give() override {}
    bool isValid() const override { return true; }
    int32_t priority() const override { return 9; }
    std::string GetCreditText() const override { return "effect"; }
    void CreateRewardEffect() override { onEffect_(); }

private:
    std::function<void()> onEffect_;
};

class CreditRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rewards = std::make_unique<CreditRewards>(nullptr);
        rewards->service().AddStandardCreditTypes();
        rewards->service().context().ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        rewards->hooks.queueSequence = [this](std::function<void(std::function<void()>)> sequence, float) {
            sequences.push_back(std::move(sequence));
        };
        rewards->hooks.showDialog = [this](const std::string&, std::function<void(BaseCreditDialog*)> ready) {
            if (!dialogsOpen) {
                ready(nullptr);
                return;
            }
            dialog = Engine::Node::Create("CreditDialog")->AddComponent<ListingDialog>();
            ready(dialog);
        };
    }
    void KeepClaims() {
        rewards->service().claims.isClaimed = [this](const std::string& id) { return claimed.count(id) > 0; };
        rewards->service().claims.claim = [this](const std::string& id) { claimed.insert(id); };
    }
    // Runs the next queued sequence; true when it ended.
    bool RunNext() {
        if (sequences.empty())
            return false;
        auto sequence = std::move(sequences.front());
        sequences.erase(sequences.begin());
        ended = false;
        sequence([this] { ended = true; });
        return ended;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService player;
    std::unique_ptr<CreditRewards> rewards;
    std::vector<std::function<void(std::function<void()>)>> sequences;
    std::set<std::string> claimed;
    ListingDialog* dialog = nullptr;
    bool dialogsOpen = true;
    bool ended = false;
};

TEST_F(CreditRewardsTest, CreditsWaitForTheClaimsThenAreGivenOnceAsTheirDialogOpens) {
    rewards->Receive(
        ParseJson(R"({"a": {"message": "Sorry!", "creditItems": {"cash": 100, "zoltCoins": 5}}})"));
    rewards->Step();
    EXPECT_TRUE(sequences.empty()) << "no claimed list yet: nothing is read";
    EXPECT_EQ(rewards->pendingCount(), 1u);
    KeepClaims();
    rewards->Step();
    ASSERT_EQ(sequences.size(), 1u);
    // The same entry again, while it waits for its dialog: not queued twice.
    rewards->Receive(ParseJson(R"({"a": {"creditItems": {"cash": 100}}})"));
    rewards->Step();
    EXPECT_EQ(sequences.size(), 1u);
    EXPECT_EQ(player.currencyCalls.size(), 0u) << "given only when the dialog opens";

    bool ended = false;
    auto sequence = sequences.front();
    sequences.clear();
    sequence([&ended] { ended = true; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->shown, 2u);
    EXPECT_EQ(dialog->message, "Sorry!");
    EXPECT_EQ(claimed.count("a"), 1u);
    EXPECT_EQ(player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent), 100);
    EXPECT_EQ(player.zoltCoins, 5);
    EXPECT_FALSE(ended) << "the sequence runs until the dialog closes";
    dialog->Close();
    driver.Step();
    EXPECT_TRUE(ended);

    // The backend sends it again until the claim reaches it: nothing more is given.
    rewards->Receive(ParseJson(R"({"a": {"creditItems": {"cash": 100, "zoltCoins": 5}}})"));
    rewards->Step();
    EXPECT_TRUE(sequences.empty());
    EXPECT_EQ(player.currencyCalls.size(), 2u);
}

TEST_F(CreditRewardsTest, ADialogThatDoesNotOpenGivesAndClaimsNothing) {
    KeepClaims();
    dialogsOpen = false;
    Engine::Testing::LogCapture log;
    rewards->Receive(ParseJson(R"({"a": {"creditItems": {"cash": 100}}})"));
    rewards->Step();
    EXPECT_TRUE(RunNext()) << "the sequence ends at once";
    EXPECT_TRUE(claimed.empty());
    EXPECT_TRUE(player.currencyCalls.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "did not open"));
    // Until the next start it is not queued again (it waits in the processing list).
    rewards->Receive(ParseJson(R"({"a": {"creditItems": {"cash": 100}}})"));
    rewards->Step();
    EXPECT_TRUE(sequences.empty());
}

TEST_F(CreditRewardsTest, AnEffectThatEndsTheLoopAndItsDialogStillEndsTheSequence) {
    KeepClaims();
    bool effected = false;
    rewards->service().AddCreditType("effect", [this, &effected] {
        return std::make_unique<Effect>([this, &effected] {
            effected = true;
            // The effect ends what raised it: the loop and the dialog.
            rewards.reset();
            Engine::Node::Destroy(dialog->node());
        });
    });
    rewards->Receive(ParseJson(R"({"a": {"creditItems": {"effect": 1, "cash": 3}}})"));
    rewards->Step();
    RunNext();
    ASSERT_NE(dialog, nullptr);
    dialog->Close();
    driver.Step();
    EXPECT_TRUE(effected);
    EXPECT_TRUE(ended);
    EXPECT_EQ(rewards, nullptr);
}

TEST_F(CreditRewardsTest, ARestartForgetsWhatWasReadAndItsQueuedSequenceGivesNothing) {
    KeepClaims();
    rewards->Receive(ParseJson(R"({"a": {"creditItems": {"cash": 100}}})"));
    rewards->Step();
    ASSERT_EQ(sequences.size(), 1u);
    rewards->Restart();
    EXPECT_TRUE(RunNext()) << "the stale sequence ends at once";
    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(claimed.empty());
    EXPECT_TRUE(player.currencyCalls.empty());
    // The backend sends it again: read afresh for the player now loaded.
    rewards->Receive(ParseJson(R"({"a": {"creditItems": {"cash": 100}}})"));
    rewards->Step();
    RunNext();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(claimed.count("a"), 1u);
    EXPECT_EQ(player.currencyCalls.size(), 1u);
}

TEST_F(CreditRewardsTest, RepliesThatWaitAreBounded) {
    Engine::Testing::LogCapture log;
    for (size_t i = 0; i < CreditRewards::kMaxPending + 3; ++i)
        rewards->Receive(ParseJson(R"({"e)" + std::to_string(i) + R"(": {"creditItems": {"cash": 1}}})"));
    EXPECT_EQ(rewards->pendingCount(), CreditRewards::kMaxPending);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the oldest is dropped"));
    // Empty and malformed values are not kept.
    rewards->Receive(ParseJson("{}"));
    rewards->Receive(ParseJson("[1]"));
    EXPECT_EQ(rewards->pendingCount(), CreditRewards::kMaxPending);
}

}  // namespace

}  // namespace credit_rewards_test
