// The web shop's reward dialog: a claimed free reward's package, contents and
// claim; plain credits beside it; the confirmation of a purchase, which lasts
// until the dialog closes or its token is cancelled; and the credit sources
// that mark a web-shop reward.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "rewards/credits/CreditService.h"
#include "webshop/FreeRewardDialog.h"
#include "webshop/WebShopSetUp.h"

namespace free_reward_dialog_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Features::Crates::Reward;

class TextCredit : public Credit {
public:
    explicit TextCredit(std::string text) : _text(std::move(text)) {}
    void Initialize(const Engine::Json&) override {}
    void Give() override {}
    bool isValid() const override { return true; }
    int32_t priority() const override { return 0; }
    std::string GetCreditText() const override { return _text; }

private:
    std::string _text;
};

// The factory lambda holds its own copy of the text, so it can run after this function has
// returned. The source string is what decides whether the dialog treats the credit as a web-shop
// reward.
std::shared_ptr<Credit> MakeCredit(const std::string& source, const std::string& text = "x5") {
    return Credit::Create(
        "test", [text] { return std::make_unique<TextCredit>(text); }, Engine::Json::object(), source,
        nullptr);
}

class FreeRewardDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpWebShop();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        packages["hc_login_1"] = {
            "Daily gems", "http://shop.test/gems.png", {{50, "ZoltCoins"}, {200, "Liquor"}}};
        packages["hc_empty"] = {"Empty box", "http://shop.test/box.png", {}};
        // The hooks live in one object shared by all dialogs, so it is reset before this test's
        // hooks go in and again in TearDown.
        auto& from = FreeRewardDialog::sources();
        from = FreeRewardDialog::Sources();
        // An unknown SKU gives nullopt rather than an empty package, which is how a credit such as
        // "xsolla_unknown" falls back to the plain listing.
        from.package = [this](const std::string& sku) -> std::optional<FreeRewardDialog::Package> {
            const auto it = packages.find(sku);
            return it != packages.end() ? std::optional(it->second) : std::nullopt;
        };
        from.claim = [this](const std::string& sku) { claims.push_back(sku); };
        // The callback runs inside the request with a null picture, so no test has to wait for a
        // download.
        from.requestPicture = [this](const std::string& url, auto done) {
            pictures.push_back(url);
            done(nullptr);
        };
        from.saveBoth = [this] { ++saves; };
        from.sendClosedEvent = [this] { ++closedEvents; };
        from.rewardName = [](const Reward& reward) { return reward.displayName().value_or("?"); };
        root = Engine::Node::Create("FreeRewardDialog");
        Engine::Node* title = Engine::Node::Create("Title", root);
        Engine::Node* description = Engine::Node::Create("Description", root);
        dialog = root->AddComponent<FreeRewardDialog>();
        dialog->_titleText.Set(title->AddComponent<Engine::RichText>());
        dialog->_descriptionText.Set(description->AddComponent<Engine::RichText>());
    }
    void TearDown() override {
        // A test whose dialog has already destroyed itself sets root to null first; otherwise this
        // would destroy the same node twice.
        if (root)
            Engine::Node::Destroy(root);
        // A frame passes while the hooks are still in place, so work left over from the
        // destruction can finish before they are cleared.
        driver.Step();
        // The hooks capture this fixture, so they must be gone before it is.
        FreeRewardDialog::sources() = FreeRewardDialog::Sources();
    }

    Engine::Testing::FrameDriver driver;
    std::map<std::string, FreeRewardDialog::Package> packages;
    std::vector<std::string> claims, pictures;
    int saves = 0, closedEvents = 0;
    Engine::Node* root = nullptr;
    FreeRewardDialog* dialog = nullptr;
};

TEST_F(FreeRewardDialogTest, AClaimedRewardShowsItsPackageAndCountsTheClaimOnce) {
    // The SKU in the source, hc_login_1, selects the package: its name "Daily gems" becomes the
    // upper-case title and its two contents become the two lines. The text "ignored" shows up in
    // neither.
    dialog->Show({MakeCredit("xsolla_hc_login_1")}, "ignored");
    EXPECT_EQ(dialog->title(), "DAILY GEMS");
    EXPECT_EQ(dialog->description(), "You've received:\n- x50 ZoltCoins\n- x200 Liquor\n");
    EXPECT_EQ(claims, std::vector<std::string>{"hc_login_1"});
    EXPECT_EQ(pictures, std::vector<std::string>{"http://shop.test/gems.png"});
    EXPECT_EQ(saves, 1);
    dialog->HandleCloseButtonPress();
    EXPECT_EQ(closedEvents, 1);
}

