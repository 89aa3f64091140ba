/*
 * Sells the premium season pass and, once it is bought, turns the same dialog into a claim screen.
 * Setup picks the screen; the purchase path resolves a product id, waits for the store and then
 * enables the buy button with the localized price, while the web-shop button and the fan of Paid
 * rewards are set up alongside. Both ways of paying end in OnPurchaseFinished. The flags
 * _completeShown, _storeWaitRunning and _waitingForProductAddToStore keep the overlapping
 * coroutines from undoing each other's work, and the cancellation tokens end them when the dialog
 * goes.
 */
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/Debug.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "rewards/records/Reward.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassHudTexts.h"
#include "seasonpass/ui/SeasonPassHudUtility.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/PlatformProduct.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

using Features::SeasonPassHudUtility;
using Features::SeasonPassUiHooks;
using Moorfield::Core::Debug;

namespace {

constexpr const char* kLogTag = "#SeasonPassPurchaseDialog# ";
constexpr double kPi = 3.14159265358979323846;

// Pairs the string under which SetupRewards adds quantities up, also used to ask for the icon,
// with the bit tested against _rewardsToDisplayFlags.
struct RewardKind {
    const char* key;
    RewardsToDisplay flag;
};

// The fan's key of an item and the flag that shows it; none for a kind the fan never shows.
std::optional<RewardKind> KindOf(const CrateItemDataBase& item) {
    // Different content types can give the same key: a Card whose progress data says Character and
    // a plain Character item both become "Character", so SetupRewards adds them into one fan item.
    switch (item.GetCrateContentType()) {
        case CrateContentType::Card: {
            const IProgressData* data = item.GetProgressData();
            // A card's kind is known only through its progress data, so a card without it is left
            // out of the fan.
            if (data == nullptr)
                return std::nullopt;
            switch (data->GetAssociatedUpgradeableType()) {
                case UpgradeableType::Business:
                    return RewardKind{"Business", RewardsToDisplay::Business};
                case UpgradeableType::Character:
                    return RewardKind{"Character", RewardsToDisplay::Character};
                case UpgradeableType::Costume:
                    return RewardKind{"Costume", RewardsToDisplay::Costume};
                case UpgradeableType::Repeater:
                    return RewardKind{"Repeater", RewardsToDisplay::Repeater};
            }
            return std::nullopt;
        }
        case CrateContentType::Character:
            return RewardKind{"Character", RewardsToDisplay::Character};
        case CrateContentType::Repeater:
            return RewardKind{"Repeater", RewardsToDisplay::Repeater};
        case CrateContentType::Costume:
            return RewardKind{"Costume", RewardsToDisplay::Costume};
        case CrateContentType::Liquors:
            return RewardKind{"SoftCurrency", RewardsToDisplay::SoftCurrency};
        case CrateContentType::ZoltCoins:
            return RewardKind{"HardCurrency", RewardsToDisplay::HardCurrency};
        case CrateContentType::Cash:
            return RewardKind{"IdleCurrency", RewardsToDisplay::IdleCurrency};
        case CrateContentType::Shard:
            return RewardKind{"Shard", RewardsToDisplay::Shard};
        case CrateContentType::SeasonPassPoints:
            return RewardKind{"SeasonPassPoints", RewardsToDisplay::SeasonPassPoints};
        default:
            return std::nullopt;
    }
}

// Gives a quantity without needless decimals: 250.0 becomes "250", and 2.5 goes from "2.500000" to
// "2.5". A value that is not finite reads "0".
std::string FormatQuantity(double quantity) {
    if (!std::isfinite(quantity))
        return "0";
    // The limit keeps the cast to int64_t in range; a larger whole number takes the path below,
    // which strips its decimals instead.
    if (std::abs(quantity) < 1e15 && quantity == std::floor(quantity))
        return std::to_string(int64_t(quantity));
    std::string text = std::to_string(quantity);
    // Stripping zeros stops at the decimal point, so zeros of the whole part stay:
    // "1000000000000000.000000" loses its six decimals and then, in the next step, the point.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Fills in the first occurrence of the marker only; a format without the marker comes back
// unchanged, so the value is then not shown.
std::string Replace(std::string format, const std::string& marker, const std::string& value) {
    if (const size_t at = format.find(marker); at != std::string::npos)
        format.replace(at, marker.size(), value);
    return format;
}

// Null both when no store source is installed and when the source has no store yet, so callers
// test the pointer each time they ask.
StorePurchasing* Store() {
    const auto& store = SeasonPassPurchaseSources::Get().store;
    return store ? store() : nullptr;
}

}  // namespace

// --- the reward item -------------------------------------------------------------------------------

void SeasonPassPurchaseRewardItem::RegisterType() {
    using F = Engine::Fields;
    using I = SeasonPassPurchaseRewardItem;
    F::Register<I, Engine::SerializableComponent>(
        "SeasonPassPurchaseRewardItem",
        {F::Field("_rewardImage", &I::_rewardImage), F::Field("_rewardText", &I::_rewardText),
         F::Field("_aspectRatio", &I::_aspectRatio, 1.0f)});
}

// Fills one fan item from a summed kind. The icon and the text are independent: a missing widget
// or hook for one does not stop the other.
void SeasonPassPurchaseRewardItem::SetupReward(const std::string& rewardKey, double quantity) {
    if (Engine::Image* image = _rewardImage.Get()) {
        // The icon hook is optional, and it is never asked about "SeasonPassPoints", whose picture
        // is switched off below.
        const auto& icons = SeasonPassUiHooks::Get().genericRewardIcon;
        std::shared_ptr<const Engine::Sprite> icon =
            icons && rewardKey != "SeasonPassPoints" ? icons(rewardKey) : nullptr;
        image->preserveAspect = true;
        // Points show their quantity alone; another kind keeps the designed picture until the art gives its
        // icon, and an item without either shows no empty shape.
        if (icon)
            image->SetSprite(std::move(icon));
        else if (rewardKey == "SeasonPassPoints" || image->sprite() == nullptr)
            image->node()->SetActive(false);
    }
    // The localized format carries "{0}" for the amount; without a format, a quantity of 5 reads
    // "x5".
    if (Engine::RichText* text = _rewardText.Get()) {
        const std::string amount = FormatQuantity(quantity);
        const std::optional<std::string> format =
            SeasonPassHudUtility::Text(SeasonPassHudTexts::seasonPassPurchaseRewardQuantityFormat);
        text->SetText(format ? Replace(*format, "{0}", amount) : "x" + amount);
    }
}

// Does nothing when the node has no RectTransform; SetRewardSize behaves the same way.
void SeasonPassPurchaseRewardItem::SetRewardPosition(Engine::Vector2 position) {
    if (auto* rect = node()->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(position);
}

void SeasonPassPurchaseRewardItem::SetRewardSize(Engine::Vector2 size) {
    if (auto* rect = node()->GetComponent<Engine::RectTransform>())
        rect->SetSizeDelta(size);
}

// --- the dialog ------------------------------------------------------------------------------------

void SeasonPassPurchaseDialog::RegisterType() {
    using F = Engine::Fields;
    using D = SeasonPassPurchaseDialog;
    // With _rewardsToDisplayFlags at its registered 0, the bit test in SetupRewards rejects every
    // kind and the fan stays empty, so a blueprint has to set the kinds it wants shown.
    F::Register<D, Engine::SerializableComponent>(
        "SeasonPassPurchaseDialog",
        {F::Field("_backgroundGradient", &D::_backgroundGradient),
         F::Field("_closebutton", &D::_closebutton),
         F::Field("_purchaseScreen", &D::_purchaseScreen),
         F::Field("_descriptionText", &D::_descriptionText),
         F::Field("_buyButton", &D::_buyButton),
         F::Field("_buyButtonPriceText", &D::_buyButtonPriceText),
         F::Field("_buyButtonDecentText", &D::_buyButtonDecentText),
         F::Field("_rewardsDisplayArea", &D::_rewardsDisplayArea),
         F::Field("_rewardsContainer", &D::_rewardsContainer),
         F::Field("_purchaseScreenExclusiveRewardImage", &D::_purchaseScreenExclusiveRewardImage),
         F::Field("_rewardsUnlockScreen", &D::_rewardsUnlockScreen),
         F::Field("_rewardsClaimedExclusiveRewardImage", &D::_rewardsClaimedExclusiveRewardImage),
         F::Field("_rewardItemBlueprint", &D::_rewardItemBlueprint),
         F::Field("_buyButtonSprite", &D::_buyButtonSprite),
         F::Field("_rewardsClaimedButtonSprite", &D::_rewardsClaimedButtonSprite),
         F::Field("_rewardsToDisplayFlags", &D::_rewardsToDisplayFlags, int32_t(0)),
         F::Field("_angleBetweenOddFirstCards", &D::_angleBetweenOddFirstCards, 30.0f),
         F::Field("_angleAroundExclusiveRewards", &D::_angleAroundExclusiveRewards, 90.0f),
         F::Field("_percentageOfRewardsImageHeight", &D::_percentageOfRewardsImageHeight, 0.65f),
         F::Field("_sizePercentage", &D::_sizePercentage, 0.3f),
         F::Field("_externalPaymentBuyButton", &D::_externalPaymentBuyButton),
         F::Field("_buybuttonLayoutElement", &D::_buybuttonLayoutElement),
         F::Field("_buyButtonSingleMinWidth", &D::_buyButtonSingleMinWidth, int32_t(495)),
         F::Field("_buyButtonText", &D::_buyButtonText),
         F::Field("_buyButtonSingleMaxFontSize", &D::_buyButtonSingleMaxFontSize, int32_t(60)),
         F::Field("_middleTextButton", &D::_middleTextButton),
         F::Field("_buyButtonStoreName", &D::_buyButtonStoreName)});
}

// Reports blueprint references that were left unset and takes an early copy of the settings. The
// checks do not stop the dialog; later code tests the widgets again before using them.
void SeasonPassPurchaseDialog::Awake() {
    SeasonPassHudUtility::CheckForNull(_backgroundGradient.Get() != nullptr, "_backgroundGradient",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_closebutton.Get() != nullptr, "_closebutton",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_purchaseScreen.Get() != nullptr, "_purchaseScreen",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_descriptionText.Get() != nullptr, "_descriptionText",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_buyButton.Get() != nullptr, "_buyButton", "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_buyButtonPriceText.Get() != nullptr, "_buyButtonPriceText",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_buyButtonDecentText.Get() != nullptr, "_buyButtonDecentText",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_rewardsDisplayArea.Get() != nullptr, "_rewardsDisplayArea",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_rewardsContainer.Get() != nullptr, "_rewardsContainer",
                                       "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_purchaseScreenExclusiveRewardImage.Get() != nullptr,
                                       "_purchaseScreenExclusiveRewardImage", "SeasonPassPurchaseDialog");
    SeasonPassHudUtility::CheckForNull(_rewardsUnlockScreen.Get() != nullptr, "_rewardsUnlockScreen",
                                       "SeasonPassPurchaseDialog");
    // Tests that a path is assigned, not that the blueprint is loaded; SetupRewards tests the
    // asset itself before it instantiates anything.
    SeasonPassHudUtility::CheckForNull(_rewardItemBlueprint.IsAssetPathAssigned(), "_rewardItemBlueprint",
                                       "SeasonPassPurchaseDialog");
    // May still be null here. Setup asks again before it gives up.
    _seasonPassChallengeSettings = SeasonPassSources::Get().Settings();
}

// An installed defaultSku hook decides alone, even when it returns an empty string; the id from
// the purchase-screen settings counts only without the hook. With neither, the result is empty.
std::string SeasonPassPurchaseDialog::DefaultProductId() const {
    if (const auto& sku = SeasonPassUiHooks::Get().defaultSku)
        return sku();
    const auto& screen =
        _seasonPassChallengeSettings ? _seasonPassChallengeSettings->PurchaseScreenData() : nullptr;
    return screen ? screen->ProductId().value_or("") : std::string();
}

// Ends a dialog that has no settings to show: a message whose button closes the dialog, or an
// immediate close when no message hook is installed.
void SeasonPassPurchaseDialog::ShowSetupError() {
    Debug::LogError(std::string(kLogTag) + "Season Pass Challenge Settings is null");
    // The message box can outlive the dialog, so its callback holds a Ref and tests it, together
    // with isClosed, before closing.
    const Engine::Ref<SeasonPassPurchaseDialog> self(this);
    const auto close = [self] {
        if (SeasonPassPurchaseDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
            dialog->Close();
    };
    if (const auto& message = SeasonPassUiHooks::Get().showMessage)
        message("Something went wrong!",
                "The purchase screen wasn't initialized correctly. Please try again later.", "Ok", close);
    else
        close();
}

// Chooses between the two screens. A completed purchase goes straight to the claim screen, so no
// product is fetched and no view event is sent; otherwise the purchase screen is built, its view
// reported and the web-shop side set up.
void SeasonPassPurchaseDialog::Setup(bool isPurchaseReminder, bool isPurchaseComplete) {
    if (!_seasonPassChallengeSettings)
        _seasonPassChallengeSettings = SeasonPassSources::Get().Settings();
    if (!_seasonPassChallengeSettings) {
        ShowSetupError();
        return;
    }
    const auto settings = _seasonPassChallengeSettings;
    // Started before the screen is chosen, because LoadPicture decides which screen's widget gets
    // the picture when it arrives. On the complete path, a request still running makes the later
    // LoadExclusiveImage call return at once.
    LoadExclusiveImage(_purchaseScreenExclusiveRewardImage.Get());
    Engine::Node* background = _backgroundGradient.Get();
    const Engine::Color current = SeasonPassHudUtility::CurrentColor(background);
    SetupBackground(settings->BackgroundImagePatternUrl.value_or(""), settings->BackgroundImagePatternScale,
                    Features::SeasonPassUtility::GetColor(settings->GradientColor1, current),
                    Features::SeasonPassUtility::GetColor(settings->GradientColor2, current))
        .Forget();
    if (isPurchaseComplete) {
        if (Engine::Node* purchase = _purchaseScreen.Get())
            purchase->SetActive(false);
        BuildCompleteScreen();
        return;
    }
    BuildPurchaseScreen(isPurchaseReminder);
    SendViewEvent();
    SetupExternalPaymentButton();
}

// Hands the helper a Ref to the background node, not a raw pointer, because the pattern picture is
// fetched asynchronously and the node may be gone by then. Setup does not wait for the result.
Engine::Async<> SeasonPassPurchaseDialog::SetupBackground(std::string patternUrl, float patternScale,
                                                          Engine::Color colorA, Engine::Color colorB) {
    Features::SeasonPassGradientLook look;
    look.colorA = colorA;
    look.colorB = colorB;
    look.patternScale = patternScale;
    return SeasonPassHudUtility::ApplyGradientWithPattern(
        Engine::Ref<Engine::Node>(_backgroundGradient.Get()), std::move(patternUrl), look);
}

// --- the purchase screen ---------------------------------------------------------------------------

void SeasonPassPurchaseDialog::BuildPurchaseScreen(bool isPurchaseReminder) {
    if (Engine::Node* purchase = _purchaseScreen.Get())
        purchase->SetActive(true);
    if (Engine::Node* complete = _rewardsUnlockScreen.Get())
        complete->SetActive(false);
    const Engine::Ref<SeasonPassPurchaseDialog> self(this);
    // Dropping the old subscription first means that a repeated Setup leaves one close handler,
    // not two.
    _closeClicks.clear();
    if (Engine::Button* close = _closebutton.Get())
        _closeClicks.push_back(close->onClick.Subscribe([self] {
            if (SeasonPassPurchaseDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                dialog->HandleCloseButtonPress();
        }));
    if (const auto& screen = _seasonPassChallengeSettings->PurchaseScreenData())
        if (Engine::RichText* text = _descriptionText.Get()) {
            // The reminder has its own text. An absent or empty description leaves the text that
            // the blueprint put in the widget.
            const OptionalText& description =
                isPurchaseReminder ? screen->PurchaseReminderDescription() : screen->Description();
            if (description && !description->empty())
                text->SetText(*description);
        }
    // Not awaited: the rewards are laid out while the product id may still be on its way, and the
    // buy button comes alive later through SetupBuyButton.
    FetchProduct(_lifetime.Token()).Forget();
    SetupRewards();
}

// Settles which product the dialog sells. Without an enabled premium setting that is the default
// id; otherwise the setting's product is first added to the store, and its id is used only if the
// store reports success.
Engine::Async<> SeasonPassPurchaseDialog::FetchProduct(Engine::CancellationToken token) {
    // Shared between this coroutine and the store's two callbacks. Both set done, so the wait
    // below ends on success and on failure alike, and added tells the two apart.
    struct Outcome {
        bool done = false;
        bool added = false;
        std::string failure;
    };
    std::string productId;
    const PremiumSettingPtr source =
        SeasonPassUiHooks::Get().premiumAbResource ? SeasonPassUiHooks::Get().premiumAbResource() : nullptr;
    if (!source || !source->IsSettingEnabled()) {
        productId = DefaultProductId();
    } else {
        // While this is set, WaitForStoreToInitialize holds back from looking the product up.
        _waitingForProductAddToStore = true;
        const auto& screen = _seasonPassChallengeSettings->PurchaseScreenData();
        const std::string configured = screen ? screen->ProductId().value_or("") : std::string();
        const auto& reference = SeasonPassUiHooks::Get().originalReferenceName;
        // Stays empty when no hook can map the configured id to its original reference name; the
        // request to the store is made either way.
        const std::optional<std::string> original = reference ? reference(configured) : std::nullopt;
        const auto outcome = std::make_shared<Outcome>();
        // Named locals, not temporaries of the co_await below; a late answer finds the outcome gone.
        const std::weak_ptr<Outcome> answer = outcome;
        std::function<void()> onAdded = [answer] {
            if (const auto held = answer.lock()) {
                held->added = true;
                held->done = true;
            }
        };
        std::function<void(const std::string&)> onAddFailed = [answer](const std::string& message) {
            if (const auto held = answer.lock()) {
                held->failure = message;
                held->done = true;
            }
        };
        const Engine::Async<> adding = source->AddProductToStore(original, onAdded, onAddFailed);
        co_await adding;
        // The dialog may have gone while the store answered.
        if (token.IsCancellationRequested())
            co_return;
        // A raw pointer is enough here: outcome lives in the coroutine's frame until the wait is
        // over.
        const Outcome* waitedFor = outcome.get();
        // The end of AddProductToStore does not prove that a callback has run, so the answer
        // itself is awaited. A cancelled token also has to be told apart from an answer, hence the
        // check that follows.
        co_await Engine::WaitUntil([waitedFor] { return waitedFor->done; }, token);
        if (token.IsCancellationRequested())
            co_return;
        _waitingForProductAddToStore = false;
        if (outcome->added) {
            productId = source->ProductId();
        } else {
            Debug::LogError(std::string(kLogTag) +
                            "the premium product was not added to the store: " + outcome->failure);
            // A failed addition is logged and the dialog falls back to the default product, so the
            // pass can still be offered.
            productId = DefaultProductId();
        }
    }
    if (token.IsCancellationRequested())
        co_return;
    _productId = productId;
    // Must be set before SetupBuyButton, since the wait started there looks the product up by this
    // object's id.
    _seasonPassProduct = std::make_shared<const SeasonPassProduct>(_productId);
    SetupBuyButton();
}

// Puts the buy button into its waiting state: disabled, price label on, claim label off.
// WaitForStoreToInitialize enables it once the store knows the product.
void SeasonPassPurchaseDialog::SetupBuyButton() {
    // The purchase may have completed while the product id was being fetched; going on would turn
    // the claim button back into a buy button.
    if (_completeShown)
        return;
    Engine::Button* buy = _buyButton.Get();
    if (buy != nullptr)
        buy->SetInteractable(false);
    if (Engine::RichText* price = _buyButtonPriceText.Get())
        price->node()->SetActive(true);
    if (Engine::RichText* claim = _buyButtonDecentText.Get())
        claim->node()->SetActive(false);
    // One wait at a time: a second call while one is running reuses it, since the wait reads
    // _seasonPassProduct only at its end.
    if (!_storeWaitRunning) {
        _storeWaitRunning = true;
        // Linked to the dialog's lifetime, so the wait ends on destruction, but with its own
        // source so that CleanUp can stop it already on closing.
        _storeWait = Engine::CancellationTokenSource::CreateLinkedTokenSource(
            std::vector<Engine::CancellationToken>{_lifetime.Token()});
        WaitForStoreToInitialize(_storeWait->Token()).Forget();
    }
    if (buy == nullptr)
        return;
    const Engine::Ref<SeasonPassPurchaseDialog> self(this);
    // The list holds the button's single handler. BuildCompleteScreen replaces it in the same way
    // when a click should close the dialog.
    _buyClicks.clear();
    _buyClicks.push_back(buy->onClick.Subscribe([self] {
        if (SeasonPassPurchaseDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
            dialog->OnBuyButtonPressed();
    }));
    if (auto* face = buy->node()->GetComponent<Engine::Image>())
        if (auto sprite = _buyButtonSprite.asset())
            face->SetSprite(std::move(sprite));
}

// Runs in two waits, first for the store and the connection, then for a pending product addition,
// and only then asks for the product and shows its price. After each wait the token is checked
// before any member is touched, because the dialog may have been closed or destroyed meanwhile.
Engine::Async<> SeasonPassPurchaseDialog::WaitForStoreToInitialize(Engine::CancellationToken token) {
    co_await Engine::WaitUntil(
        [] {
            // Asked anew on every poll, since the store may be installed only after the dialog has
            // opened.
            StorePurchasing* store = Store();
            return store != nullptr && store->initialized() && SeasonPassUiHooks::Get().IsConnected();
        },
        token);
    if (token.IsCancellationRequested())
        co_return;
    const Engine::Ref<SeasonPassPurchaseDialog> self(this);
    const auto close = [self] {
        if (SeasonPassPurchaseDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
            dialog->Close();
    };
    const auto& message = SeasonPassUiHooks::Get().showMessage;
    // Ownership is tested after the connection is up and before the price is shown, so an owner
    // gets the notice and the dialog closes without offering a second purchase.
    if (Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassUtility::
            HasPremiumPass()) {
        _storeWaitRunning = false;
        if (message)
            message(_seasonPassChallengeSettings->LongName.value_or(""), "You already purchased this.", "Ok",
                    close);
        else
            close();
        co_return;
    }
    co_await Engine::WaitUntil([this] { return !_waitingForProductAddToStore; }, token);
    if (token.IsCancellationRequested())
        co_return;
    // Cleared once the waiting is over, so that a later SetupBuyButton can start a new wait.
    _storeWaitRunning = false;
    // The claim screen uses the same button, so the price and the enabled state must not be
    // written over it.
    if (_completeShown)
        co_return;
    StorePurchasing* store = Store();
    const std::shared_ptr<PlatformProduct> product =
        store != nullptr && _seasonPassProduct ? store->GetProductByID(_seasonPassProduct->productId())
                                               : nullptr;
    Engine::Button* buy = _buyButton.Get();
    Engine::RichText* price = _buyButtonPriceText.Get();
    if (product) {
        // Knowing the product is not enough to enable the button: the price is shown either way,
        // while the store decides whether the product can be bought now.
        if (buy != nullptr)
            buy->SetInteractable(store->IsProductAvailableToPurchase(_seasonPassProduct.get()));
        if (price != nullptr)
            price->SetText(product->metadata().localizedPriceString);
        co_return;
    }
    if (buy != nullptr)
        buy->SetInteractable(false);
    if (price != nullptr)
        price->SetText("");
    // The store does not know the product: the button stays disabled, the price is blank and the
    // message's button closes the dialog. Missing localized texts fall back to "Error" and an
    // empty body.
    if (message)
        message(SeasonPassHudUtility::Text(SeasonPassHudTexts::seasonPassPurchaseScreenErrorMessageBoxTitle)
                    .value_or("Error"),
                SeasonPassHudUtility::Text(SeasonPassHudTexts::seasonPassPurchaseScreenErrorMessageBoxMessage)
                    .value_or(""),
                "Ok", close);
}

// Starts the store purchase; the result comes back through OnPurchaseFinished.
void SeasonPassPurchaseDialog::OnBuyButtonPressed() {
    Engine::Button* buy = _buyButton.Get();
    if (buy != nullptr && !buy->interactable())
        return;
    // Disabled before the purchase starts, so a second click cannot start another one while the
    // first is pending.
    if (buy != nullptr)
        buy->SetInteractable(false);
    const auto& purchase = SeasonPassUiHooks::Get().purchasePremium;
    if (!purchase || !_seasonPassProduct) {
        Debug::LogWarning(std::string(kLogTag) + "no purchase can start");
        return;
    }
    // The purchase can finish after the dialog has closed or gone, so the result is dropped unless
    // the Ref still finds an open dialog.
    const Engine::Ref<SeasonPassPurchaseDialog> self(this);
    purchase(_seasonPassProduct, [self](bool success) {
        if (SeasonPassPurchaseDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
            dialog->OnPurchaseFinished(success);
    });
}

// A failed purchase closes the dialog, so another attempt needs it opened again; success swaps the
// screens within the open dialog.
void SeasonPassPurchaseDialog::OnPurchaseFinished(bool success) {
    if (!success) {
        Close();
        return;
    }
    if (Engine::Node* purchase = _purchaseScreen.Get())
        purchase->SetActive(false);
    BuildCompleteScreen();
}

// The web shop reports fulfilment without a result flag, so it joins the store purchase's success
// path here.
void SeasonPassPurchaseDialog::OnPurchaseFulfilled() {
    OnPurchaseFinished(true);
}

// Takes whatever component the opened dialog carries. A null component fails the cast just as one
// of another type does, and both end in the logged error.
void SeasonPassPurchaseDialog::ShowPurchaseComplete(Engine::Component* component) {
    auto* dialog = dynamic_cast<SeasonPassPurchaseDialog*>(component);
    if (dialog == nullptr) {
        Debug::LogError(std::string(kLogTag) + "the opened dialog is not the purchase dialog");
        return;
    }
    dialog->SetupPurchaseComplete();
    dialog->OnPurchaseFinished(true);
}

// --- the web shop ----------------------------------------------------------------------------------

void SeasonPassPurchaseDialog::SetupExternalPaymentButton() {
    using namespace Moorfield::Services::ExternalPayment;
    IExternalPaymentBuyButton* button = _externalPaymentBuyButton.Get();
    if (button == nullptr)
        return;
    _webShopShown = false;
    // The web shop is an extra beside the store button: a disabled feature, a refused setup and an
    // exception all fall through to HideExternalPaymentSide, and only a complete setup returns
    // early.
    try {
        if (ExternalPaymentHooks::IsExternalPaymentEnabled()) {
            button->node()->SetActive(true);
            // The button is already active at this point; the throw leads through the catch to the
            // hiding call at the end, which switches it off again.
            if (_productId.empty())
                throw std::invalid_argument("no product id yet");
            std::vector<::Features::Crates::Reward> rewards{::Features::Crates::Reward(
                ::RewardType::SeasonPassPremium, ::CardType(-1), UserDataContent::Permanent, std::string(),
                std::string(kPremiumRewardName), 1)};
            if (button->TrySetupBuyButton(_productId, ExternalPaymentAvailableFeature::SeasonPass,
                                          std::move(rewards), nullptr, _productId)) {
                if (Engine::RichText* label = _buyButtonStoreName.Get()) {
                    const auto& storeName = ExternalPaymentHooks::Installed().inGameButtonStoreName;
                    if (const auto name = storeName ? storeName() : std::nullopt)
                        label->SetText(*name);
                    label->node()->SetActive(true);
                }
                const Engine::Ref<SeasonPassPurchaseDialog> self(this);
                button
                    ->SetOnPurchaseFulfilledCallback([self] {
                        if (SeasonPassPurchaseDialog* dialog = self.Get();
                            dialog != nullptr && !dialog->isClosed())
                            dialog->OnPurchaseFulfilled();
                    })
                    .SetItemType(_seasonPassChallengeSettings->ChallengeID())
                    .SetPromoName(PURCHASE_PROMO_NAME);
                if (Engine::Node* middle = _middleTextButton.Get())
                    middle->SetActive(true);
                _webShopShown = true;
                const std::string sku = button->GetXsollaProductId();
                // A view of the web-shop offer is reported under the shop's own product id, apart
                // from SendViewEvent's report for the store product; without such an id nothing is
                // sent.
                if (!sku.empty())
                    SeasonPassSources::Get().GameAction(
                        "viewPromo", _seasonPassChallengeSettings->ChallengeID(), sku, PURCHASE_PROMO_NAME);
                return;
            }
        }
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string(kLogTag) + "the web-shop button is not offered: " + e.what());
    }
    HideExternalPaymentSide();
}

// Leaves the store button alone on its row: the web-shop button, its store name and the text
// between the two go off, and the remaining button gets its single-button width and font size. The
// claim screen uses this too.
void SeasonPassPurchaseDialog::HideExternalPaymentSide() {
    _webShopShown = false;
    if (auto* button = _externalPaymentBuyButton.Get())
        button->node()->SetActive(false);
    if (Engine::RichText* label = _buyButtonStoreName.Get())
        label->node()->SetActive(false);
    if (Engine::Node* middle = _middleTextButton.Get())
        middle->SetActive(false);
    if (Engine::LayoutElement* element = _buybuttonLayoutElement.Get())
        element->SetMinWidth(float(_buyButtonSingleMinWidth));
    // The upper font size never drops below the lower one: with the registered 60 and a minimum of
    // 72, both end at 72.
    if (Engine::RichText* text = _buyButtonText.Get())
        text->SetAutoSizing(text->autoSizing(), text->fontSizeMin(),
                            std::max(text->fontSizeMin(), float(_buyButtonSingleMaxFontSize)));
}

// The product id may not have arrived when the screen is first shown; the event then carries
// "noProduct" in its place.
void SeasonPassPurchaseDialog::SendViewEvent() {
    SeasonPassSources::Get().GameAction("viewPromo", _seasonPassChallengeSettings->ChallengeID(),
                                        _productId.empty() ? std::string("noProduct") : _productId,
                                        PURCHASE_PROMO_NAME);
}

// --- the complete screen ---------------------------------------------------------------------------

void SeasonPassPurchaseDialog::BuildCompleteScreen() {
    // Set before anything else, because a product fetch or store wait still running checks it and
    // then leaves the button alone.
    _completeShown = true;
    if (Engine::Node* complete = _rewardsUnlockScreen.Get())
        complete->SetActive(true);
    // A picture that the purchase screen already loaded is reused. Otherwise it is requested,
    // unless a request is still running, which will then deliver to this screen.
    if (_exclusiveRewardSprite)
        ShowExclusiveSprite(_rewardsClaimedExclusiveRewardImage.Get());
    else
        LoadExclusiveImage(_rewardsClaimedExclusiveRewardImage.Get());
    if (Engine::Button* buy = _buyButton.Get()) {
        // The same button now serves as the claim button. A purchase left it disabled, so it has
        // to be enabled again.
        buy->SetInteractable(true);
        if (Engine::RichText* price = _buyButtonPriceText.Get())
            price->node()->SetActive(false);
        if (Engine::RichText* claim = _buyButtonDecentText.Get()) {
            claim->node()->SetActive(true);
            if (auto text =
                    SeasonPassHudUtility::Text(SeasonPassHudTexts::seasonPassPurchaseScreenClaimButton))
                claim->SetText(*text);
        }
        if (auto* face = buy->node()->GetComponent<Engine::Image>())
            if (auto sprite = _rewardsClaimedButtonSprite.asset())
                face->SetSprite(std::move(sprite));
        const Engine::Ref<SeasonPassPurchaseDialog> self(this);
        // The purchase handler must go before the closing one is added, or a claim click would
        // also run OnBuyButtonPressed.
        _buyClicks.clear();
        _buyClicks.push_back(buy->onClick.Subscribe([self] {
            if (SeasonPassPurchaseDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                dialog->Close();
        }));
    }
    HideExternalPaymentSide();
}

// --- pictures --------------------------------------------------------------------------------------

void SeasonPassPurchaseDialog::LoadExclusiveImage(Engine::Image* widget) {
    // Allows one request at a time. LoadPicture clears the flag when the answer comes, so a failed
    // picture can be asked for again.
    if (widget == nullptr || _pictureRequested)
        return;
    const auto& screen =
        _seasonPassChallengeSettings ? _seasonPassChallengeSettings->PurchaseScreenData() : nullptr;
    const std::string url = screen ? screen->ExclusiveRewardImageUrl().value_or("") : std::string();
    // An address that is empty or not a web picture keeps the blueprint's picture, and the request
    // flag stays clear.
    if (!SeasonPassHudUtility::IsWebPictureAddress(url))
        return;
    _pictureRequested = true;
    LoadPicture(url, _lifetime.Token()).Forget();
}

Engine::Async<> SeasonPassPurchaseDialog::LoadPicture(std::string url, Engine::CancellationToken token) {
    std::shared_ptr<const Engine::Sprite> sprite = co_await SeasonPassHudUtility::RequestPicture(url);
    // Checked before the first use of a member, since the dialog may have been destroyed during
    // the download.
    if (token.IsCancellationRequested())
        co_return;
    _pictureRequested = false;
    if (!sprite) {
        Debug::LogError(std::string(kLogTag) + "ImageFailedToLoad");
        co_return;
    }
    _exclusiveRewardSprite = std::move(sprite);
    // The target is chosen on arrival, not at the request: a purchase completed during the
    // download puts the picture on the claim screen.
    const Engine::Node* complete = _rewardsUnlockScreen.Get();
    ShowExclusiveSprite(complete != nullptr && complete->activeSelf()
                            ? _rewardsClaimedExclusiveRewardImage.Get()
                            : _purchaseScreenExclusiveRewardImage.Get());
}

void SeasonPassPurchaseDialog::ShowExclusiveSprite(Engine::Image* widget) {
    if (widget == nullptr || !_exclusiveRewardSprite)
        return;
    widget->SetSprite(_exclusiveRewardSprite);
    widget->preserveAspect = true;
    widget->color = Engine::Color{1, 1, 1, 1};
    widget->node()->SetActive(true);
}

// --- the reward fan --------------------------------------------------------------------------------

Engine::Vector2 SeasonPassPurchaseDialog::FanPosition(int32_t index, int32_t count, float radius) const {
    // A lone item sits straight along negative y at the plain radius, the same place as the middle
    // item of an odd count.
    if (count <= 1)
        return {0, -radius};
    int32_t slot = 0;
    // Slots count outward from the middle. Five items get -2, -1, 0, 1, 2; four get -2, -1, 1, 2,
    // skipping 0 because an even count has no middle item.
    if (count % 2 == 1) {
        slot = index - (count - 1) / 2;
    } else {
        slot = index - count / 2;
        if (index >= count / 2)
            slot += 1;
    }
    if (slot == 0)
        return {0, -radius};
    // The step spreads the outermost items to the full angle; the two innermost of an even count sit
    // at their own angle.
    const int32_t outer = count % 2 == 1 ? (count - 1) / 2 : count / 2;
    const int32_t side = slot > 0 ? 1 : -1;
    // With the registered angles of 30 and 90, four items stand at -90, -30, 30 and 90 degrees,
    // and five at -90, -45, 0, 45 and 90. Two items are both innermost and stand at -30 and 30.
    const double degrees = count % 2 == 0 && std::abs(slot) == 1
                               ? double(_angleBetweenOddFirstCards) * side
                               : double(_angleAroundExclusiveRewards) / double(outer) * slot;
    const double phi = degrees * kPi / 180;
    // Items farther out also sit farther away, 35% of the radius per slot. Slot -1 of four items
    // at radius 100 is 135 away at -30 degrees, which gives about (-67.5, -116.9).
    const double distance = (1 + 0.35 * std::abs(slot)) * radius;
    return {float(std::sin(phi) * distance), float(-std::cos(phi) * distance)};
}

// Turns the Paid track into a fan with one item per kind: the rewards are resolved to crate items,
// filtered by the blueprint's flags, summed by key and placed around the exclusive picture.
void SeasonPassPurchaseDialog::SetupRewards() {
    _rewardsToDisplay.clear();
    Features::SeasonPassRewarder rewarder;
    Features::SeasonPassController* controller = SeasonPassUiHooks::Get().Controller();
    for (const MilestoneRewardPtr& reward :
         _seasonPassChallengeSettings->TrackRewards(RewardSettingType::Paid)) {
        if (!reward)
            continue;
        // The controller resolves the reward when there is one; the local rewarder stands in so
        // that the fan also works without it.
        const Features::SeasonPassRewarder::Generated generated =
            controller != nullptr ? controller->GetCrateItem(*reward) : rewarder.GenerateCrateReward(*reward);
        if (!generated.item)
            continue;
        const std::optional<RewardKind> kind = KindOf(*generated.item);
        if (!kind || (_rewardsToDisplayFlags & int32_t(kind->flag)) == 0)
            continue;
        // A quantity that is not finite counts as 0, so it cannot spoil the sum of its kind,
        // though the kind itself still appears.
        const double quantity = std::isfinite(generated.quantity) ? generated.quantity : 0;
        bool summed = false;
        // A linear search over a list keeps the kinds in order of first appearance, which is their
        // order across the fan. Cash 100, Character 5, Cash 50 gives IdleCurrency 150 and then
        // Character 5.
        for (auto& [key, total] : _rewardsToDisplay)
            if (key == kind->key) {
                total += quantity;
                summed = true;
            }
        if (!summed)
            _rewardsToDisplay.emplace_back(kind->key, quantity);
    }
    const int32_t count = int32_t(_rewardsToDisplay.size());
    if (count == 0)
        return;
    Engine::RectTransform* container = _rewardsContainer.Get();
    const std::shared_ptr<Engine::Blueprint> blueprint = _rewardItemBlueprint.asset();
    if (container == nullptr || blueprint == nullptr) {
        Debug::LogError(std::string(kLogTag) + "no reward item to show the rewards");
        return;
    }
    // Without a picture or its RectTransform the radius stays 0 and FanPosition puts the items at
    // the origin.
    float radius = 0;
    if (Engine::Image* picture = _purchaseScreenExclusiveRewardImage.Get())
        if (auto* rect = picture->node()->GetComponent<Engine::RectTransform>()) {
            const Engine::Rect area = rect->rect();
            // The distance from the rect's origin to its far corner, scaled. A 600 by 800 picture
            // centred on its origin reaches 300 and 400, so the corner is 500 away, and the
            // registered 0.65 gives a radius of 325.
            radius = float(std::hypot(area.xMax(), area.yMax())) * _percentageOfRewardsImageHeight;
        }
    _rewardPositionLength = radius;
    for (int32_t i = 0; i < count; ++i) {
        const auto& [key, quantity] = _rewardsToDisplay[size_t(i)];
        Engine::Node* node = Engine::Documents::Instantiate(*blueprint, container->node());
        auto* item = node != nullptr ? node->GetComponent<SeasonPassPurchaseRewardItem>() : nullptr;
        // A blueprint without the item component yields nothing to fill, so its node is destroyed.
        // The count stays as it was, and the other items keep their places in the fan.
        if (item == nullptr) {
            Debug::LogError("SeasonPassPurchaseRewardItem rewardItem is null");
            if (node != nullptr)
                Engine::Node::Destroy(node);
            continue;
        }
        item->SetupReward(key, quantity);
        // Worked out from the first usable item, because the aspect ratio comes from it, and then
        // shared by the later ones. A size of zero in both directions means not yet computed.
        if (_rewardsSize.x == 0 && _rewardsSize.y == 0) {
            const float height = _rewardsDisplayArea.Get() != nullptr
                                     ? _rewardsDisplayArea.Get()->rect().height * _sizePercentage
                                     : 0;
            const float width = height * item->AspectRation();
            _rewardsSize = {width, height};
            const Engine::Rect bounds = container->rect();
            // The limits are drawn in by half an item so that an item placed by its centre stays
            // inside. Bounds from -500 to 500 and a width of 300 let x run from -350 to 350.
            _rewardsMaxArea = {bounds.xMax() - width / 2, bounds.yMax() - height / 2};
            _rewardsMinArea = {bounds.x + width / 2, bounds.y + height / 2};
        }
        Engine::Vector2 position = FanPosition(i, count, radius);
        // The lower limit is applied last, so it wins when the container is narrower than an item
        // and the limits cross; std::clamp would be undefined in that case.
        position.x = std::max(std::min(position.x, _rewardsMaxArea.x), _rewardsMinArea.x);
        position.y = std::max(std::min(position.y, _rewardsMaxArea.y), _rewardsMinArea.y);
        item->SetRewardPosition(position);
        item->SetRewardSize(_rewardsSize);
    }
}

// --- closing ---------------------------------------------------------------------------------------

void SeasonPassPurchaseDialog::HandleCloseButtonPress() {
    Close();
}

// Drops the click handlers and stops the store wait. Closing and destruction both call it, and the
// exchanged flag makes the second call do nothing.
void SeasonPassPurchaseDialog::CleanUp() {
    if (std::exchange(_isClosing, true))
        return;
    _buyClicks.clear();
    _closeClicks.clear();
    if (_storeWait)
        _storeWait->Cancel();
    _storeWaitRunning = false;
}

void SeasonPassPurchaseDialog::OnClosed() {
    CleanUp();
    DialogBase::OnClosed();
}

void SeasonPassPurchaseDialog::OnDestroy() {
    CleanUp();
    // CleanUp stops only the store wait, so this cancels what else runs on the lifetime token: the
    // product fetch and the picture download, which would otherwise go on to use the destroyed
    // dialog.
    _lifetime.Cancel();
    DialogBase::OnDestroy();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
