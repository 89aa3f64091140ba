/*
 * Fills the renovation panel of one business and carries a tap on its button through to a purchase
 * or to a dialog about what is short. Setup binds the business and subscribes to its upgrades and
 * to the card, liquor and cash balances; these changes lead to Refresh, which redraws the panel
 * and has the button work out canRenovate. A tap acts on that stored answer: the owner's callback
 * when the cost is covered, else an offer or a "not enough" dialog. Each associated character gets
 * a row that shows either its portrait and name or a question mark.
 */
#include "map/BusinessUpgradePanelItem.h"

#include <cmath>
#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/RenovationDialogs.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/TimeSpan.h"
#include "engine/Wiring.h"
#include "map/BusinessUpgradeScreen.h"
#include "map/MapTexts.h"
#include "player/ports/ContentMode.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Features::Screens::CharacterScreen::BuyUpgradeBusinessDialog;
using Features::Screens::CharacterScreen::NotEnoughCurrencyDialog;
using Moorfield::Core::Debug;

namespace {

constexpr const char* kLog = "[BusinessUpgradeScreen] ";

// Fetched anew on each use rather than kept, so the helpers below see the services as they are
// now. The pointers in it can be null, which the users check.
ScreenServices Renovation() {
    return ScreenServices::Current();
}

UserDataContent CurrentContent() {
    return Renovation().Content();
}

double Held(UserDataCurrency currency) {
    return Renovation().Held(currency);
}

const CoreConfigurationData* Core() {
    return Renovation().core;
}

// Without the localization settings the text is empty, so a label goes blank.
std::string UiText(UiTextKey text) {
    const UILocalizationSettings* texts = Renovation().texts;
    return texts != nullptr ? texts->Get(text).GetLocalized() : std::string();
}

void SetShown(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// Formatted as a player-facing amount; "-" for a value no formatting takes.
std::string Amount(double value, bool isUserValue) {
    if (!std::isfinite(value))
        return "-";
    return FormattingUtilities::FormatDoubles(value, isUserValue, true, 2, true, false);
}

void SetFont(const Engine::ComponentReference<Engine::RichText>& label, const Engine::Color& color) {
    if (Engine::RichText* text = label.Get())
        text->color = color;
}

ScreenManager* Screens() {
    return Renovation().screens;
}

}  // namespace

// --- RenovateButton ---

void RenovateButton::Awake() {
    _click = DialogParts::OnClick(renovateButton, [this] { HandleUpgradeButtonPressed(); });
}

// A cost of zero or less is not checked at all, so an upgrade without a cash price ignores the
// cash balance. Reaching the price exactly is enough: 10 cards of 10 pass, 499 liquor for a price
// of 500 fails. The negated >= also refuses a balance that is not a number, which a plain < would
// let through.
bool RenovateButton::CanAffordRenovation(const UpgradeCosts& costs, int32_t ownedCards) {
    if (costs.cards() > 0 && ownedCards < costs.cards())
        return false;
    if (costs.liquor() > 0 && !(Held(UserDataCurrency::Liquor) >= costs.liquor()))
        return false;
    if (costs.cash() > 0 && !(Held(UserDataCurrency::Cash) >= costs.cash()))
        return false;
    return true;
}

int32_t RenovateButton::OwnedCards(const Business& business) {
    return Renovation().OwnedCards(business.abstractBusinessData().get());
}

// Only binds the business and writes the cost texts. Whether the renovation can be paid, and the
// button's colour, are settled in Refresh, which has to follow before a tap means anything.
void RenovateButton::Setup(std::shared_ptr<Business> business, BusinessCallback onUpgradePressed) {
    _business = std::move(business);
    _upgradePurchaseCallback = std::move(onUpgradePressed);
    if (!_business)
        return;
    if (const std::optional<UpgradeCosts> costs = _business->GetUpgradeCostsRecord())
        FillCostTexts(*costs);
}

// Reads _business without a check, so callers must have one bound. The owned and required counts
// are separate labels, so that Refresh can colour the first alone: 7 of 10 reads "7" and "/10".
void RenovateButton::FillCostTexts(const UpgradeCosts& costs) {
    DialogParts::SetLabel(cardsOwnedText, std::to_string(OwnedCards(*_business)));
    DialogParts::SetLabel(cardsRequiredText, "/" + std::to_string(costs.cards()));
    DialogParts::SetLabel(liquorText, Amount(costs.liquor(), true));
    if (Engine::Image* image = liquorImage.Get())
        if (const CoreConfigurationData* core = Core())
            image->SetSprite(
                core->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor, CurrentContent(), nullptr));
}

