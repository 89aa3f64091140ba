/*
 * Fills the renovation dialogs from a Business and the current ScreenServices, and turns a press
 * into a callback, a purchase or a refusal. Each Setup stores the business and callback, then
 * writes the comparison through the base class. The buying dialog goes on to ComputeOffer, which
 * sets the offer fields, and FillOffer, which draws them. Its press handler runs ComputeOffer
 * again before any currency moves, so those fields must still match what was drawn. A completed
 * press in either dialog ends in FinishWithCallback, and closing drops the business and the
 * callback.
 */
#include "characters/screens/RenovationDialogs.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/TimeSpan.h"
#include "engine/Transform.h"
#include "player/records/UserData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

namespace {

constexpr const char* kLog = "[Renovation] ";
// Goes with the coins taken and with the cards and liquor granted, so the three bookings of one
// purchase share a source.
constexpr const char* kRenovateSource = "Renovate Business";

// A reference that resolves to no node is skipped, so callers need no check of their own.
void SetShown(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// Asks for the services afresh on each call, so two calls may see different balances.
double Held(UserDataCurrency currency) {
    return ScreenServices::Current().Held(currency);
}

UserDataContent CurrentContent() {
    return ScreenServices::Current().Content();
}

// May be null; callers check before they use it.
const CoreConfigurationData* Core() {
    return ScreenServices::Current().core;
}

// Falls back to an empty label when no UI texts are available.
std::string UiText(UiTextKey text) {
    const UILocalizationSettings* texts = ScreenServices::Current().texts;
    return texts != nullptr ? texts->Get(text).GetLocalized() : std::string();
}

int32_t OwnedCards(const Business& business) {
    return ScreenServices::Current().OwnedCards(business.abstractBusinessData().get());
}

// Stays at the largest int instead of overflowing, which would be undefined for a signed value.
// There the next level equals the current one.
int32_t NextLevel(int32_t level) {
    return level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
}

// "{0:0}": rounded to a whole number.
std::string WholeText(double amount) {
    // std::round takes halves away from zero, so 2.5 gives "3"; "%.0f" alone would usually round
    // that tie to the even "2". snprintf keeps the result within the buffer and terminated.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::round(amount));
    return text;
}

}  // namespace

// --- texts ---

std::string RenovationTexts::FormattedTimeFromSeconds(double seconds) {
    // NaN, infinities and negative times become a dash here, so the branches below work with
    // finite, non-negative values.
    if (!std::isfinite(seconds) || seconds < 0)
        return "-";
    if (seconds >= 60) {
        // Times from 2147483647 seconds up also read as a dash and never reach the TimeSpan
        // conversion.
        if (seconds >= double(std::numeric_limits<int32_t>::max()))
            return "-";
        return FormattingUtilities::GetFormattedTimeWithoutRedundancy(Engine::TimeSpan::FromSeconds(seconds));
    }
    return Engine::Format("{0:0.##}", seconds) + "s";
}

// A multiplier that is NaN or infinite gives "x-" and is kept away from the formatter.
std::string RenovationTexts::MultiplierText(double multiplier) {
    if (!std::isfinite(multiplier))
        return "x-";
    return "x" + FormattingUtilities::GetFormattedMultiplier(multiplier);
}

// --- the comparison ---

void RenovationDialogBase::FillComparison(Business& business) const {
    // Level, multipliers and duration are read from the business at this moment; nothing here
    // refreshes the labels if it changes later.
    const int32_t level = business.GetUpgradeLevel();
    const int32_t next = NextLevel(level);
    DialogParts::SetLabel(currentLevel, "Lvl " + std::to_string(level));
    DialogParts::SetLabel(nextLevel, "Lvl " + std::to_string(next));
    if (Engine::Image* icon = smallBusinessIcon.Get())
        icon->SetSprite(business.GetCardSprite());

    const double payNow = business.GetBusinessPayoutMultiplier(level);
    const double payNext = business.GetBusinessPayoutMultiplier(next);
    DialogParts::SetLabel(cashCurrentMultiplier, RenovationTexts::MultiplierText(payNow));

    const double timerNow = business.GetBusinessTimerReductionMultiplier(level);
    const double timerNext = business.GetBusinessTimerReductionMultiplier(next);
    // This is the duration at the current level, so it is treated as already divided by timerNow.
    const double seconds = business.GetTimerDuration();
    DialogParts::SetLabel(timeCurrentMultiplier, RenovationTexts::FormattedTimeFromSeconds(seconds));
    // Only ever shown here: the blueprint hides them, and a dialog is filled once.
    if (timerNow != timerNext && timerNext > 0) {
        // The test for a positive timerNext protects the division below. With a zero or negative
        // one the right side is left as it was.
        SetShown(timeRightSide, true);
        // Multiplying by timerNow undoes the current reduction and dividing by timerNext applies
        // the next: with 30 seconds now and multipliers 2 and 4, the base is 60 and the label
        // shows 15 seconds.
        DialogParts::SetLabel(timeNextMultiplier,
                              RenovationTexts::FormattedTimeFromSeconds(timerNow * seconds / timerNext));
    }
    // An exact comparison: when both levels pay the same, the right side is not touched and only
    // the current multiplier is seen.
    if (payNow != payNext) {
        SetShown(cashRightSide, true);
        DialogParts::SetLabel(cashNextMultiplier, RenovationTexts::MultiplierText(payNext));
    }
}

// --- the shared frame ---

bool RenovationDialogBase::IsReadyToDuplicate() const {
    // A normalizedTime of 1 means the current state has played through once; at 0.4, for example,
    // the dialog is not ready yet.
    const Engine::Animator* animator = node()->GetComponent<Engine::Animator>();
    return animator == nullptr || animator->GetCurrentAnimatorStateInfo().normalizedTime >= 1;
}

// A back press during the opening animation is dropped, not queued. The no buttons call
// HandleCloseButtonPress directly and so do not wait.
void RenovationDialogBase::HandleBackButtonPressed() {
    if (IsReadyToDuplicate())
        HandleCloseButtonPress();
}

// Empties the stored callback even if it is the one now running, which is why FinishWithCallback
// calls a copy.
void RenovationDialogBase::OnClosed() {
    _onUpgradePurchased = nullptr;
    _business = nullptr;
    DialogBase::OnClosed();
}

void RenovationDialogBase::FinishWithCallback() {
    // Copies: the callback may close this dialog, which lets go of both.
    const RenovationCallback callback = _onUpgradePurchased;
    // This second owner keeps the business alive through the callback even if the dialog releases
    // its own.
    const std::shared_ptr<Business> business = _business;
    // The callback may destroy this object, so afterwards the dialog is reached only through this
    // reference and not through "this".
    const Engine::Ref<RenovationDialogBase> self(this);
    if (callback && business)
        callback(business);
    // Also reached when the callback or the business is null: the dialog then simply closes.
    if (RenovationDialogBase* alive = self.Get(); alive != nullptr && !alive->isClosed())
        alive->Close();
}

// --- UpgradeBusinessDialog ---

void UpgradeBusinessDialog::Awake() {
    // A missing button is reported, but setting up goes on so that the other one still gets its
    // handler.
    if (!upgradeButton)
        Debug::LogError(std::string(kLog) + "the upgrade dialog's layout has no upgradeButton");
    // The handlers capture "this", so their subscriptions are kept as members of the same dialog.
    _upgradeClick = DialogParts::OnClick(upgradeButton, [this] { HandleUpgradePressed(); });
    _noClick = DialogParts::OnClick(noButton, [this] { HandleCloseButtonPress(); });
}

// Must run before a press can do more than close the dialog. With a null business it logs and
// leaves the labels as the layout has them; the dialog stays open.
void UpgradeBusinessDialog::Setup(std::shared_ptr<Business> business, RenovationCallback onUpgradePurchased) {
    _business = std::move(business);
    _onUpgradePurchased = std::move(onUpgradePurchased);
    if (!_business) {
        Debug::LogError(std::string(kLog) + "the upgrade dialog has no business to show");
        return;
    }
    FillComparison(*_business);
    if (Engine::Image* icon = cashIcon.Get())
        if (const CoreConfigurationData* core = Core())
            icon->SetSprite(
                core->GetAltCurrencySpriteFromCurrency(UserDataCurrency::Cash, CurrentContent(), nullptr));
    DialogParts::SetLabel(yesButtonText, UiText(UiTexts::doIt));
    DialogParts::SetLabel(noButtonText, UiText(UiTexts::fuckOff));
}

// Reads no balance and takes no payment; both are left to the callback. The closed check keeps a
// late second press from playing the sound or running the callback again.
void UpgradeBusinessDialog::HandleUpgradePressed() {
    if (isClosed())
        return;
    PlayConfiguredSound(&AudioConfigurationData::purchase, 1);
    FinishWithCallback();
}

// The initialiser of the local static runs on the first call only, so repeated calls register
// nothing twice. The comparison fields inherited from the base are listed here too, so a new one
// has to be added to both dialogs.
void UpgradeBusinessDialog::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = UpgradeBusinessDialog;
        F::Register<D, Engine::SerializableComponent>(
            "UpgradeBusinessDialog",
            {F::Field("upgradeButton", &D::upgradeButton), F::Field("noButton", &D::noButton),
             F::Field("yesButtonText", &D::yesButtonText), F::Field("noButtonText", &D::noButtonText),
             F::Field("cashIcon", &D::cashIcon), F::Field("currentLevel", &D::currentLevel),
             F::Field("nextLevel", &D::nextLevel), F::Field("smallBusinessIcon", &D::smallBusinessIcon),
             F::Field("cashRightSide", &D::cashRightSide), F::Field("timeRightSide", &D::timeRightSide),
             F::Field("cashCurrentMultiplier", &D::cashCurrentMultiplier),
             F::Field("cashNextMultiplier", &D::cashNextMultiplier),
             F::Field("timeCurrentMultiplier", &D::timeCurrentMultiplier),
             F::Field("timeNextMultiplier", &D::timeNextMultiplier)});
        return true;
    }();
    (void)once;
}

