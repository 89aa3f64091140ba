// A new dialog that grants a reward, made the way docs/walks.md walks it
// ("Adding a dialog that grants a reward"): its class and its registration are
// its module's, its blueprint is content, and it grants through the program's
// reward grants; nothing of the boot is touched. Here the test file stands in
// for the module's folder and the blueprint below for the content.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Fields.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "rewards/GameRewardGrants.h"
#include "support/FakeUserDataService.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/DialogParts.h"
#include "ui/ports/DialogBase.h"

namespace reward_dialog_example_test {

namespace {

// Step 1, the dialog (in its module's folder): its parts as the blueprint sets
// them, the reward it was opened with, and the grant on its claim button.
class DailyGiftDialog final : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _amountText;
    Engine::ComponentReference<Engine::Button> _claimButton;

    // What the opener hands it.
    void Setup(double cash) {
        _cash = cash;
        DialogParts::SetLabel(_amountText, Amount(cash));
    }

    // What the grant booked, shown as the dialog shows it.
    double granted() const { return _granted; }

    static void RegisterType() {
        using Engine::Fields;
        Fields::Register<DailyGiftDialog, Engine::SerializableComponent>(
            "DailyGiftDialog", {Fields::Field("_amountText", &DailyGiftDialog::_amountText),
                                Fields::Field("_claimButton", &DailyGiftDialog::_claimButton)});
    }

protected:
    void Awake() override {
        _claim = DialogParts::OnClick(_claimButton, [this] { Claim(); });
    }

private:
    // A whole amount; one that is no amount to grant shows as nothing.
    static std::string Amount(double cash) {
        if (!(std::isfinite(cash) && cash >= 0 && cash < 1e15))
            return "+0";
        return "+" + std::to_string(static_cast<long long>(cash));
    }

    // Step 4: granted once, through the program's grants, and what they booked
    // is what the dialog shows (a refused amount shows as nothing granted).
    void Claim() {
        if (_claimed)
            return;
        _claimed = true;
        _granted = GameRewardGrants::Game().GrantCurrency(UserDataCurrency::Cash, _cash,
                                                          {.source = "dailyGift", .subSource = "claim"});
        DialogParts::SetLabel(_amountText, Amount(_granted));
        Close();
    }

    double _cash = 0;
    double _granted = 0;
    bool _claimed = false;
    Engine::Subscription _claim;
};

// Step 2, the module's set-up registers it (in the game: the module's
// <Module>SetUp.cpp, which SetUpModules already calls).
void SetUpGiftModule() {
    Engine::Wiring::Installer installing("rewards");
    DailyGiftDialog::RegisterType();
}

// Step 3, its blueprint, as the content ships it ("Prefabs/Dialogs/DailyGiftDialog.asset").
const char* kBlueprint = R"({"name": "DailyGiftDialog", "components": [
    {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 800, "y": 500}}},
    {"$type": "DailyGiftDialog", "fields": {"_amountText": {"$node": "amount"}, "_claimButton": {"$node": "claim"}}}],
  "children": [
    {"name": "Amount", "id": "amount", "components": [{"$type": "RectTransform",
        "fields": {"sizeDelta": {"x": 600, "y": 100}, "anchoredPosition": {"x": 0, "y": 100}}},
        {"$type": "RichText", "fields": {"text": "", "fontSize": 48}}]},
    {"name": "Claim", "id": "claim", "components": [{"$type": "RectTransform",
        "fields": {"sizeDelta": {"x": 340, "y": 100}, "anchoredPosition": {"x": 0, "y": -120}}},
        {"$type": "Image"}, {"$type": "Button"}]}]})";

struct GiftScene {
    ScreenTest::Scene scene;
    Testing::FakeUserDataService player;
    GiftScene() {
        SetUpGiftModule();
        scene.AddDialog("DailyGiftDialog", kBlueprint);
        // What the boot does once for every dialog: the grants book into the player.
        GameRewardGrants::Install({.wallet = [this]() -> Wallet* { return &player; }});
    }
    ~GiftScene() { GameRewardGrants::Install({}); }
    DailyGiftDialog* Open(double cash) {
        auto* dialog = scene.Open<DailyGiftDialog>("DailyGiftDialog");
        if (dialog != nullptr)
            dialog->Setup(cash);
        scene.driver.Step();
        return dialog;
    }
};

TEST(RewardDialogExample, AClaimGrantsOnceThroughTheGameGrantsAndShowsWhatWasBooked) {
    GiftScene s;
    DailyGiftDialog* dialog = s.Open(250);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogParts::LabelOf(dialog->_amountText), "+250");
    // Two clicks in one frame (a double tap before the dialog is gone) grant once.
    Engine::Button* claim = dialog->_claimButton.Get();
    ASSERT_NE(claim, nullptr);
    claim->onClick.Invoke();
    claim->onClick.Invoke();
    EXPECT_EQ(DialogParts::LabelOf(dialog->_amountText), "+250");
    s.scene.driver.Step();
    EXPECT_DOUBLE_EQ(s.player.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash), 250);
    EXPECT_TRUE(s.scene.screens->openDialogs().empty());
    // Registered by its module's set-up: the wiring names the module, not the boot.
    const auto grants = Engine::Wiring::Program().Find("GameRewardGrants");
    ASSERT_TRUE(grants.has_value());
    EXPECT_EQ(grants->module, "rewards");
}

TEST(RewardDialogExample, ATapOnTheDrawnClaimButtonGrants) {
    GiftScene s;
    DailyGiftDialog* dialog = s.Open(40);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(s.scene.input.Tap(dialog->_claimButton->node()));
    s.scene.driver.Step();
    EXPECT_DOUBLE_EQ(s.player.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash), 40);
}

TEST(RewardDialogExample, AnAmountTheGrantsRefuseBooksNothingAndShowsNothingGranted) {
    for (const double cash :
         {std::numeric_limits<double>::quiet_NaN(), -40.0, std::numeric_limits<double>::infinity()}) {
        GiftScene s;
        DailyGiftDialog* dialog = s.Open(cash);
        ASSERT_NE(dialog, nullptr) << cash;
        dialog->_claimButton->onClick.Invoke();
        EXPECT_EQ(dialog->granted(), 0) << cash;
        EXPECT_EQ(DialogParts::LabelOf(dialog->_amountText), "+0") << cash;
        s.scene.driver.Step();
        EXPECT_DOUBLE_EQ(s.player.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash), 0) << cash;
    }
}

}  // namespace

}  // namespace reward_dialog_example_test