void RenovateButton::Refresh() {
    if (!_business)
        return;
    // No record means there is no further upgrade to pay for. The cost labels and pictures are
    // then hidden, and the button turns grey and stops taking taps.
    const std::optional<UpgradeCosts> costs = _business->GetUpgradeCostsRecord();
    Engine::Button* button = renovateButton.Get();
    Engine::Image* sprite = buttonImage.Get();
    const bool hasCost = costs.has_value();
    DialogParts::SetShown(liquorText, hasCost);
    DialogParts::SetShown(cardsOwnedText, hasCost);
    DialogParts::SetShown(cardsRequiredText, hasCost);
    DialogParts::SetShown(cardsImage, hasCost);
    DialogParts::SetShown(liquorImage, hasCost);
    DialogParts::SetShown(renovateText, hasCost);
    if (!hasCost) {
        if (sprite != nullptr)
            sprite->color = greyButton;
        if (button != nullptr)
            button->SetInteractable(false);
        canRenovate = false;
        return;
    }
    FillCostTexts(*costs);
    if (sprite != nullptr)
        sprite->color = greenButton;
    // The button takes taps even when the cost is not covered, because such a tap leads to the
    // offer or to a "not enough" dialog.
    if (button != nullptr)
        button->SetInteractable(true);
    const int32_t owned = OwnedCards(*_business);
    if (CanAffordRenovation(*costs, owned)) {
        canRenovate = true;
        // The labels are set back here because an earlier refresh may have painted some of them
        // red.
        for (const auto* label : {&cardsOwnedText, &cardsRequiredText, &liquorText})
            SetFont(*label, regularFont);
        return;
    }
    canRenovate = false;
    // Red marks the amount that is short: with 7 of 10 cards and enough liquor only the card count
    // turns red. Cash has no label here, so it takes no part in the colours.
    SetFont(cardsOwnedText, costs->cards() > 0 && owned < costs->cards() ? redFont : regularFont);
    SetFont(cardsRequiredText, regularFont);
    SetFont(liquorText,
            costs->liquor() > 0 && costs->liquor() > Held(UserDataCurrency::Liquor) ? redFont : regularFont);
    const CoreConfigurationData* core = Core();
    const int32_t seasonIndex = Renovation().SeasonIndex();
    // Without the configuration the limit is 0, so a season index from 0 up never greys the
    // button.
    const int32_t upsellSeason =
        core != nullptr ? core->upsellDialogSeasonActivate(CurrentContent(), std::nullopt) : 0;
    // Before the season in which offers begin, a tap on an unaffordable renovation does nothing,
    // and the grey shows that. With a limit of 2, index 1 is grey and index 2 stays green. The
    // test must agree with the one in HandleUpgradeButtonPressed.
    if (sprite != nullptr && seasonIndex < upsellSeason)
        sprite->color = greyButton;
}