// --- BuyUpgradeBusinessDialog ---

void BuyUpgradeBusinessDialog::Awake() {
    // Without these two the offer cannot be accepted or its price read; the gap is logged and the
    // remaining wiring still takes place.
    if (!purchaseButton || !priceText)
        Debug::LogError(std::string(kLog) +
                        "the purchase dialog's layout has no purchaseButton or priceText");
    _purchaseClick = DialogParts::OnClick(purchaseButton, [this] { OnPurchaseButtonPressed(); });
    _noClick = DialogParts::OnClick(noButton, [this] { HandleCloseButtonPress(); });
}

void BuyUpgradeBusinessDialog::Setup(std::shared_ptr<Business> business,
                                     RenovationCallback onUpgradePurchased) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu, 1);
    _business = std::move(business);
    _onUpgradePurchased = std::move(onUpgradePurchased);
    if (!_business) {
        Debug::LogError(std::string(kLog) + "the purchase dialog has no business to offer");
        _hasPrice = false;
        // With no price set, this blanks the price label and disables the purchase button instead
        // of leaving the layout's own state.
        FillOffer();
        return;
    }
    FillComparison(*_business);
    if (Engine::Image* image = cashImage.Get())
        if (const CoreConfigurationData* core = Core())
            image->SetSprite(
                core->GetCurrencySpriteFromCurrency(UserDataCurrency::Cash, CurrentContent(), nullptr));
    DialogParts::SetLabel(noButtonText, UiText(CharacterTexts::renovationPurchaseNoWay));
    DialogParts::SetLabel(missingText, UiText(CharacterTexts::renovationPurchaseMissing));
    // Has to come before FillOffer, which only draws the fields and computes nothing.
    ComputeOffer();
    FillOffer();
}