TEST_F(FreeRewardDialogTest, TwoWebShopCreditsKeepTheGenericTitleAndOtherCreditsAreListedPlain) {
    // Six credits cover the cases together: the same SKU twice, a plain source, an empty source, a
    // SKU without a package and a package without contents. The credit with the empty source is
    // left out, so "x9" appears nowhere in the description.
    dialog->Show(
        {MakeCredit("xsolla_hc_login_1"), MakeCredit("xsolla_hc_login_1"), MakeCredit("backend", "x3"),
         MakeCredit("", "x9"), MakeCredit("xsolla_unknown", "x7"), MakeCredit("xsolla_hc_empty")},
        "");
    EXPECT_EQ(dialog->title(), "Rewards");
    // Two packages' lines, then the plain credits with a source by their kind:
    // the unknown SKU's and the package's without contents among them.
    EXPECT_EQ(dialog->description(),
              "You've received:\n- x50 ZoltCoins\n- x200 Liquor\n- x50 ZoltCoins\n- x200 Liquor\n"
              "- xx3 Text\n- xx7 Text\n- xx5 Text\n");
    // Claims are made per credit, so the repeated SKU is claimed twice. Neither the unknown SKU
    // nor the empty package is claimed.
    EXPECT_EQ(claims, (std::vector<std::string>{"hc_login_1", "hc_login_1"}));
}

TEST_F(FreeRewardDialogTest, TheConfirmationListsThePurchaseAndLastsUntilTheDialogCloses) {
    // The second reward has type None and must be skipped: its name "none" is missing from the
    // expected text.
    const std::vector<Reward> rewards = {
        Reward(RewardType::SoftCurrency, CardType::None, UserDataContent::Permanent, std::string("ftb"),
               std::string("Liquor"), 500),
        Reward(RewardType::None, CardType::None, UserDataContent::Permanent, std::string(),
               std::string("none"), 1)};
    const Reward bonus(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent, std::string(),
                       std::string("Bonus ZoltCoins"), 15);
    // The empty token is never cancelled here, so closing the dialog is the only thing in this
    // test that can end the task.
    auto task = dialog->ShowExternalPaymentInformation(rewards, bonus, {});
    EXPECT_EQ(dialog->title(), "Purchase Confirmation");
    EXPECT_EQ(dialog->description(), "You've got:\n- x500 Liquor\n- x15 Bonus ZoltCoins\n");
    // Frames alone must not finish the confirmation; it waits for the player.
    driver.Step(3);
    EXPECT_FALSE(task.IsCompleted());
    dialog->HandleCloseButtonPress();
    driver.Step(3);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(closedEvents, 0) << "a confirmation sends no free-reward event";
    root = nullptr;  // closed: the dialog destroys itself
}

TEST_F(FreeRewardDialogTest, ACancelledConfirmationClosesTheDialogAndEndsCancelled) {
    Engine::CancellationTokenSource source;
    // The Ref turns false once the dialog is destroyed, which the raw dialog pointer could not
    // show.
    const Engine::Ref<FreeRewardDialog> shown(dialog);
    auto task = dialog->ShowExternalPaymentInformation(
        {Reward(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent, std::string(),
                std::string("ZoltCoins"), 100)},
        Reward(), source.Token());
    source.Cancel();
    driver.Step(3);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(shown) << "closed and gone";
    root = nullptr;
}

TEST(XsollaCreditSource, AWebShopSourceGivesItsSku) {
    // For each source, normalised is the expected return value and sku the expected out parameter.
    // The marker may stand inside a longer word, is case-sensitive and needs at least one SKU
    // character after it. In "xsolla_a b" the SKU ends at the space, and in "xsolla_&x xsolla_ok"
    // the first marker has no usable SKU, so the second gives "ok". Without a match the source
    // comes back unchanged.
    struct Case {
        const char* source;
        const char* normalised;
        const char* sku;
    } cases[] = {
        {"xsolla_gems_100", "xsolla", "gems_100"},
        {"shop-xsolla_p-1", "xsolla", "p-1"},
        {"XSOLLA_P1", "XSOLLA_P1", ""},
        {"xsolla", "xsolla", ""},
        {"xsolla_", "xsolla_", ""},
        {"backend", "backend", ""},
        {"xsolla_a b", "xsolla", "a"},
        {"xsolla_&x xsolla_ok", "xsolla", "ok"},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty value proves that the parser clears the SKU when nothing
        // matches, instead of leaving the caller's old one.
        std::string sku = "stale";
        EXPECT_EQ(CreditService::ParseXsollaCreditSource(c.source, sku), c.normalised) << c.source;
        EXPECT_EQ(sku, c.sku) << c.source;
    }
}

}  // namespace

}  // namespace free_reward_dialog_test