// Goes through the cases in order: renovate when the last Refresh found the cost covered, do
// nothing before the offer season, name a shortage that cannot be bought off, and otherwise offer
// to buy what is missing.
void RenovateButton::HandleUpgradeButtonPressed() {
    if (!_business)
        return;
    const std::optional<UpgradeCosts> costs = _business->GetUpgradeCostsRecord();
    // Copies: the callback may take the panel, and this button, down.
    const BusinessCallback callback = _upgradePurchaseCallback;
    const std::shared_ptr<Business> business = _business;
    // Uses the answer stored by Refresh instead of checking the balances again, which is why the
    // panel refreshes on each card, liquor and cash change.
    if (callback && canRenovate) {
        callback(business);
        return;
    }
    // Covers an affordable renovation without a callback, and a business with no further upgrade;
    // neither has anything to offer.
    if (canRenovate || !costs)
        return;
    const CoreConfigurationData* core = Core();
    const int32_t seasonIndex = Renovation().SeasonIndex();
    if (core != nullptr && seasonIndex < core->upsellDialogSeasonActivate(CurrentContent(), std::nullopt))
        return;
    const IProgressData* data = business->GetDataAsset();
    const CostTables* tables = Renovation().costs;
    // With no data record or cost tables nothing counts as buyable, so a shortage ends in a "not
    // enough" dialog.
    const bool cardsBuyable =
        data != nullptr && tables != nullptr && tables->CanImpulseBuyCardsForUpgrade(*data);
    const bool liquorBuyable =
        data != nullptr && tables != nullptr && tables->CanImpulseBuySoftCurrencyForUpgrade(*data);
    const int32_t owned = OwnedCards(*business);
    const double liquor = Held(UserDataCurrency::Liquor);
    // The purchase buys cards and liquor only, and the renovation takes the
    // cash without reading the balance: cash short stops here.
    if (costs->cash() > 0 && !(Held(UserDataCurrency::Cash) >= costs->cash())) {
        ShowNeedCashDialog();
        return;
    }
    // Only the first shortage found is named, in the order cash, cards, liquor. With 3 of 10 cards
    // and too little liquor, neither buyable, the player hears about the cards. A shortage that
    // can be bought passes on to the offer below.
    if (owned < costs->cards() && !cardsBuyable) {
        ShowNeedCardsDialog();
        return;
    }
    if (liquor < costs->liquor() && !liquorBuyable) {
        ShowNeedSoftCurrencyDialog();
        return;
    }
    ScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    // The callback may run after this button is gone, so it captures the business by shared
    // pointer and nothing of the button, and looks the screen manager up again.
    screens->ShowDialogAsync(
        BuyUpgradeBusinessDialog::kLookupKey, true, false,
        [business](Engine::Component* component) {
            auto* dialog = dynamic_cast<BuyUpgradeBusinessDialog*>(component);
            if (dialog == nullptr)
                return;
            ScreenManager* manager = Renovation().screens;
            auto* screen = manager != nullptr ? dynamic_cast<BusinessUpgradeScreen*>(
                                                    manager->GetScreenFromScreenID(ScreenID::BusinessUpgrade))
                                              : nullptr;
            // The purchase is handed to the renovation screen, so without that screen the dialog
            // would have no one to report to.
            if (screen == nullptr) {
                Debug::LogError(std::string(kLog) +
                                "no renovation screen to renovate with: the offer closes");
                dialog->Close();
                return;
            }
            // Weak, because the dialog can still be open when the screen is destroyed; a purchase
            // reported after that is ignored.
            const Engine::Ref<BusinessUpgradeScreen> owner(screen);
            dialog->Setup(business, [owner](const std::shared_ptr<Business>& renovated) {
                if (BusinessUpgradeScreen* alive = owner.Get())
                    alive->HandleUpgradePurchased(renovated);
            });
        },
        0);
}

namespace {

// A given currency decides the dialog's content and data is then not read. Without a currency the
// dialog is set up from data, which is how the card shortage is shown.
void ShowNotEnough(const IProgressData* data, std::optional<UserDataCurrency> currency) {
    ScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    screens->ShowDialogAsync(
        NotEnoughCurrencyDialog::kLookupKey, false, false,
        [data, currency](Engine::Component* component) {
            auto* dialog = dynamic_cast<NotEnoughCurrencyDialog*>(component);
            if (dialog == nullptr)
                return;
            if (currency)
                dialog->Setup(*currency);
            else
                dialog->Setup(data);
        },
        2);
}

}  // namespace

void RenovateButton::ShowNeedCardsDialog() {
    ShowNotEnough(_business ? _business->GetDataAsset() : nullptr, std::nullopt);
}

void RenovateButton::ShowNeedSoftCurrencyDialog() {
    ShowNotEnough(nullptr, UserDataCurrency::Liquor);
}

void RenovateButton::ShowNeedCashDialog() {
    ShowNotEnough(nullptr, UserDataCurrency::Cash);
}