// Needs a non-null _business, which both callers check. The fields are cleared first, so each
// early return leaves _hasPrice false, though the missing cards and liquor may already be filled
// in.
void BuyUpgradeBusinessDialog::ComputeOffer() {
    _requiredCards = 0;
    _requiredLiquor = 0;
    _zoltcoinPrice = 0;
    _hasPrice = false;
    const std::optional<UpgradeCosts> cost = _business->GetUpgradeCostsRecord();
    if (!cost) {
        Debug::LogWarning(std::string(kLog) + "the business has no next renovation: nothing is offered");
        return;
    }
    // A cost of 10 cards with 4 held leaves 6; with 12 held the result is -2, which becomes 0
    // below.
    const int64_t missingCards = int64_t(cost->cards()) - int64_t(OwnedCards(*_business));
    // A count read from a save may sit anywhere in its range: the difference
    // is taken wide and held to what an int can say.
    _requiredCards = missingCards < 1 ? 0
                     : missingCards > int64_t(std::numeric_limits<int32_t>::max())
                         ? std::numeric_limits<int32_t>::max()
                         : int32_t(missingCards);
    const double liquor = Held(UserDataCurrency::Liquor);
    const double missingLiquor = cost->liquor() - liquor;
    // Holding enough liquor gives 0, and so does a difference that is NaN or infinite.
    _requiredLiquor = std::isfinite(missingLiquor) && missingLiquor > 0 ? missingLiquor : 0;

    const CoreConfigurationData* core = Core();
    if (core == nullptr) {
        Debug::LogError(std::string(kLog) + "no core configuration: the renovation has no price");
        return;
    }
    double price = 0;
    // Either lookup may throw; the exception ends here as an offer without a price and does not
    // reach the click handler.
    try {
        price = core->GetMissingBusinessCardZoltcoinCost(_requiredCards) +
                core->GetMissingLiquorZoltcoinCost(_requiredLiquor);
    } catch (const std::exception& error) {
        Debug::LogError(std::string(kLog) + "the price cannot be read: " + error.what());
        return;
    }
    // Checked before the conversion because casting a double outside the int range is undefined.
    // Zero passes: it is a valid price.
    if (!std::isfinite(price) || price < 0 || price > double(std::numeric_limits<int32_t>::max())) {
        Debug::LogError(std::string(kLog) + "the price is not a premium amount: " + std::to_string(price));
        return;
    }
    _zoltcoinPrice = UserData::CastZoltcoinCurrencyToInt(price);
    // Set last, so it is true only when the whole offer has been worked out.
    _hasPrice = true;
}

