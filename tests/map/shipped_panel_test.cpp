// The business panel's blueprint the game ships: it builds with every view
// the panel needs wired, and a panel made from it shows a business.

#include <gtest/gtest.h>

#include <string>

#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/ui/UiTypes.h"
#include "map/MapPanelBusinessUpgradeController.h"
#include "map/MapTypes.h"
#include "tests/map/MapPanelFixture.h"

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

}  // namespace