void RenovateButton::RegisterType() {
    using F = Engine::Fields;
    using D = RenovateButton;
    F::Register<D, Engine::SerializableComponent>(
        "RenovateButton",
        {F::Field("renovateButton", &D::renovateButton), F::Field("buttonImage", &D::buttonImage),
         F::Field("cardsImage", &D::cardsImage), F::Field("liquorImage", &D::liquorImage),
         F::Field("liquorText", &D::liquorText), F::Field("cardsOwnedText", &D::cardsOwnedText),
         F::Field("cardsRequiredText", &D::cardsRequiredText), F::Field("renovateText", &D::renovateText),
         F::Field("greenButton", &D::greenButton, Engine::Color{0.2f, 0.62f, 0.24f, 1}),
         F::Field("greyButton", &D::greyButton, Engine::Color{0.45f, 0.45f, 0.45f, 1}),
         F::Field("regularFont", &D::regularFont, Engine::Color{1, 1, 1, 1}),
         F::Field("redFont", &D::redFont, Engine::Color{1, 0.3f, 0.25f, 1})});
}

// --- AssociatedCharacterItem ---

void AssociatedCharacterItem::Setup(std::shared_ptr<CharacterData> characterData) {
    _characterData = std::move(characterData);
    if (!_characterData)
        return;
    if (Engine::Image* image = icon.Get())
        image->SetSprite(_characterData->GetDisplayIcon());
    DialogParts::SetLabel(nameText, _characterData->GetDisplayName());
    // Sets the first visible state at once, so a row made while the screen is already open does
    // not wait for the next entry.
    OnScreenEnter();
}

// Reads the unlocked state afresh on each entry, so a character gained since the last visit
// changes from the question mark to its portrait and name. A row without a character shows the
// question mark.
void AssociatedCharacterItem::OnScreenEnter() {
    const bool owned = _characterData && _characterData->IsUnlocked();
    DialogParts::SetShown(icon, owned);
    DialogParts::SetShown(nameText, owned);
    SetShown(questionMark, !owned);
}

void AssociatedCharacterItem::OnDestroy() {
    _characterData = nullptr;
}

void AssociatedCharacterItem::RegisterType() {
    using F = Engine::Fields;
    using D = AssociatedCharacterItem;
    F::Register<D, Engine::SerializableComponent>(
        "AssociatedCharacterItem", {F::Field("icon", &D::icon), F::Field("nameText", &D::nameText),
                                    F::Field("questionMark", &D::questionMark)});
}

// --- BusinessUpgradePanelItem ---

void BusinessUpgradePanelItem::Awake() {
    _statsClick = DialogParts::OnClick(viewAllStatsButton, [this] { HandleAllStatsPressed(); });
}

