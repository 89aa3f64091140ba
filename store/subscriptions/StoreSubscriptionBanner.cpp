#include "store/subscriptions/StoreSubscriptionBanner.h"

#include <stdexcept>
#include <utility>

#include "characters/CharacterTexts.h"
#include "core/Debug.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "player/records/SubscriptionSavedData.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/records/PlatformProduct.h"
#include "store/records/PurchaseArgs.h"
#include "store/subscriptions/InlineSpriteSet.h"
#include "store/subscriptions/SubscriptionTexts.h"
#include "store/subscriptions/SubscriptionUtilities.h"
#include "ui/DialogParts.h"
#include "ui/GrayScaleUI.h"

namespace Moorfield::Subscriptions::Scripts::Screens {

namespace {

using Moorfield::Core::Debug;
using Utilities::SubscriptionUtilities;

void GatherGrayScale(Engine::Node* node, std::vector<GrayScaleUI*>& into) {
    for (GrayScaleUI* found : node->GetComponents<GrayScaleUI>())
        into.push_back(found);
    for (Engine::Node* child : node->children())
        GatherGrayScale(child, into);
}

}  // namespace

StoreSubscriptionBanner::Sources& StoreSubscriptionBanner::sources() {
    return Engine::Wired<Sources>("store");
}

void StoreSubscriptionBanner::Awake() {
    CheckDataForNull();
    if (Engine::RichText* title = subscriptionTitle.Get())
        _defaultTitleColor = title->color;
    _grayScaleObjects.clear();
    GatherGrayScale(node(), _grayScaleObjects);
    _gathered = true;
}

void StoreSubscriptionBanner::OnEnable() {
    _subscriptionStoreButtonDisabledTemp = false;
}

void StoreSubscriptionBanner::CheckDataForNull() {
    const auto missing = [this](const char* field) {
        Debug::LogException(
            std::runtime_error(std::string(kLogTag) + field + " is null for asset: " + node()->name() + "."));
    };
    if (subscriptionTitle.Get() == nullptr)
        missing("subscriptionTitle");
    if (subscriptionSubtitle.Get() == nullptr)
        missing("subscriptionSubtitle");
    if (subscriptionDescription.Get() == nullptr)
        missing("subscriptionDescription");
    if (buttonText.Get() == nullptr)
        missing("buttonText");
    if (subscriptionButton.Get() == nullptr)
        missing("subscriptionButton");
    Engine::RichText* description = subscriptionDescription.Get();
    _spriteAsset =
        description != nullptr ? description->node()->GetComponent<Utilities::InlineSpriteSet>() : nullptr;
    if (description != nullptr && _spriteAsset == nullptr)
        missing("spriteAsset");
}

void StoreSubscriptionBanner::UpdateBannerAppearance(bool subscriptionUnlocked,
                                                     std::shared_ptr<RepeaterData> repeaterData,
                                                     std::shared_ptr<PlatformProduct> storeProduct) {
    _repeaterData = std::move(repeaterData);
    _isSubscriptionUnlocked = subscriptionUnlocked;
    const Sources& from = sources();
    const bool connected = from.isConnected && from.isConnected();
    const bool available = storeProduct != nullptr && storeProduct->availableToPurchase() && connected;
    bool freeTrial = false;
    if (storeProduct != nullptr) {
        const std::shared_ptr<SubscriptionSavedData> saved = from.savedData ? from.savedData() : nullptr;
        freeTrial = saved != nullptr && !saved->TryGetFirstUnlockedDate(storeProduct->storeSpecificId());
    }
    const UILocalizationSettings* texts = from.texts ? from.texts() : nullptr;
    const std::string price = storeProduct != nullptr
                                  ? storeProduct->metadata().localizedPriceString
                                  : SubscriptionUtilities::Text(texts, CharacterTexts::notApplicable);

    if (_repeaterData != nullptr) {
        const RepeaterData& data = *_repeaterData;
        const std::string shortName =
            from.repeaterTypeShortName
                ? from.repeaterTypeShortName(data)
                : RepeaterUtilities::GetRepeaterTypeShortName(data, UserDataContent::Permanent);
        DialogParts::SetLabel(subscriptionTitle, data.GetDisplayName());
        DialogParts::SetLabel(subscriptionSubtitle, SubscriptionUtilities::Text(
                                                        texts, SubscriptionTexts::subscriptionBannerSubTitle,
                                                        {Engine::FormatArg(shortName)}));
        const std::string description = SubscriptionUtilities::Text(
            texts, SubscriptionTexts::subscriptionBannerDescription,
            {Engine::FormatArg(SubscriptionUtilities::GetRewardAmount(data)),
             Engine::FormatArg(SubscriptionUtilities::GetRewardCurrencyIcon(data, _spriteAsset)),
             Engine::FormatArg(SubscriptionUtilities::GetCollectTimeInHours(data))});
        DialogParts::SetLabel(subscriptionDescription,
                              _spriteAsset != nullptr ? _spriteAsset->Draw(description) : description);
    }
    if (subscriptionUnlocked)
        DialogParts::SetLabel(buttonText, SubscriptionUtilities::Text(
                                              texts, SubscriptionTexts::subscriptionOwnedBannerBtnText));
    else
        DialogParts::SetLabel(
            buttonText,
            SubscriptionUtilities::Text(texts, SubscriptionTexts::subscriptionBannerBtnText,
                                        {Engine::FormatArg(price.empty() ? std::string("N/A") : price)}));
    for (Engine::RichText* text :
         {subscriptionTitle.Get(), subscriptionSubtitle.Get(), subscriptionDescription.Get()})
        if (text != nullptr)
            text->color = available ? _defaultTitleColor : grayColorForTitles;
    SetColors(available);
    SetButtonAction(available);
    UpdateFreeTrialBanner(freeTrial && available);
}

void StoreSubscriptionBanner::SetColors(bool available) {
    if (!_gathered) {
        Debug::LogException(std::runtime_error("objects for graying out are null."));
        return;
    }
    _shouldGrayOut = !available;
    for (GrayScaleUI* gray : _grayScaleObjects)
        if (gray != nullptr)
            gray->SetGrayScale(available ? 0.0f : 1.0f);
}

void StoreSubscriptionBanner::SetButtonAction(bool available) {
    Engine::Button* button = subscriptionButton.Get();
    if (button == nullptr)
        return;
    button->onClick.Clear();
    const Engine::Ref<StoreSubscriptionBanner> self(this);
    _buttonClick = button->onClick.Subscribe([self, available] {
        StoreSubscriptionBanner* banner = self.Get();
        if (banner == nullptr)
            return;
        if (available)
            banner->ReadyToPurchase();
        else
            banner->ConnectionError();
    });
}

void StoreSubscriptionBanner::UpdateFreeTrialBanner(bool show) {
    if (Engine::Node* ribbon = freeTrialBanner.Get())
        ribbon->SetActive(show);
}

Engine::Routine StoreSubscriptionBanner::ReleaseTapsAfterDebounce() {
    co_yield Engine::WaitForSeconds{kTapDebounceSeconds};
    _subscriptionStoreButtonDisabledTemp = false;
}

void StoreSubscriptionBanner::ReadyToPurchase() {
    if (_subscriptionStoreButtonDisabledTemp)
        return;
    _subscriptionStoreButtonDisabledTemp = true;
    if (_debounceRoutine)
        StopRoutine(_debounceRoutine);
    _debounceRoutine = StartRoutine(ReleaseTapsAfterDebounce());
    // A listener may take the banner away: what the event needs is held here.
    const std::shared_ptr<RepeaterData> repeater = _repeaterData;
    const SubscriptionDialogStructure form =
        _isSubscriptionUnlocked ? SubscriptionDialogStructure::Info : SubscriptionDialogStructure::Purchase;
    Services::Event::SubscriptionEvents::onMapSubscriptionClicked.Invoke(repeater, form);
}

void StoreSubscriptionBanner::ConnectionError() {
    const Sources& from = sources();
    if (from.showPurchaseError)
        from.showPurchaseError(
            PurchaseError(PurchaseError::Type::PurchasingUnavailable, kConnectionErrorMessage));
}

void StoreSubscriptionBanner::RegisterType() {
    using F = Engine::Fields;
    using D = StoreSubscriptionBanner;
    F::Register<D, Engine::SerializableComponent>(
        "StoreSubscriptionBanner",
        {F::Field("subscriptionTitle", &D::subscriptionTitle),
         F::Field("subscriptionSubtitle", &D::subscriptionSubtitle),
         F::Field("subscriptionDescription", &D::subscriptionDescription),
         F::Field("buttonText", &D::buttonText), F::Field("subscriptionButton", &D::subscriptionButton),
         F::Field("freeTrialBanner", &D::freeTrialBanner),
         F::Field("grayColorForTitles", &D::grayColorForTitles, Engine::Color{0.55f, 0.55f, 0.55f, 1})});
}

}  // namespace Moorfield::Subscriptions::Scripts::Screens
