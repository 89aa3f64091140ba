#pragma once
// The live controls and the player's objects the tutorial steps point at, as
// the screens and the player service answer for them. The boot hands one to
// the scenes service, which gives it to each scene's runner; the steps reach
// it through their runner (IPlotPointDelegate::tutorialTargets). Without one
// the steps that need a target end with their error line.
//
// Threading: main thread.

#include <cstdint>
#include <functional>

class Business;
class BusinessData;

namespace Engine {
class Node;
}  // namespace Engine

class TutorialTargets {
public:
    // The stored values of the steps' fields.
    enum class HudButton : int32_t { BusinessScreen = 0, CharacterScreen = 1, StoreScreen = 2 };
    enum class CurrencyBar : int32_t { Cash = 0, Liquor = 1, ZoltCoins = 2 };
    enum class MapButton : int32_t {
        AddCustomer = 0,
        BuyBusiness = 1,
        AutomateBusiness = 2,
        CollectBubble = 3
    };

    virtual ~TutorialTargets() = default;

    // The HUD's screen button or currency bar; null when the HUD has none.
    virtual Engine::Node* BottomHudButton(HudButton button) = 0;
    virtual Engine::Node* CurrencyBarNode(CurrencyBar bar) = 0;
    // A button of the business's map panel; null without the map or the panel.
    virtual Engine::Node* MapPanelButton(const BusinessData& business, MapButton button) = 0;
    // Scrolls the map to the business's panel and calls done when there;
    // false, and no call, when the map shows no panel for it.
    virtual bool ScrollToBusiness(const BusinessData& business, std::function<void()> done) = 0;
    // The map keeps a control it counts as a tutorial button tappable.
    virtual void AddPlotPointButton(Engine::Node* button) { (void)button; }
    // The container the finger goes to when it has no target.
    virtual Engine::Node* EffectsContainer() = 0;
    // The player's business of the data; null when the player has none.
    virtual Business* PlayerBusiness(const BusinessData& business) = 0;
};
