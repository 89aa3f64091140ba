// The ZoltCoins upsell as the content ships it: its ways to get ZoltCoins show
// only when the game has them, it fills itself when its opener does not, and
// each way closes it after doing its part.

#include <gtest/gtest.h>

#include <string>

#include "engine/Files.h"
#include "support/FakeDataManager.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/ZoltcoinUpsellDialog.h"

namespace zoltcoin_upsell_dialog_test {

namespace {

// Two tests open the dialog from its shipped asset in a small scene with made-up texts, tap its
// buttons and check what shows, what ran and what stays open. The scene helper registers the type
// and the prefab, then opens the dialog and steps one frame before handing it back. The ways to
// get ZoltCoins hang on hooks shared by the whole type, so a test sets them before it opens the
// dialog and the helper clears them at its end.
std::string Shipped() {
    auto bytes =
        Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                               "/../../content/bundles/prefabs/Prefabs/Dialogs/ZoltcoinUpsellDialog.asset");
    // Only the asset's "root" entry goes on, written back as text. A file that cannot be read
    // gives an empty string here, not a failure.
    return bytes ? Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented)
                 : std::string();
}

struct UpsellScene {
    ScreenTest::Scene scene;
    Testing::FakeDataManager data;
    UpsellScene() {
        ZoltcoinUpsellDialog::RegisterType();
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({
            "_zoltcoinUpsellTitle": {"_text": "Short of ZoltCoins"},
            "_zoltcoinUpsellGetZoltcoins": {"_text": "Buy"},
            "_zoltcoinUpsellFreeZoltcoins": {"_text": "Free"}})"));
        scene.AddDialog("ZoltcoinUpsellDialog", Shipped());
    }
    // The hooks outlive the scene. Left in place, their lambdas would still refer to the counters
    // of a test that has ended.
    ~UpsellScene() { ZoltcoinUpsellDialog::hooks() = {}; }
    // Opened as the character upgrade opens it: no ready callback, no Setup.
    ZoltcoinUpsellDialog* Open() {
        auto* dialog = scene.Open<ZoltcoinUpsellDialog>("ZoltcoinUpsellDialog");
        scene.driver.Step();
        return dialog;
    }
};

TEST(ZoltcoinUpsellDialogTest, WithoutAStoreOrOfferWallOnlyItsOkShowsAndItFillsItself) {
    UpsellScene s;
    ZoltcoinUpsellDialog* dialog = s.Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_title->text(), "Short of ZoltCoins");
    // No hook is set in this test, so neither way is offered.
    EXPECT_FALSE(dialog->_buyButton->node()->activeSelf());
    EXPECT_FALSE(dialog->_freeButton->node()->activeSelf());
    ASSERT_TRUE(s.scene.input.Tap(dialog->_closeButton->node()));
    s.scene.driver.Step();
    EXPECT_TRUE(s.scene.screens->openDialogs().empty());
}

TEST(ZoltcoinUpsellDialogTest, EachWayShowsWithItsHookAndClosesAfterItsPart) {
    struct Case {
        const char* way;
        bool offersWaiting;
        bool buyShown, freeShown;
    };
    // The store hook is set in all three cases, so the buy button always shows; only the answer
    // about waiting offers moves the free button. "none waiting" presses buy again, as only the
    // way named "free" picks the other button, and so expects one store opening, one buy event and
    // no offer wall.
    const Case cases[] = {
        {"buy", false, true, false}, {"free", true, true, true}, {"none waiting", false, true, false}};
    for (const Case& c : cases) {
        UpsellScene s;
        int storeOpened = 0, wallShown = 0, bought = 0;
        ZoltcoinUpsellDialog::hooks().openStoreAtZoltcoins = [&] { ++storeOpened; };
        ZoltcoinUpsellDialog::hooks().offerwallAvailable = [&] { return c.offersWaiting; };
        ZoltcoinUpsellDialog::hooks().showOfferwall = [&] { ++wallShown; };
        ZoltcoinUpsellDialog* dialog = s.Open();
        ASSERT_NE(dialog, nullptr) << c.way;
        (void)dialog->onBuyZoltcoinsButtonPressed.Subscribe([&] { ++bought; }).Release();
        EXPECT_EQ(dialog->_buyButton->node()->activeSelf(), c.buyShown) << c.way;
        EXPECT_EQ(dialog->_freeButton->node()->activeSelf(), c.freeShown) << c.way;
        Engine::Node* pressed =
            std::string(c.way) == "free" ? dialog->_freeButton->node() : dialog->_buyButton->node();
        ASSERT_TRUE(s.scene.input.Tap(pressed)) << c.way;
        s.scene.driver.Step();
        const bool free = std::string(c.way) == "free";
        EXPECT_EQ(storeOpened, free ? 0 : 1) << c.way;
        EXPECT_EQ(bought, free ? 0 : 1) << c.way;
        EXPECT_EQ(wallShown, free ? 1 : 0) << c.way;
        EXPECT_TRUE(s.scene.screens->openDialogs().empty()) << c.way;
    }
}

}  // namespace

}  // namespace zoltcoin_upsell_dialog_test
