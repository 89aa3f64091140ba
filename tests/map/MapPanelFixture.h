#pragma once
// A business panel on a 1080 x 1920 canvas over the business fixture's small
// world ("Diner": payout 10 a level, a 60 s cycle, buying cost 100, level L
// costs 5 × L): every view the panel needs, the multi-buy service, a map
// screen double with an arrows panel, and doubles of goals, story scenes and
// the coin burst. Taps go through the UI input on the fixture's virtual clock
// (frames of 0.1 s).

#include <memory>
#include <string>

#include "economy/repeaters/MultiBuyService.h"
#include "engine/Device.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "map/BusinessTimer.h"
#include "map/MapNotificationsPanel.h"
#include "map/MapPanelItem.h"
#include "support/FakeMapPanelHost.h"
#include "support/FakeMapServices.h"
#include "tests/economy/BusinessFixture.h"

namespace Testing {

class MapPanelFixture : public BusinessFixture {
protected:
    // Frames of a tenth of a second, so a half-second cycle spans several.
    MapPanelFixture() : BusinessFixture(0.1) {}

    void SetUp() override {
        BusinessFixture::SetUp();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        user.businesses[diner.get()] = business;
        multiBuy = Engine::Node::Create("Services")->AddComponent<MultiBuyService>();
        multiBuy->ClearCachedLevelUpPrices();
        multiBuy->SetMultiBuyState(MultiBuyState::x1);

        root = Engine::Node::Create("Canvas");
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
        arrows = Rect("Arrows", root, {1080, 1920})->AddComponent<MapNotificationsPanel>();
        host.arrows = arrows;

        Engine::Node* node = Rect("Panel", root, {1000, 400});
        panel = node->AddComponent<MapPanelItem>();
        panel->buyButton.Set(ButtonAt("Buy", node, {-300, 0}));
        panel->buyingCostText.Set(Text("BuyCost", panel->buyButton->node()));
        panel->buyButtonBuildText.Set(Text("BuildLabel", panel->buyButton->node()));
        panel->buyButtonNotification.Set(
            Rect("Dot", panel->buyButton->node(), {10, 10})->AddComponent<Engine::Image>());
        Engine::Button* upgrade = ButtonAt("LevelBubble", node, {0, 0});
        panel->levelSpeechBubble.Set(upgrade->node());
        panel->updgradeCostText.Set(Text("UpgradeCost", upgrade->node()));
        panel->updgradeMultiplierText.Set(Text("UpgradeCount", upgrade->node()));
        panel->levelObject.Set(Rect("Level", node, {50, 50}, {-300, 150}));
        panel->levelText.Set(Text("LevelText", panel->levelObject.Get()));
        collect = ButtonAt("Collect", node, {300, 0});
        panel->collectButton.Set(collect->node());
        panel->autoCollectBuyButton.Set(ButtonAt("Automate", node, {300, 150}));
        Engine::Node* timerNode = Rect("Timer", node, {100, 100}, {0, 150});
        timer = timerNode->AddComponent<BusinessTimer>();
        timer->payoutText.Set(Text("Payout", timerNode));
        timer->progressRing.Set(Rect("Ring", timerNode, {100, 100})->AddComponent<Engine::Image>());
        timer->payoutCapsule.Set(Rect("Capsule", timerNode, {80, 30}));
        panel->timer.Set(timer);
        auto* customers = Rect("Customers", node, {300, 50}, {0, -150});
        for (int i = 0; i < 3; ++i)
            Rect("Customer" + std::to_string(i), customers, {50, 50});
        panel->customerContainer.Set(customers->GetComponent<Engine::RectTransform>());
    }

    void TearDown() override {
        // The panels go before the map screen they were set up with.
        Engine::Node::Destroy(root);
        driver.Step();
        multiBuy->ClearCachedLevelUpPrices();
        BusinessFixture::TearDown();
    }

    Engine::Node* Rect(const std::string& name, Engine::Node* parent, Engine::Vector2 size,
                       Engine::Vector2 position = {}) {
        Engine::Node* made = Engine::Node::Create(name, parent);
        auto* rect = made->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return made;
    }
    Engine::RichText* Text(const std::string& name, Engine::Node* parent) {
        return Rect(name, parent, {10, 10})->AddComponent<Engine::RichText>();
    }
    Engine::Button* ButtonAt(const std::string& name, Engine::Node* parent, Engine::Vector2 position) {
        Engine::Node* made = Rect(name, parent, {120, 80}, position);
        made->AddComponent<Engine::Image>();
        return made->AddComponent<Engine::Button>();
    }

    // Binds the panel and runs the frame that shows it.
    void SetUpPanel() {
        panel->Setup(diner, MapPanelItem::BusinessOrientation::Left, &host);
        driver.Step();
    }
    // A frame at a time until the cycle has finished (cash waiting).
    void FinishCycle() {
        for (int i = 0; i < 1000 && !business->IsCashWaiting(); ++i)
            driver.Step();
        ASSERT_TRUE(business->IsCashWaiting());
    }
    bool Shown(Engine::Node* node) const { return node->activeSelf(); }
    bool Registered() const { return arrows->IsNotificationRegistered(collect->node()); }
    double Cash() const { return user.Balance(UserDataCurrency::Cash, UserDataContent::Permanent); }
    Engine::Button* Upgrade() const { return panel->upgradeButton(); }
    int ShownCustomers() const {
        int shown = 0;
        for (Engine::Node* child : panel->customerContainer->node()->children())
            shown += child->activeSelf() ? 1 : 0;
        return shown;
    }

    MultiBuyService* multiBuy = nullptr;
    FakeMapPanelHost host;
    FakeGoalProgress goals;
    FakePlotPointScenes story;
    FakeLootExplosion coins;
    Engine::Node* root = nullptr;
    MapNotificationsPanel* arrows = nullptr;
    MapPanelItem* panel = nullptr;
    BusinessTimer* timer = nullptr;
    Engine::Button* collect = nullptr;
    Engine::Testing::UiInput input{driver};
};

}  // namespace Testing