// Can be called again for another business: the old subscriptions go first, so changes of the
// earlier one no longer reach the panel. With a null business it stops after clearing its state
// and leaves the pictures and texts as they were.
void BusinessUpgradePanelItem::Setup(std::shared_ptr<Business> business, BusinessCallback onUpgradePressed) {
    Unsubscribe();
    _business = std::move(business);
    _upgradePurchaseCallback = std::move(onUpgradePressed);
    _characters.clear();
    if (!_business)
        return;
    if (RenovateButton* button = renovateButtons.Get())
        button->Setup(_business, _upgradePurchaseCallback);
    if (Engine::Image* icon = smallBusinessIcon.Get())
        icon->SetSprite(_business->GetCardSprite());
    if (RenovateButton* button = renovateButtons.Get())
        if (Engine::Image* cards = button->cardsImage.Get())
            cards->SetSprite(_business->GetCardSprite());
    if (Engine::Image* picture = businessIcon.Get())
        picture->SetSprite(_business->GetCardSprite());
    // Content of a time-limited event is titled with the display name, other content with the
    // description.
    DialogParts::SetLabel(titleText, CurrentContent() == UserDataContent::TimeLimitedEvent
                                         ? _business->GetDisplayName()
                                         : _business->GetDescription());

    // The subscriptions hold the panel weakly: a change raised while the
    // panel goes never reaches it.
    const Engine::Ref<BusinessUpgradePanelItem> self(this);
    const auto refresh = [self] {
        if (BusinessUpgradePanelItem* alive = self.Get())
            alive->Refresh();
    };
    // A renovation also changes the level and the stats the panel writes.
    _subscriptions.push_back(_business->onUpgraded.Subscribe([self](IUpgradeable&) {
        if (BusinessUpgradePanelItem* alive = self.Get()) {
            alive->UpdateText();
            alive->Refresh();
        }
    }));
    const ScreenServices services = Renovation();
    // A service that is missing is skipped; the panel then does not react to that balance by
    // itself and catches up at the next refresh.
    if (PlayerCards* cards = services.cards)
        _subscriptions.push_back(cards->onCardsChanged().Subscribe(refresh));
    if (Wallet* wallet = services.wallet) {
        // The two amounts the event passes are ignored, since Refresh reads the balances itself.
        _subscriptions.push_back(
            wallet->onLiquorsChanged().Subscribe([refresh](double, double) { refresh(); }));
        _subscriptions.push_back(wallet->onCashChanged().Subscribe([refresh](double, double) { refresh(); }));
    }

    Engine::Node* container = cardContainer.Get();
    const Engine::Node* row = cardItemBlueprint.Get();
    const DataManager* data = services.data;
    // The characters are looked up by the business's data record. Rows are made only when there is
    // such a list, a container and a blueprint; otherwise the rest of the panel works without
    // them.
    const auto* associated = data != nullptr && _business->abstractBusinessData()
                                 ? data->GetAssociatedCharacters(_business->abstractBusinessData().get())
                                 : nullptr;
    if (container != nullptr && row != nullptr && associated != nullptr)
        for (const std::shared_ptr<CharacterData>& character : *associated) {
            Engine::Node* made = Engine::Documents::Clone(*row, container);
            if (made == nullptr)
                continue;
            // Shows the copy whether or not the blueprint node itself is active.
            made->SetActive(true);
            if (auto* item = made->GetComponent<AssociatedCharacterItem>()) {
                item->Setup(character);
                _characters.emplace_back(item);
            }
        }
    // The texts are written even on a hidden panel, while Refresh returns early there.
    // OnScreenEnter repeats both calls for that reason.
    UpdateText();
    Refresh();
}

void BusinessUpgradePanelItem::OnScreenEnter() {
    for (const Engine::Ref<AssociatedCharacterItem>& item : _characters)
        if (AssociatedCharacterItem* alive = item.Get())
            alive->OnScreenEnter();
    UpdateText();
    Refresh();
}

// From 60 seconds on the friendly time format is used, below that two decimals: 4.5 gives "4.50s".
// A negative or non-finite length gives "-".
std::string BusinessUpgradePanelItem::DurationText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        return "-";
    if (seconds >= 60)
        return FormattingUtilities::GetFormattedFriendlyTime(Engine::TimeSpan::FromSeconds(seconds));
    return Engine::Format("{0:0.00}", seconds) + "s";
}

void BusinessUpgradePanelItem::UpdateText() {
    if (!_business)
        return;
    // A business not bought yet has no figures to show, so the level is blank and the three values
    // read as not applicable.
    if (!_business->purchased()) {
        DialogParts::SetLabel(businessUpgradeLevel, "");
        const std::string notApplicable = UiText(CharacterTexts::notApplicable);
        DialogParts::SetLabel(payoutPerSecText, notApplicable);
        DialogParts::SetLabel(durationText, notApplicable);
        DialogParts::SetLabel(payoutText, notApplicable);
        return;
    }
    DialogParts::SetLabel(businessUpgradeLevel, "Lvl " + std::to_string(_business->cardUpgradeLevel()));
    const double payout = _business->GetCurrentPayout();
    const double duration = _business->GetTimerDuration();
    // Income per second makes sense only when the business collects by itself; otherwise it
    // depends on the player's taps. A payout of 100 over 4 seconds gives 25. A duration of zero
    // divides by 1 instead, so the result stays finite.
    if (_business->isBuilt() && _business->hasAutoCollect())
        DialogParts::SetLabel(payoutPerSecText, Amount(payout / (duration > 0 ? duration : 1), false));
    else
        DialogParts::SetLabel(payoutPerSecText, UiText(CharacterTexts::notApplicable));
    DialogParts::SetLabel(durationText, DurationText(duration));
    DialogParts::SetLabel(payoutText, Amount(payout, false));
}

