/*
 * Checks that story rewards give currency or switch a bonus exactly once, and that an undo
 * reverses only what was really given. The fixture swaps the global CrateItemServices for an empty
 * set whose wallet is an in-memory recorder, so each grant or removal ends up as a balance change
 * plus a logged entry with its texts. Tests build a reward, call Perform and Undo in various
 * orders, then compare the recorder's balance and its two lists. The last test loads an unlock
 * action from a packed bundle instead, to check the path from design data to live objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/ports/Wallet.h"
#include "economy/records/EconomyModifier.h"
#include "engine/BundlePacker.h"
#include "engine/Event.h"
#include "engine/testing/LogCapture.h"
#include "rewards/crates/CrateItemServices.h"
#include "story/records/PlotPointData.h"
#include "story/rewards/PlotPointRewards.h"

namespace plot_point_rewards_test {

namespace {

// Balances and the analytics texts of every change.
class RecordingWallet final : public Wallet {
public:
    struct Change {
        UserDataCurrency currency;
        double amount;
        std::string source, subSource;
    };
    void AddCurrency(UserDataCurrency currency, double amount, const CurrencyChangeOptions& options,
                     UserDataContent) override {
        // The index is shifted by one so that an enum value of -1 still lands inside the array;
        // the six entries cover the values -1 to 4.
        balance[int(currency) + 1] += amount;
        added.push_back({currency, amount, options.source, options.subSource});
    }
    void RemoveCurrency(UserDataCurrency currency, double amount, const CurrencyChangeOptions& options,
                        UserDataContent) override {
        balance[int(currency) + 1] -= amount;
        removed.push_back({currency, amount, options.source, options.subSource});
    }
    double GetCurrencyQuantity(UserDataCurrency currency) const override {
        return balance[int(currency) + 1];
    }
    double GetCurrencyQuantityWithOffset(UserDataCurrency currency) const override {
        return GetCurrencyQuantity(currency);
    }
    // All three signals share one event, and neither AddCurrency nor RemoveCurrency raises it. A
    // test that needs a change notification has to raise it itself.
    Engine::Subscribable<double, double>& onCashChanged() override { return changed; }
    Engine::Subscribable<double, double>& onZoltCoinsChanged() override { return changed; }
    Engine::Subscribable<double, double>& onLiquorsChanged() override { return changed; }

    // Lets one test run several cases on the same wallet. Subscribers of the event are kept; only
    // balances and both lists start afresh.
    void Clear() {
        for (double& b : balance)
            b = 0;
        added.clear();
        removed.clear();
    }

    double balance[6] = {};
    std::vector<Change> added, removed;
    Engine::Event<double, double> changed;
};

class PlotPointRewardTest : public ::testing::Test {
protected:
    // The services are global, so the old set is saved before it is emptied. The wallet is handed
    // out through a function capturing this fixture, which is why TearDown must put the saved set
    // back before the fixture dies.
    void SetUp() override {
        saved = CrateItemServices::services();
        CrateItemServices::services() = {};
        CrateItemServices::services().wallet = [this] { return &wallet; };
    }
    void TearDown() override { CrateItemServices::services() = saved; }

    // The asset name matters here: it is the text the wallet entries are expected to carry as
    // their sub-source.
    static std::shared_ptr<CurrencyPlotPointReward> Reward(double amount, UserDataCurrency currency) {
        auto reward = std::make_shared<CurrencyPlotPointReward>();
        reward->name = "Story/MillReward.asset";
        reward->_amount = amount;
        reward->_currencyType = currency;
        return reward;
    }

    CrateItemServices saved;
    RecordingWallet wallet;
    Engine::Testing::LogCapture logs;
};

// Granted once through the reward grants, taken back once, with their texts.
TEST_F(PlotPointRewardTest, ACurrencyRewardGivesOnceAndUndoesWhatItGave) {
    for (const UserDataCurrency currency : {UserDataCurrency::Cash, UserDataCurrency::ZoltCoins}) {
        SCOPED_TRACE(CurrencyEnumName(currency));
        wallet.Clear();
        auto reward = Reward(500, currency);
        reward->Perform();
        reward->Perform();  // a second tap, a second call: nothing more
        EXPECT_DOUBLE_EQ(wallet.GetCurrencyQuantity(currency), 500);
        ASSERT_EQ(wallet.added.size(), 1u);
        EXPECT_EQ(wallet.added[0].source, "Plot Point Reward");
        EXPECT_EQ(wallet.added[0].subSource, "Story/MillReward.asset");
        // The data changing afterwards does not change what is taken back.
        reward->_amount = 900;
        reward->Undo();
        reward->Undo();
        // The undo has to use the 500 that was granted. Reading the changed amount would leave 500
        // - 900 = -400, and a second effective undo would show up in the removed list.
        EXPECT_DOUBLE_EQ(wallet.GetCurrencyQuantity(currency), 0);
        ASSERT_EQ(wallet.removed.size(), 1u);
        EXPECT_EQ(wallet.removed[0].source, "Plot Point reward Undo");
        EXPECT_EQ(wallet.removed[0].subSource, "Story/MillReward.asset");
        // Given again after the undo.
        reward->Perform();
        // Perform reads the amount at the moment it grants, so the new grant is worth the edited
        // 900 rather than the earlier 500.
        EXPECT_DOUBLE_EQ(wallet.GetCurrencyQuantity(currency), 900);
    }
}

// What an undo takes back is what the grant booked: a reward performed while
// no wallet could book it takes nothing from the wallet that comes later.
TEST_F(PlotPointRewardTest, AnUndoTakesBackOnlyWhatWasGranted) {
    // With no wallet provider, Perform has nowhere to book the 500, so the reward must not count
    // as granted.
    CrateItemServices::services().wallet = nullptr;
    auto reward = Reward(500, UserDataCurrency::Cash);
    reward->Perform();
    CrateItemServices::services().wallet = [this] { return &wallet; };
    // The balance is written directly, bypassing AddCurrency, so it stands for money that did not
    // come from this reward. An undo that trusted the amount alone would cut it to 800 - 500 =
    // 300.
    wallet.balance[int(UserDataCurrency::Cash) + 1] = 800;
    reward->Undo();
    EXPECT_TRUE(wallet.removed.empty());
    EXPECT_DOUBLE_EQ(wallet.GetCurrencyQuantity(UserDataCurrency::Cash), 800) << "no currency destroyed";
}

// Two kinds of refusal are told apart. An amount that is not finite, not above zero or over the
// limit logs an error, while a currency this reward does not handle gives nothing without that
// error.
TEST_F(PlotPointRewardTest, AmountsOutsideTheRangeAndOtherCurrenciesGiveNothing) {
    struct Case {
        std::string name;
        double amount;
        UserDataCurrency currency;
        bool logged;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), UserDataCurrency::Cash, true},
        {"infinite", inf, UserDataCurrency::Cash, true},
        {"minus infinite", -inf, UserDataCurrency::ZoltCoins, true},
        {"negative", -250, UserDataCurrency::Cash, true},
        {"zero", 0, UserDataCurrency::ZoltCoins, true},
        {"above the limit", CurrencyPlotPointReward::kMaxAmount * 2, UserDataCurrency::Cash, true},
        {"the largest double", std::numeric_limits<double>::max(), UserDataCurrency::ZoltCoins, true},
        {"liquor", 500, UserDataCurrency::Liquor, false},
        {"no currency", 500, UserDataCurrency::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own capture, so the refusal logged for one amount cannot satisfy the
        // check of the next.
        Engine::Testing::LogCapture caseLogs;
        wallet.Clear();
        auto reward = Reward(c.amount, c.currency);
        reward->Perform();
        EXPECT_FALSE(reward->granted());
        // Undoing a refused grant must leave the removed list empty too; for the -250 case a
        // removal would otherwise change the balance.
        reward->Undo();
        EXPECT_TRUE(wallet.added.empty());
        EXPECT_TRUE(wallet.removed.empty());
        EXPECT_EQ(caseLogs.Contains(Engine::LogType::Error, "is refused"), c.logged);
    }
    // The limit itself is given.
    wallet.Clear();
    // The upper bound is inclusive: kMaxAmount is paid in full, while twice that amount was
    // refused above.
    Reward(CurrencyPlotPointReward::kMaxAmount, UserDataCurrency::Cash)->Perform();
    EXPECT_DOUBLE_EQ(wallet.GetCurrencyQuantity(UserDataCurrency::Cash), CurrencyPlotPointReward::kMaxAmount);
}

TEST_F(PlotPointRewardTest, TheResultTexts) {
    // Whole amounts print without decimals and fractions keep theirs, followed by the currency's
    // enum name.
    EXPECT_EQ(Reward(250, UserDataCurrency::Cash)->ToString(), "250 Cash");
    EXPECT_EQ(Reward(12.5, UserDataCurrency::ZoltCoins)->ToString(), "12.5 ZoltCoins");
    BonusPlotPointReward bonus;
    bonus._modifierDescription = "Bakery pays double";
    EXPECT_EQ(bonus.ToString(), "Bakery pays double");
}

TEST_F(PlotPointRewardTest, ABonusRewardSwitchesItsModifierOnce) {
    BonusPlotPointReward bonus;
    bonus.Perform();  // without a modifier: nothing, and no failure
    bonus.Undo();
    auto modifier = std::make_shared<EconomyModifier>();
    bonus._modifier = modifier;
    bonus.Perform();
    EXPECT_TRUE(modifier->isActive());
    bonus.Undo();
    EXPECT_FALSE(modifier->isActive());
    // An undo without a perform leaves a modifier someone else switched on.
    modifier->Activate();
    // The earlier perform was already used up by its own undo, so the reward no longer holds the
    // modifier and must not switch it off.
    bonus.Undo();
    EXPECT_TRUE(modifier->isActive());
}

// The unlock action as design data ties it: its story and its reward.
TEST_F(PlotPointRewardTest, TheUnlockActionReadsItsStoryAndReward) {
    // The bundle names its assets' types as text, so the reward types are registered before
    // anything is loaded from it.
    RegisterPlotPointRewardTypes();
    const auto ref = [](const std::string& path) {
        return R"({"_guid": "", "_path": ")" + path + R"(", "bundleToCheck": ""})";
    };
    // The unlock action comes first and refers by path to two assets listed after it, so
    // references must resolve regardless of order in the bundle.
    const std::vector<Engine::PackedAsset> assets = {
        {"Unlock.asset", "PlotPointUnlockAction",
         R"({"_plotPointData": )" + ref("Story.asset") + R"(, "_reward": )" + ref("Reward.asset") + "}"},
        {"Story.asset", "PlotPointSequenceData", "{}"},
        {"Reward.asset", "CurrencyPlotPointReward", R"({"_amount": 250, "_currencyType": 1})"},
    };
    auto bundle = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle("story", assets));
    ASSERT_NE(bundle, nullptr);
    const auto unlock = bundle->LoadAsset<PlotPointUnlockAction>("Unlock.asset");
    ASSERT_NE(unlock, nullptr);
    // This compares identity, not content: the reference and a direct load of the same path must
    // yield one shared object.
    EXPECT_EQ(unlock->plotPointData(), bundle->LoadAsset<PlotPointSequenceData>("Story.asset"));
    const auto reward = std::dynamic_pointer_cast<CurrencyPlotPointReward>(unlock->reward());
    ASSERT_NE(reward, nullptr);
    EXPECT_DOUBLE_EQ(reward->amount(), 250);
    // The stored number 1 has to read back as ZoltCoins, which pins the enum value used by the
    // design data.
    EXPECT_EQ(reward->currencyType(), UserDataCurrency::ZoltCoins);
    // Reaching the breakpoint gives nothing by itself.
    unlock->Perform();
    unlock->Undo();
    EXPECT_TRUE(wallet.added.empty());
    EXPECT_TRUE(wallet.removed.empty());
}

}  // namespace

}  // namespace plot_point_rewards_test
