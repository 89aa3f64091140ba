/*
 * Fills a dialog about a finished purchase and, when it closes, either sends the bought currency
 * flying or runs the opener's callback itself. The Setup overloads chain: the one for a fallback
 * purchase casts it to a card, the next builds the message from the card's currency, and the last
 * stores the state and fills the labels and picture. HandleCloseButtonPress reads that state, so a
 * Setup must come before the close for anything to fly. The callback is moved out of its member
 * before use, into the explosion or into RunFulfilled.
 */
#include "rewards/offers/PurchaseSuccessfulDialog.h"

#include <cmath>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/LocalizableString.h"
#include "core/text/StringExtensions.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "rewards/RewardTexts.h"
#include "rewards/ports/LootExplosion.h"
#include "ui/DialogParts.h"

namespace {

using Moorfield::Core::Debug;

// The currencies that fly to the HUD, as their loot types.
bool PurchaseLootType(UserDataCurrency currency, LootExplosion::LootType& type) {
    switch (currency) {
        case UserDataCurrency::ZoltCoins:
            type = LootExplosion::LootType::zoltcoins;
            return true;
        case UserDataCurrency::Cash:
            type = LootExplosion::LootType::cash;
            return true;
        case UserDataCurrency::Liquor:
            type = LootExplosion::LootType::liquor;
            return true;
        default:
            return false;
    }
}

// The centre of the dialog's rectangle in world space (its position without one).
Engine::Vector3 PurchaseDialogCentre(Engine::Node* node) {
    if (const auto* rect = node->GetComponent<Engine::RectTransform>()) {
        // Corners 0 and 2 are taken as the ends of a diagonal, so their average is the centre: (0,
        // 0) and (4, 2) give (2, 1).
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                (corners[0].z + corners[2].z) / 2};
    }
    const Engine::Transform* transform = Engine::GetTransform(node);
    return transform != nullptr ? transform->position() : Engine::Vector3{};
}

}  // namespace

PurchaseSuccessfulDialog::Hooks& PurchaseSuccessfulDialog::hooks() {
    return Engine::Wired<Hooks>("rewards");
}

void PurchaseSuccessfulDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleCloseButtonPress(); });
}

void PurchaseSuccessfulDialog::Setup(Card cardData, const std::string& message,
                                     std::function<void()> onPurchaseFulfilled, bool showExplosion,
                                     bool playVo) {
    _cardData = std::move(cardData);
    _onPurchaseFulfilled = std::move(onPurchaseFulfilled);
    _showExplosion = showExplosion;
    _playVo = playVo;
    if (const UILocalizationSettings* texts = ScreenServices::Current().texts) {
        DialogParts::SetLabel(_titleText, texts->Get(RewardTexts::purchaseSuccessful).GetLocalized());
        DialogParts::SetLabel(_okButtonText, texts->Get(RewardTexts::decent).GetLocalized());
    }
    DialogParts::SetLabel(_messageText, message);
    // A missing card or a card without a sprite hides the picture's node; a later Setup with a
    // sprite shows it again.
    if (Engine::Image* image = _rewardImage.Get()) {
        image->SetSprite(_cardData ? _cardData->displaySprite() : nullptr);
        image->node()->SetActive(image->sprite() != nullptr);
    }
}

void PurchaseSuccessfulDialog::Setup(Card cardData, std::function<void()> onPurchaseFulfilled,
                                     bool showExplosion) {
    std::string message;
    const ScreenServices services = ScreenServices::Current();
    if (services.texts != nullptr) {
        std::string currencyName;
        // Without the configuration or a card the name stays empty, and the message is formatted
        // with that empty name.
        if (services.core != nullptr && cardData != nullptr)
            currencyName =
                Moorfield::Core::StringExtensions::ToTitleCase(services.core->GetCurrencyNameFromCurrency(
                    cardData->rewardCurrency(), services.Content(), nullptr, services.texts));
        // A text that fails to format is logged and leaves the message empty; the setup still
        // completes and keeps the callback.
        try {
            message =
                services.texts->Get(RewardTexts::purchaseSuccessfulMessage).FormatLocalized(currencyName);
        } catch (const std::exception& error) {
            Debug::LogException(error);
        }
    }
    Setup(std::move(cardData), message, std::move(onPurchaseFulfilled), showExplosion, true);
}

void PurchaseSuccessfulDialog::Setup(const std::shared_ptr<const IFallbackPurchasable>& purchasable,
                                     std::function<void()> onPurchaseFulfilled, bool showExplosion) {
    // The cast gives null for a null purchase as well as for one of another kind; both go on
    // without a card, so the callback is not lost.
    Card card = std::dynamic_pointer_cast<const IStoreCurrencyCardData>(purchasable);
    if (card == nullptr)
        Debug::LogError(
            "[PurchaseSuccessfulDialog] the fallback purchase is no currency card; no card is shown");
    Setup(std::move(card), std::move(onPurchaseFulfilled), showExplosion);
}

void PurchaseSuccessfulDialog::HandleCloseButtonPress() {
    if (isClosed())
        return;
    LootExplosion::LootType type{};
    LootExplosion* explosion = hooks().explosion;
    const double quantity = _cardData ? _cardData->rewardQuantity() : 0;
    // The card is tested before its currency is read, and the type is filled in only if this comes
    // out true.
    const bool flies =
        _showExplosion && _cardData != nullptr && PurchaseLootType(_cardData->rewardCurrency(), type);
    if (flies && explosion != nullptr && std::isfinite(quantity) && quantity > 0) {
        // Held: the burst may outlive this dialog, and the callback runs once.
        std::function<void()> fulfilled = std::move(_onPurchaseFulfilled);
        // A moved-from std::function is in an unspecified state, so the member is emptied
        // explicitly; RunFulfilled then finds nothing to call.
        _onPurchaseFulfilled = nullptr;
        explosion->Explode(type, quantity, PurchaseDialogCentre(node()), "Products", -1,
                           std::move(fulfilled));
    } else {
        // A missing explosion gets here in silence; what is logged is a flying currency whose
        // amount is zero, negative, infinite or NaN.
        if (flies && !(std::isfinite(quantity) && quantity > 0))
            Debug::LogError("[PurchaseSuccessfulDialog] the reward quantity " + std::to_string(quantity) +
                            " does not fly; the purchase completes at once");
        RunFulfilled();
    }
    // Closing comes last because the flight's starting point is read from the dialog's node above.
    Close();
}

void PurchaseSuccessfulDialog::RunFulfilled() {
    // Taken out before the call, so a callback that closes the dialog again does not run twice,
    // and one that sets up a new callback does not have it wiped.
    std::function<void()> fulfilled = std::move(_onPurchaseFulfilled);
    _onPurchaseFulfilled = nullptr;
    if (fulfilled)
        fulfilled();
}

void PurchaseSuccessfulDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = PurchaseSuccessfulDialog;
        // Its base must be known before it is.
        Engine::RegisterDocumentTypes();
        Fields::Register<D, Engine::SerializableComponent>(
            "PurchaseSuccessfulDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_messageText", &D::_messageText),
             Fields::Field("_okButtonText", &D::_okButtonText),
             Fields::Field("_rewardImage", &D::_rewardImage), Fields::Field("_okButton", &D::_okButton)});
        return true;
    }();
    (void)once;
}