// Runs again when a press finds a changed offer, so it hides containers as well as showing them.
void BuyUpgradeBusinessDialog::FillOffer() {
    SetShown(cardsContainer, _requiredCards > 0);
    DialogParts::SetLabel(cardsRequiredText, std::to_string(_requiredCards));
    SetShown(liquorContainer, _requiredLiquor > 0);
    // Only the label is rounded: 12.6 missing reads "13", while a purchase grants 12.6.
    DialogParts::SetLabel(liquorRequiredText, WholeText(_requiredLiquor));
    if (_requiredLiquor > 0)
        if (Engine::Image* image = liquorImage.Get())
            if (const CoreConfigurationData* core = Core())
                image->SetSprite(
                    core->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor, CurrentContent(), nullptr));
    // A long liquor amount widens the row: it moves left once, by 0.2 units.
    if (_requiredLiquor > 999 && !_movedLeft)
        if (Engine::Node* layout = requirementsLayout.Get()) {
            Engine::Transform* transform = Engine::GetTransform(layout);
            const Engine::Vector3 at = transform->position();
            transform->SetPosition({at.x - 0.2f, at.y, at.z});
            // Keeps a redrawn offer from shifting the row a second time. The row is not moved back
            // if the amount later drops to 999 or less.
            _movedLeft = true;
        }
    // Blank means no price, whereas "0" is a real offer that costs no coins.
    DialogParts::SetLabel(priceText, _hasPrice ? std::to_string(_zoltcoinPrice) : std::string());
    if (Engine::Button* button = purchaseButton.Get())
        button->SetInteractable(_hasPrice);
}

