// The business panel's blueprint the game ships: it builds with every view
// the panel needs wired, and a panel made from it shows a business: its name,
// a ring that fills through the cycle with the time left in it, and a build
// button that looks refused while the player cannot pay for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/ui/UiTypes.h"
#include "map/MapPanelBusinessUpgradeController.h"
#include "map/MapTypes.h"
#include "tests/map/MapPanelFixture.h"
#include "tests/map/ShownFaults.h"

namespace shipped_panel_test {

namespace {

class ShippedPanelTest : public Testing::MapPanelFixture {
protected:
    MapPanelItem* BuildShipped() {
        Engine::RegisterDocumentTypes();
        Engine::RegisterUiTypes();
        RegisterMapTypes();
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Map/BusinessPanel.asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], root, &error);
        EXPECT_NE(made, nullptr) << error;
        return made ? made->GetComponent<MapPanelItem>() : nullptr;
    }
};

TEST_F(ShippedPanelTest, TheBlueprintWiresEveryViewThePanelNeeds) {
    MapPanelItem* shipped = BuildShipped();
    ASSERT_NE(shipped, nullptr);
    EXPECT_TRUE(shipped->businessContainer && shipped->buyButton && shipped->buyingCostText &&
                shipped->buyButtonBuildText && shipped->levelSpeechBubble && shipped->businessSignContainer &&
                shipped->updgradeCostText && shipped->updgradeMultiplierText && shipped->timer &&
                shipped->levelText && shipped->levelProgressBar && shipped->levelAddedCustomerProgressBar &&
                shipped->collectButton && shipped->autoCollectBuyButton && shipped->characters &&
                shipped->bossContainer && shipped->businessSparkleLoc && shipped->upgradeFloatingTextLoc &&
                shipped->breakpointRewardParent && shipped->debugText);
    EXPECT_TRUE(shipped->timer->payoutText && shipped->timer->progressRing && shipped->timer->mapItemIcon() &&
                shipped->timer->lootRewardIcon() && shipped->timer->permanentMultiplierText &&
                shipped->timer->oldPermanentMultiplierText);
    EXPECT_NE(shipped->node()->GetComponent<MapPanelBusinessUpgradeController>(), nullptr);
}

TEST_F(ShippedPanelTest, APanelFromTheBlueprintShowsAndBuildsItsBusiness) {
    MapPanelItem* shipped = BuildShipped();
    ASSERT_NE(shipped, nullptr);
    user.SetCash(300);
    shipped->Setup(diner, MapPanelItem::BusinessOrientation::Right, &host);
    driver.Step();
    EXPECT_TRUE(shipped->buyButton->node()->activeSelf());
    EXPECT_FALSE(shipped->levelSpeechBubble->activeSelf());
    EXPECT_TRUE(shipped->buyButton->interactable());
    ASSERT_TRUE(input.Tap(shipped->buyButton->node()));
    driver.Step();
    EXPECT_TRUE(business->isBuilt());
    EXPECT_TRUE(shipped->levelSpeechBubble->activeSelf());
    EXPECT_EQ(shipped->levelText->text(), "1");
}

// Through the fixture's 60 s cycle: the ring is a radial fill whose share
// follows the cycle, the countdown shows the seconds left rounded up, and both
// clear when the cycle's cash waits.
TEST_F(ShippedPanelTest, TheRingFillsWithTheCycleAndItsCountdownShowsTheTimeLeft) {
    MapPanelItem* shipped = BuildShipped();
    ASSERT_NE(shipped, nullptr);
    diner->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Diner"));
    user.SetCash(300);
    shipped->Setup(diner, MapPanelItem::BusinessOrientation::Right, &host);
    driver.Step();
    ASSERT_TRUE(shipped->businessNameText);
    EXPECT_EQ(shipped->businessNameText->text(), "Diner");
    Engine::Image* ring = shipped->timer->progressRing.Get();
    Engine::RichText* countdown = shipped->timer->countdownText.Get();
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(ring->type, Engine::Image::Type::Filled);
    EXPECT_EQ(ring->fillMethod, Engine::Image::FillMethod::Radial360);
    EXPECT_EQ(ring->fillAmount(), 0);
    EXPECT_EQ(countdown->text(), "");

    ASSERT_TRUE(input.Tap(shipped->buyButton->node()));
    driver.Step();
    ASSERT_TRUE(business->isBuilt());
    struct Moment {
        double secondsIn;
        float share;
        const char* shown;
    };
    double at = 0;
    for (const Moment& moment :
         {Moment{15, 0.25f, "45s"}, Moment{30, 0.5f, "30s"}, Moment{57.5, 0.958f, "3s"}}) {
        driver.Advance(moment.secondsIn - at);
        at = moment.secondsIn;
        EXPECT_NEAR(ring->fillAmount(), moment.share, 0.01) << moment.secondsIn << " s into the cycle";
        EXPECT_EQ(countdown->text(), moment.shown) << moment.secondsIn << " s into the cycle";
    }
    FinishCycle();
    driver.Step();
    EXPECT_EQ(ring->fillAmount(), 1);
    EXPECT_EQ(countdown->text(), "");
}

// The build button is greyed while the cash is short and takes its own colour
// back once the player can pay; a tap on it meanwhile builds nothing.
TEST_F(ShippedPanelTest, TheBuildButtonLooksRefusedUntilThePlayerCanPay) {
    MapPanelItem* shipped = BuildShipped();
    ASSERT_NE(shipped, nullptr);
    auto* image = shipped->buyButton->node()->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    const Engine::Color own = image->color;
    user.SetCash(60);
    shipped->Setup(diner, MapPanelItem::BusinessOrientation::Right, &host);
    driver.Step();
    EXPECT_FALSE(shipped->buyButton->interactable());
    EXPECT_LT(image->color.r + image->color.g + image->color.b, 0.8f * (own.r + own.g + own.b));
    input.Tap(shipped->buyButton->node());
    driver.Step();
    EXPECT_FALSE(business->isBuilt());
    EXPECT_EQ(Cash(), 60);

    user.SetCash(300);
    shipped->UpdateDisplay(false);
    driver.Step();
    EXPECT_TRUE(shipped->buyButton->interactable());
    EXPECT_EQ(image->color, own);
}

// Whatever the panel shows while the business is for sale, producing, or
// waiting to be collected: every button says what it is, no text is cut.
TEST_F(ShippedPanelTest, EveryShownButtonHasALabelOrIconAndEveryTextFits) {
    MapPanelItem* shipped = BuildShipped();
    ASSERT_NE(shipped, nullptr);
    diner->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Diner"));
    user.SetCash(300);
    shipped->Setup(diner, MapPanelItem::BusinessOrientation::Right, &host);
    driver.Step();
    EXPECT_EQ(Testing::Faults(shipped->node()), std::vector<std::string>()) << "for sale";
    ASSERT_TRUE(input.Tap(shipped->buyButton->node()));
    driver.Advance(30);
    EXPECT_EQ(Testing::Faults(shipped->node()), std::vector<std::string>()) << "producing";
    FinishCycle();
    driver.Step();
    ASSERT_TRUE(shipped->collectButton->activeSelf());
    EXPECT_EQ(Testing::Faults(shipped->node()), std::vector<std::string>()) << "cash waiting";
}

}  // namespace

}  // namespace shipped_panel_test
