#pragma once
// SeasonPassPurchaseDialog ("SeasonPassPurchaseDialog"): sells the premium
// track of the running pass. The purchase screen shows the offer's
// description, the Paid track's rewards fanned around the exclusive reward
// picture, the app-store buy button with the store's price and, where the web
// shop sells it, the web-shop button. The complete screen shows the exclusive
// reward and a claim button that closes the dialog.
//
// The product id comes from the premium A/B product when one is enabled (the
// dialog waits for it to be added to the store's catalogue; a failed add
// falls back to the default product), else the default product. The buy
// button is live once the store is up, the device online and the product
// known; the purchase itself is the purchase manager's, reached through
// SeasonPassUiHooks::purchasePremium, which grants the pass exactly once.
//
// SeasonPassPurchaseRewardItem is one reward of the fan: the generic icon of
// its kind and the summed quantity.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "store/ports/ExternalPaymentBuyButton.h"
#include "ui/ports/DialogBase.h"

class CrateItemDataBase;
namespace Engine {
class Button;
class Image;
class LayoutElement;
class RectTransform;
class RichText;
}  // namespace Engine

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

enum class RewardsToDisplay : int32_t {
    None = 0,
    Character = 1,
    Repeater = 2,
    Costume = 4,
    Business = 8,
    Card = 16,
    Shard = 32,
    SoftCurrency = 64,
    HardCurrency = 128,
    IdleCurrency = 256,
    Avatar = 512,
    SeasonPassPoints = 1024,
    TimeSkip = 2048,
};

class SeasonPassPurchaseRewardItem : public Engine::SerializableComponent {
public:
    static constexpr const char* CUSTOM_REWARD_TIME_SKIP = "TimeSkip";

    Engine::ComponentReference<Engine::Image> _rewardImage;
    Engine::ComponentReference<Engine::RichText> _rewardText;
    float _aspectRatio = 1;

    float AspectRation() const { return _aspectRatio > 0 && _aspectRatio < 100 ? _aspectRatio : 1; }
    void SetupReward(const std::string& rewardKey, double quantity);
    void SetRewardPosition(Engine::Vector2 position);
    void SetRewardSize(Engine::Vector2 size);
    static void RegisterType();
};

class SeasonPassPurchaseDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "SeasonPassPurchaseDialog";
    static constexpr const char* PURCHASE_PROMO_NAME = "Sedge Pass";
    static constexpr const char* kPremiumRewardName = "VIP Sedge Pass";

    // --- set in the blueprint ---
    Engine::NodeReference _backgroundGradient;
    Engine::ComponentReference<Engine::Button> _closebutton;
    Engine::NodeReference _purchaseScreen;
    Engine::ComponentReference<Engine::RichText> _descriptionText;
    Engine::ComponentReference<Engine::Button> _buyButton;
    Engine::ComponentReference<Engine::RichText> _buyButtonPriceText;
    Engine::ComponentReference<Engine::RichText> _buyButtonDecentText;
    Engine::ComponentReference<Engine::RectTransform> _rewardsDisplayArea;
    Engine::ComponentReference<Engine::RectTransform> _rewardsContainer;
    Engine::ComponentReference<Engine::Image> _purchaseScreenExclusiveRewardImage;
    Engine::NodeReference _rewardsUnlockScreen;
    Engine::ComponentReference<Engine::Image> _rewardsClaimedExclusiveRewardImage;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _rewardItemBlueprint;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _buyButtonSprite;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _rewardsClaimedButtonSprite;
    int32_t _rewardsToDisplayFlags = 0;
    float _angleBetweenOddFirstCards = 30;
    float _angleAroundExclusiveRewards = 90;
    float _percentageOfRewardsImageHeight = 0.65f;
    float _sizePercentage = 0.3f;
    Engine::ComponentReference<Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton>
        _externalPaymentBuyButton;
    Engine::ComponentReference<Engine::LayoutElement> _buybuttonLayoutElement;
    int32_t _buyButtonSingleMinWidth = 495;
    Engine::ComponentReference<Engine::RichText> _buyButtonText;
    int32_t _buyButtonSingleMaxFontSize = 60;
    Engine::NodeReference _middleTextButton;
    Engine::ComponentReference<Engine::RichText> _buyButtonStoreName;

    static void RegisterType();

    // Builds the dialog: the purchase screen (a reminder shows the reminder's
    // description), or the complete screen.
    void Setup(bool isPurchaseReminder, bool isPurchaseComplete);
    void SetupPurchaseComplete() { Setup(false, true); }
    // The app store's answer: failure closes, success shows the complete screen.
    void OnPurchaseFinished(bool success);
    // The web shop's purchase is done: the complete screen.
    void OnPurchaseFulfilled();
    void OnBuyButtonPressed();
    void HandleCloseButtonPress() override;

    // The store's fulfilment of a recovered purchase: the opened dialog in its completed form.
    static void ShowPurchaseComplete(Engine::Component* dialog);

    // The shown rewards of the fan by key, in first-insertion order; the item sizes and places.
    const std::vector<std::pair<std::string, double>>& rewardsToDisplay() const { return _rewardsToDisplay; }
    const std::string& productId() const { return _productId; }
    bool waitingForProduct() const { return _waitingForProductAddToStore; }
    bool webShopShown() const { return _webShopShown; }
    bool completeShown() const { return _completeShown; }
    // The fan's place of item i among n for a radius, with the dialog's angles (no bounds).
    Engine::Vector2 FanPosition(int32_t index, int32_t count, float radius) const;

protected:
    void Awake() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    void ShowSetupError();
    void BuildPurchaseScreen(bool isPurchaseReminder);
    void BuildCompleteScreen();
    void SetupRewards();
    void SetupBuyButton();
    void SetupExternalPaymentButton();
    void HideExternalPaymentSide();
    void SendViewEvent();
    void LoadExclusiveImage(Engine::Image* widget);
    void ShowExclusiveSprite(Engine::Image* widget);
    void CleanUp();
    std::string DefaultProductId() const;
    Engine::Async<> SetupBackground(std::string patternUrl, float patternScale, Engine::Color colorA,
                                    Engine::Color colorB);
    Engine::Async<> FetchProduct(Engine::CancellationToken token);
    Engine::Async<> WaitForStoreToInitialize(Engine::CancellationToken token);
    Engine::Async<> LoadPicture(std::string url, Engine::CancellationToken token);

    std::string _productId;
    std::shared_ptr<const SeasonPassProduct> _seasonPassProduct;
    std::shared_ptr<const Engine::Sprite> _exclusiveRewardSprite;
    std::shared_ptr<const SeasonPassChallengeSettings> _seasonPassChallengeSettings;
    std::vector<std::pair<std::string, double>> _rewardsToDisplay;
    Engine::Vector2 _rewardsSize{0, 0};
    Engine::Vector2 _rewardsMaxArea{0, 0}, _rewardsMinArea{0, 0};
    float _rewardPositionLength = 0;
    bool _waitingForProductAddToStore = false;
    bool _storeWaitRunning = false;
    bool _isClosing = false;
    bool _webShopShown = false;
    bool _completeShown = false;
    bool _pictureRequested = false;
    Engine::CancellationTokenSource _lifetime;
    std::unique_ptr<Engine::CancellationTokenSource> _storeWait;
    std::vector<Engine::Subscription> _buyClicks, _closeClicks;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