void BusinessUpgradePanelItem::Refresh() {
    // A hidden panel skips the work however often the balances change; OnScreenEnter brings it up
    // to date when it is shown.
    if (!_business || node() == nullptr || !node()->activeInHierarchy())
        return;
    const bool purchased = _business->purchased();
    // The stats list shows only where something opens it.
    DialogParts::SetShown(viewAllStatsButton, purchased && bool(statsListing()) && !_statsHiddenByStory);
    RenovateButton* button = renovateButtons.Get();
    // Runs before the panel's own parts and leaves canRenovate ready for the next tap.
    if (button != nullptr)
        button->Refresh();
    const std::optional<UpgradeCosts> costs = _business->GetUpgradeCostsRecord();
    if (costs) {
        // Asks the same rule as the button but does not read the button's stored answer, so the
        // badge is right even on a panel without a button. The badge also needs the business to be
        // built.
        const bool affordable =
            RenovateButton::CanAffordRenovation(*costs, RenovateButton::OwnedCards(*_business));
        SetShown(notification, affordable && _business->isBuilt());
        DialogParts::SetShown(allUpgradesCompleteText, false);
    } else {
        SetShown(notification, false);
        DialogParts::SetShown(allUpgradesCompleteText, true);
    }
    // The renovate button and the unavailable one take turns: only a purchased business shows the
    // first.
    if (button != nullptr)
        button->node()->SetActive(purchased);
    SetShown(unavailableButton, !purchased);
    if (!purchased)
        DialogParts::SetLabel(unavailableText, UiText(MapTexts::availableSoon));
    // A building not bought yet shows as a black silhouette.
    const float shade = purchased ? 1.0f : 0.0f;
    if (Engine::Image* picture = businessIcon.Get())
        picture->color = Engine::Color{shade, shade, shade, 1};
}

void BusinessUpgradePanelItem::HandleAllStatsPressed() {
    // A copy: the listing may take the panel down.
    const StatsListing open = statsListing();
    const std::shared_ptr<Business> business = _business;
    if (open && business)
        open(business);
}

BusinessUpgradePanelItem::StatsListing& BusinessUpgradePanelItem::statsListing() {
    return Engine::Wired<StatsListing, struct StatsListingTable>("map");
}

void BusinessUpgradePanelItem::HideAllStatsButton() {
    // The flag has to be kept, because the next Refresh would otherwise show the button again.
    _statsHiddenByStory = true;
    DialogParts::SetShown(viewAllStatsButton, false);
}

void BusinessUpgradePanelItem::Unsubscribe() {
    _subscriptions.clear();
}

void BusinessUpgradePanelItem::OnDestroy() {
    // The subscriptions go first, so no change can start a refresh while the rest is being
    // cleared.
    Unsubscribe();
    _upgradePurchaseCallback = nullptr;
    _business = nullptr;
    _characters.clear();
}

void BusinessUpgradePanelItem::RegisterType() {
    using F = Engine::Fields;
    using D = BusinessUpgradePanelItem;
    F::Register<D, Engine::SerializableComponent>(
        "BusinessUpgradePanelItem",
        {F::Field("businessIcon", &D::businessIcon), F::Field("smallBusinessIcon", &D::smallBusinessIcon),
         F::Field("titleText", &D::titleText), F::Field("businessUpgradeLevel", &D::businessUpgradeLevel),
         F::Field("allUpgradesCompleteText", &D::allUpgradesCompleteText),
         F::Field("payoutPerSecText", &D::payoutPerSecText), F::Field("payoutText", &D::payoutText),
         F::Field("durationText", &D::durationText), F::Field("viewAllStatsButton", &D::viewAllStatsButton),
         F::Field("notification", &D::notification), F::Field("cardContainer", &D::cardContainer),
         F::Field("cardItemBlueprint", &D::cardItemBlueprint),
         F::Field("renovateButtons", &D::renovateButtons),
         F::Field("unavailableButton", &D::unavailableButton),
         F::Field("unavailableText", &D::unavailableText)});
}