// Checks everything before it changes any balance: the stored offer, the services, a fresh
// computation, the coins and then the cash. Each refusal returns with nothing taken or granted.
void BuyUpgradeBusinessDialog::OnPurchaseButtonPressed() {
    if (isClosed())
        return;
    if (!_business || !_onUpgradePurchased || !_hasPrice) {
        Debug::LogWarning(std::string(kLog) + "nothing to buy: the purchase dialog closes");
        Close();
        return;
    }
    const ScreenServices services = ScreenServices::Current();
    Wallet* wallet = services.wallet;
    PlayerCards* cards = services.cards;
    // Held as a shared pointer so that the data passed by reference to AddCards outlives the call.
    const std::shared_ptr<AbstractBusinessData> data = _business->abstractBusinessData();
    if (wallet == nullptr || cards == nullptr || !data) {
        Debug::LogError(std::string(kLog) + "no player service or business data: nothing is bought");
        return;
    }

    // Balances may have moved while the offer was open: grant only what is
    // missing now, at the price shown, or show the new offer.
    const int32_t offeredCards = _requiredCards;
    const double offeredLiquor = _requiredLiquor;
    const int32_t offeredPrice = _zoltcoinPrice;
    // Overwrites the offer fields, so the offered values had to be copied first.
    ComputeOffer();
    // If 3 cards were missing at opening and one has arrived since, 2 differs from 3 and the
    // player must press again. Liquor is compared exactly, so even a tiny change counts.
    if (!_hasPrice || _requiredCards != offeredCards || _requiredLiquor != offeredLiquor ||
        _zoltcoinPrice != offeredPrice) {
        Debug::LogWarning(std::string(kLog) +
                          "what the renovation needs changed since the offer: the new offer is "
                          "shown and nothing is bought");
        FillOffer();
        return;
    }

    const double balance = Held(UserDataCurrency::ZoltCoins);
    // A balance equal to the price is enough. One that is NaN or infinite is refused like a short
    // one.
    if (!(std::isfinite(balance) && balance >= double(_zoltcoinPrice))) {
        if (ScreenManager* screens = services.screens)
            screens->ShowDialogAsync("ZoltcoinUpsellDialog", true, false, nullptr, -1);
        Close();
        return;
    }

    // This dialog buys no cash, and the renovation takes the cost's cash
    // without reading the balance: cash short here buys nothing.
    const std::optional<UpgradeCosts> cost = _business->GetUpgradeCostsRecord();
    // Written as a negated comparison so that a NaN balance counts as short too.
    if (cost && cost->cash() > 0 && !(Held(UserDataCurrency::Cash) >= cost->cash())) {
        Debug::LogWarning(std::string(kLog) + "the cash for the renovation is short: nothing is bought");
        if (ScreenManager* screens = services.screens)
            screens->ShowDialogAsync(
                NotEnoughCurrencyDialog::kLookupKey, false, false,
                [](Engine::Component* dialog) {
                    // The manager hands back a general component, so Setup runs only if it really
                    // is the expected dialog.
                    if (auto* notEnough = dynamic_cast<NotEnoughCurrencyDialog*>(dialog))
                        notEnough->Setup(UserDataCurrency::Cash);
                },
                newDialogLayer());
        // Returns without closing, so the offer stays open behind the cash dialog, unlike the coin
        // shortage above.
        return;
    }

    PlayConfiguredSound(&AudioConfigurationData::purchase, 1);
    // Read before the callback runs, since the renovation is expected to raise the level.
    const int32_t nextLevel = NextLevel(_business->GetUpgradeLevel());
    const std::string itemName = _business->dataName();
    // Read once so that the cards and the liquor go to the same content.
    const UserDataContent content = CurrentContent();
    // A free offer skips the wallet call, so no zero charge is booked.
    if (_zoltcoinPrice > 0)
        wallet->RemoveCurrency(UserDataCurrency::ZoltCoins, double(_zoltcoinPrice),
                               {.source = kRenovateSource,
                                .itemType = "business",
                                .itemName = itemName,
                                .itemCountPerPurchase = nextLevel});
    // Grants only the shortfall: with 4 of 10 cards held, 6 are added and the renovation then
    // finds all 10.
    if (_requiredCards > 0)
        cards->AddCards(*data, _requiredCards, true, kRenovateSource, "", "business", itemName, nextLevel,
                        content);
    if (_requiredLiquor > 0)
        wallet->AddCurrency(UserDataCurrency::Liquor, _requiredLiquor,
                            {.source = kRenovateSource,
                             .itemType = "business",
                             .itemName = itemName,
                             .itemCountPerPurchase = nextLevel},
                            content);
    // Must follow the grants, because the renovation takes the full cost out of what the player
    // holds.
    FinishWithCallback();
}

void BuyUpgradeBusinessDialog::HandleCloseButtonPress() {
    DialogBase::HandleCloseButtonPress();
}

// Registers once, as in UpgradeBusinessDialog; each name string is paired with the member it
// fills.
void BuyUpgradeBusinessDialog::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = BuyUpgradeBusinessDialog;
        F::Register<D, Engine::SerializableComponent>(
            "BuyUpgradeBusinessDialog", {F::Field("purchaseButton", &D::purchaseButton),
                                         F::Field("noButton", &D::noButton),
                                         F::Field("priceText", &D::priceText),
                                         F::Field("noButtonText", &D::noButtonText),
                                         F::Field("missingText", &D::missingText),
                                         F::Field("cardsRequiredText", &D::cardsRequiredText),
                                         F::Field("liquorRequiredText", &D::liquorRequiredText),
                                         F::Field("cashImage", &D::cashImage),
                                         F::Field("liquorImage", &D::liquorImage),
                                         F::Field("cardsContainer", &D::cardsContainer),
                                         F::Field("liquorContainer", &D::liquorContainer),
                                         F::Field("requirementsLayout", &D::requirementsLayout),
                                         F::Field("currentLevel", &D::currentLevel),
                                         F::Field("nextLevel", &D::nextLevel),
                                         F::Field("smallBusinessIcon", &D::smallBusinessIcon),
                                         F::Field("cashRightSide", &D::cashRightSide),
                                         F::Field("timeRightSide", &D::timeRightSide),
                                         F::Field("cashCurrentMultiplier", &D::cashCurrentMultiplier),
                                         F::Field("cashNextMultiplier", &D::cashNextMultiplier),
                                         F::Field("timeCurrentMultiplier", &D::timeCurrentMultiplier),
                                         F::Field("timeNextMultiplier", &D::timeNextMultiplier)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
