/*
 * Drives the trunk confirmation dialog from a small blueprint and watches what a press of its buy
 * button does. The fixture replaces the dialog's hooks for balance, payment, opening and upsell
 * with ones that write to a log, so a test reads the outcome as an ordered list of steps. Setup
 * hands the dialog a crate, a price, a currency and an optional hint, and must come before the
 * press. The hooks and screen services are shared by the whole program, so the fixture installs
 * them before the dialog is made and clears them after it is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/screens/ScreenServices.h"
#include "data/records/IProgressData.h"
#include "economy/records/EconomyEquation.h"
#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/dialogs/TrunkConfirmDialog.h"
#include "rewards/records/CrateData.h"
#include "support/FakeDataManager.h"

namespace trunk_confirm_dialog_test {

namespace {

using Features::Crates::Dialog::StoreCrateOffer;
using Features::Crates::Dialog::TrunkConfirmDialog;

// The fields point at nodes by id, so every "$node" text must match an "id" below. The price label
// sits inside the buy button, the other parts directly under the dialog.
constexpr const char* kDialog = R"({
    "name": "TrunkConfirmDialog", "id": "dialog",
    "components": [{"$type": "TrunkConfirmDialog", "fields": {
        "_titleText": {"$node": "title"}, "_buyButtonText": {"$node": "price"},
        "_cardNameText": {"$node": "cardName"}, "_cardAmountText": {"$node": "cardAmount"},
        "_newBadge": {"$node": "badge"}, "_buyButton": {"$node": "buy"}}}],
    "children": [
        {"name": "Title", "id": "title", "components": [{"$type": "RichText"}]},
        {"name": "CardName", "id": "cardName", "components": [{"$type": "RichText"}]},
        {"name": "CardAmount", "id": "cardAmount", "components": [{"$type": "RichText"}]},
        {"name": "Badge", "id": "badge", "components": [{"$type": "Image"}]},
        {"name": "Buy", "id": "buy", "components": [{"$type": "Image"}, {"$type": "Button"}], "children": [
            {"name": "Price", "id": "price", "components": [{"$type": "RichText"}]}]}]})";

// A character to hint at, with only its unlocked state open to choice; that state decides between
// the badge and the card count.
class Hint final : public IProgressData {
public:
    explicit Hint(bool unlocked) : unlocked(unlocked) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return ItemRarity::Rare; }
    std::string GetDataName() const override { return "The Miller"; }
    bool IsUnlocked() const override { return unlocked; }
    bool unlocked;
};

class TrunkConfirmDialogTest : public ::testing::Test {
protected:
    TrunkConfirmDialogTest() {
        // The blueprint names its components by type, so the document types and the dialog's own
        // must be registered before it is instantiated.
        Engine::RegisterDocumentTypes();
        TrunkConfirmDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The card amount text comes from the localization data; the pattern turns a count of 3
        // into "x3".
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({
            "_crateConfirmCardAmount": {"_text": "x{0}"}})"));
        ScreenServices::Install([this] {
            ScreenServices services;
            services.data = &data;
            services.core = data.coreConfigurationData();
            services.texts = data.uiLocalizationSettings();
            return services;
        });
        auto& hooks = TrunkConfirmDialog::services();
        // The hooks are static and shared, so they are emptied first and nothing left from
        // elsewhere stays in the ones not set here.
        hooks = {};
        // Any currency other than the held one has a balance of 0. Both values are read at the
        // time of the call, so a test may change them after the dialog exists.
        hooks.owned = [this](UserDataCurrency currency) { return currency == held ? heldAmount : 0.0; };
        hooks.pay = [this](UserDataCurrency currency, double amount) {
            // std::to_string writes six decimals, so a price of 100 is logged as "100.000000"; the
            // expected texts are spelled the same way.
            log.push_back("pay " + std::to_string(int(currency)) + " " + std::to_string(amount));
        };
        hooks.openCrate = [this](const std::shared_ptr<CrateData>&) { log.push_back("open"); };
        hooks.openUpsell = [this] { log.push_back("upsell"); };
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kDialog), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        // Null when the blueprint could not be built, which the check above has then already
        // reported with its error.
        dialog = root ? root->GetComponent<TrunkConfirmDialog>() : nullptr;
        driver.Step();
    }
    ~TrunkConfirmDialogTest() override {
        // The dialog goes first, with a frame to finish its removal, and only then the hooks and
        // services it may use. They hold this fixture's pointer and must not outlive it.
        Engine::Node::Destroy(canvas);
        driver.Step();
        TrunkConfirmDialog::services() = {};
        ScreenServices::Install(nullptr);
    }

    // A crate of `rows` liquor rows giving `rewards` items an opening.
    static std::shared_ptr<CrateData> Crate(int rows, int rewards) {
        auto crate = std::make_shared<CrateData>();
        crate->_numberOfRewards = rewards;
        crate->_obsoleteDisplayName = "Gold Trunk";
        for (int i = 0; i < rows; ++i) {
            // Each row has the weight "1" and gives liquor. The number of rows against the rewards
            // per opening decides whether the crate can be sold: 1 row for 3 rewards cannot.
            auto liquor = std::make_shared<GameLiquorsCrateItem>();
            liquor->SetRewardQuantityEquations(5, 10);
            crate->_contents.emplace_back(EconomyEquation::Create("weight", "1"), liquor);
        }
        return crate;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    UserDataCurrency held = UserDataCurrency::ZoltCoins;
    double heldAmount = 0;
    std::vector<std::string> log;
    Engine::Node* canvas = nullptr;
    TrunkConfirmDialog* dialog = nullptr;
};

// What a press of the buy button does: the balance is compared exactly, a
// real-money price and a crate that cannot give its rewards are refused,
// and nothing is charged without the opening.
TEST_F(TrunkConfirmDialogTest, TheBuyButtonPaysAndOpensOnlyWhenEverythingHolds) {
    struct Case {
        const char* what;
        UserDataCurrency currency;
        double price;
        UserDataCurrency heldCurrency;
        double held;
        int rows, rewards;
        std::vector<std::string> expected;
    };
    const std::string pay100 = "pay " + std::to_string(int(UserDataCurrency::ZoltCoins)) + " 100.000000";
    const std::string pay995 = "pay " + std::to_string(int(UserDataCurrency::ZoltCoins)) + " 99.500000";
    // 99.6 would round to 100, so only an exact comparison sends it to the upsell. The last four
    // cases have balance enough and are refused for another reason, without an upsell: a price of
    // -5 would pass a plain balance check even with nothing held, and paying it would be a gain.
    const Case cases[] = {
        {"just short", UserDataCurrency::ZoltCoins, 100, UserDataCurrency::ZoltCoins, 99.6, 3, 1, {"upsell"}},
        {"exactly enough",
         UserDataCurrency::ZoltCoins,
         100,
         UserDataCurrency::ZoltCoins,
         100,
         3,
         1,
         {pay100, "open"}},
        {"halves",
         UserDataCurrency::ZoltCoins,
         99.5,
         UserDataCurrency::ZoltCoins,
         99.5,
         3,
         1,
         {pay995, "open"}},
        {"halves short",
         UserDataCurrency::ZoltCoins,
         99.5,
         UserDataCurrency::ZoltCoins,
         98.5,
         3,
         1,
         {"upsell"}},
        // Short of liquor, the ZoltCoins upsell all the same.
        {"liquor short", UserDataCurrency::Liquor, 50, UserDataCurrency::Liquor, 10, 3, 1, {"upsell"}},
        {"real money", UserDataCurrency::USD, 4.99, UserDataCurrency::USD, 1000, 3, 1, {}},
        {"fewer rows than rewards",
         UserDataCurrency::ZoltCoins,
         100,
         UserDataCurrency::ZoltCoins,
         500,
         1,
         3,
         {}},
        {"a price that is no number",
         UserDataCurrency::ZoltCoins,
         std::nan(""),
         UserDataCurrency::ZoltCoins,
         500,
         3,
         1,
         {}},
        {"a negative price", UserDataCurrency::ZoltCoins, -5, UserDataCurrency::ZoltCoins, 0, 3, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // A fresh dialog per case, since a press closes the confirmation and a closed one cannot
        // stand for the next.
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kDialog), canvas, &error);
        auto* shown = root->GetComponent<TrunkConfirmDialog>();
        // The press may destroy the dialog, so it is watched through a reference that turns null
        // instead of through the raw pointer.
        Engine::Ref<TrunkConfirmDialog> alive(shown);
        driver.Step();
        log.clear();
        held = c.heldCurrency;
        heldAmount = c.held;
        shown->Setup({Crate(c.rows, c.rewards), c.price, c.currency, nullptr});
        {
            // The refused cases may log errors; the capture lasts only for the press.
            Engine::Testing::LogCapture quiet;
            shown->OnBuyButtonPressed();
        }
        // The whole list is compared, so the order counts too: the payment comes before the
        // opening, and a refused press leaves the list empty.
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed()) << "the confirmation stays open";
        driver.Step();
    }
}

TEST_F(TrunkConfirmDialogTest, AGuaranteedRarityNoRowReachesIsNotSold) {
    auto crate = Crate(3, 1);
    // The rows hold only liquor, so the promised legendary reward cannot be given. The 500 held
    // covers the price of 100 and the 3 rows cover the single reward, which leaves the guarantee
    // as the one reason to refuse.
    crate->_numberOfGuaranteedRarityRewards = 1;
    crate->_guaranteedRarity = ItemRarity::Legendary;
    heldAmount = 500;
    dialog->Setup({crate, 100, UserDataCurrency::ZoltCoins, nullptr});
    Engine::Testing::LogCapture errors;
    dialog->OnBuyButtonPressed();
    // Neither a payment nor an upsell: more ZoltCoins would not make this crate sellable. The
    // refusal leaves an error in the log instead.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(errors.entries(Engine::LogType::Error).empty());
}

TEST_F(TrunkConfirmDialogTest, ALockedHintShowsTheNewBadgeAnUnlockedOneTheCardCount) {
    // Both rounds set up the same dialog, so the second must also undo the first: the badge shown
    // for the locked hint has to go and the hidden count has to return.
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        auto crate = Crate(3, 1);
        dialog->Setup({crate, 100, UserDataCurrency::ZoltCoins, std::make_shared<Hint>(unlocked)});
        // The card's name is shown in capitals, "The Miller" as "THE MILLER", while the crate's
        // title below keeps its own case.
        EXPECT_EQ(dialog->_cardNameText->text(), "THE MILLER");
        EXPECT_EQ(dialog->_newBadge->node()->activeSelf(), !unlocked);
        EXPECT_EQ(dialog->_cardAmountText->node()->activeSelf(), unlocked);
        EXPECT_EQ(dialog->_titleText->text(), "Gold Trunk");
    }
}

}  // namespace

}  // namespace trunk_confirm_dialog_test
