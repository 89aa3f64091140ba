/*
 * Presents a trade and carries the player's answer through to its completion. Initialize builds
 * the head, the texts and one card view per side, stores the trade and the actions, and then
 * listens to balances and cards so that the accept button follows what the player can afford.
 * Accepting opens the second dialog and hands it the trade; declining or waiting runs the stored
 * action and closes. The second dialog completes its trade when it closes, not when it opens.
 * Closing the first dialog releases its views, subscriptions and trade.
 */
#include "map/TradingDialog.h"

#include <utility>

#include "characters/ports/ICardDisplay.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/CurrencyData.h"
#include "economy/records/TradeData.h"
#include "economy/trades/TradeService.h"
#include "engine/Node.h"
#include "map/MapTexts.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

namespace {

std::shared_ptr<Engine::Blueprint> BlueprintOf(const AssetReferenceBlueprint& reference) {
    // A reference caches what it loads; the dialog's data stays as set.
    return const_cast<AssetReferenceBlueprint&>(reference).asset();
}

}  // namespace

void TradingDialog::Initialize(std::shared_ptr<TradeData> trade, std::function<void()> onAccept,
                               std::function<void()> onDecline, std::function<void()> onWait) {
    const DataManager* data = DataManager::instance();
    // Content without the clip plays nothing.
    PlayConfiguredSound(&AudioConfigurationData::lunchBag, 1.0f);

    ShowCharacterHead(trade != nullptr ? trade->tradeCharacter() : nullptr);

    // Without localization data the strings keep what they held before, and the labels below are
    // still written from them.
    if (const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr) {
        _gotItLabel = texts->Get(MapTexts::tradeDialogGotItText).GetLocalized();
        _needItLabel = texts->Get(MapTexts::tradeDialogNeedItText).GetLocalized();
        _yesButtonText = texts->Get(MapTexts::tradeDialogYesButtonText).GetLocalized();
        _noButtonText = texts->Get(MapTexts::tradeDialogNoButtonText).GetLocalized();
        _waitButtonText = texts->Get(MapTexts::tradeDialogWaitButtonText).GetLocalized();
    }
    DialogParts::SetLabel(_gotItText, _gotItLabel);
    DialogParts::SetLabel(_needItText, _needItLabel);
    DialogParts::SetLabel(_yesText, _yesButtonText);
    DialogParts::SetLabel(_noText, _noButtonText);
    DialogParts::SetLabel(_waitText, _waitButtonText);

    if (trade != nullptr) {
        // Adds the view for one side of the trade. An asset takes precedence over a currency, and
        // a side with neither adds nothing. For example, a trade that takes 500 of a currency and
        // gives 10 of an asset of type Character first wraps the currency in a CurrencyData and
        // shows 500 with the currency blueprint, then looks up the Character entry and shows 10
        // with that one.
        auto addSide = [this](const std::shared_ptr<IProgressData>& asset, UserDataCurrency currency,
                              double quantity) {
            if (asset != nullptr) {
                // The first blueprint of the asset's kind; an asset without one shows nothing.
                const UpgradeableType type = asset->GetAssociatedUpgradeableType();
                for (const UpgradeableBlueprint& entry : _upgradeableTradeItemBlueprints) {
                    if (entry.upgradeableType != type)
                        continue;
                    if (const std::shared_ptr<Engine::Blueprint> blueprint = BlueprintOf(entry.blueprint))
                        AddTradeItem(*blueprint, asset, quantity);
                    // The search ends at the first entry of the right type even if its blueprint
                    // did not load; a later entry of the same type is not tried.
                    break;
                }
            } else if (currency != UserDataCurrency::None) {
                if (const std::shared_ptr<Engine::Blueprint> blueprint =
                        BlueprintOf(_currencyTradeItemBlueprint))
                    AddTradeItem(*blueprint, std::make_shared<CurrencyData>(currency), quantity);
            }
        };
        // The side the player pays is added first, so when both views can be made, the first card
        // view is the cost and the second is the gain.
        addSide(trade->takesAsset(), trade->takesCurrency(), trade->takesQuantity());
        addSide(trade->givesAsset(), trade->givesCurrency(), trade->givesQuantity());
    }

    // The trade is moved into the member only after its last use above; moved any earlier, the
    // sides would be built from a null pointer.
    _currentTradeData = std::move(trade);
    _yesCallback = std::move(onAccept);
    _noCallback = std::move(onDecline);
    _cancelCallback = std::move(onWait);

    // Cleared first so that a second Initialize does not leave two sets of listeners behind.
    _balanceSubscriptions.clear();
    if (Wallet* wallet = Wallet::instance()) {
        // The amounts passed by the event are ignored, since affordability is worked out afresh
        // from the whole trade on each change.
        auto refresh = [this](double, double) { UpdateButtonStates(); };
        _balanceSubscriptions.push_back(wallet->onCashChanged().Subscribe(refresh));
        _balanceSubscriptions.push_back(wallet->onZoltCoinsChanged().Subscribe(refresh));
        _balanceSubscriptions.push_back(wallet->onLiquorsChanged().Subscribe(refresh));
    }
    if (PlayerCards* cards = PlayerCards::instance())
        _balanceSubscriptions.push_back(cards->onCardsChanged().Subscribe([this] { UpdateButtonStates(); }));
    // This has to follow the storing of the trade, because the button state is read from the
    // member.
    UpdateButtonStates();
}

void TradingDialog::ShowCharacterHead(const std::shared_ptr<AbstractCharacterData>& character) {
    Engine::Image* head = _characterHead.Get();
    if (head == nullptr)
        return;
    // Costumes have no display blueprints of their own: the head is the
    // picture of the character's default costume, as its cards show it, else
    // the character's own picture.
    std::shared_ptr<Engine::Sprite> picture;
    if (character != nullptr) {
        if (const std::shared_ptr<CostumeData> costume = character->defaultCostume())
            picture = costume->GetDisplayIcon();
        if (picture == nullptr)
            picture = character->GetDisplayIcon();
    }
    // Decided before the picture is moved away on the next line, which would leave the pointer
    // null and the head transparent.
    head->color = Engine::Color{1, 1, 1, picture != nullptr ? 1.0f : 0.0f};
    head->SetSprite(std::move(picture));
    head->preserveAspect = true;
}

void TradingDialog::AddTradeItem(const Engine::Blueprint& blueprint, std::shared_ptr<IProgressData> data,
                                 double quantity) {
    // Views go under the dialog's own node when the blueprint names no container.
    Engine::Node* container = _tradeItemContainer.Get() != nullptr ? _tradeItemContainer.Get() : node();
    Engine::Node* view = Engine::Documents::Instantiate(blueprint, container);
    if (view == nullptr)
        return;
    auto* display = view->GetComponent<ICardDisplay>();
    if (display == nullptr)
        return;
    display->Setup(std::move(data));
    // Showing a quantity is optional for a card view, so one without this interface just shows its
    // data.
    if (auto* rewardable = view->GetComponent<IRewardableCardDisplay>())
        rewardable->SetQuantity(quantity);
    // These are plain pointers to components owned by the instantiated nodes; OnClosed calls
    // Cleanup on them, so the views must live until then.
    _cardViews.push_back(display);
}

// The result is kept in a field as well as on the button, because the click handler in Awake
// checks the field. With no trade or no trade port it is false, so an empty dialog cannot be
// accepted.
void TradingDialog::UpdateButtonStates() {
    const PlayerTrades* trades = PlayerTrades::instance();
    _yesButtonInteractable =
        _currentTradeData != nullptr && trades != nullptr && trades->CanAffordTrade(*_currentTradeData);
    if (Engine::Button* yes = _yesButton.Get())
        yes->SetInteractable(_yesButtonInteractable);
}

void TradingDialog::Awake() {
    _clicks.clear();
    // A press of a button that cannot be pressed does nothing, even if it reaches here.
    _clicks.push_back(DialogParts::OnClick(_yesButton, [this] {
        if (_yesButtonInteractable)
            OnYesButton();
    }));
    _clicks.push_back(DialogParts::OnClick(_noButton, [this] { OnNoButton(); }));
    _clicks.push_back(DialogParts::OnClick(_waitButton, [this] { OnWaitButton(); }));
}

void TradingDialog::OnYesButton() {
    // The action is copied to a local before the call. If it closes the dialog, OnClosed clears
    // the member, and without the copy the function would be destroyed while still running.
    if (auto accept = _yesCallback)
        accept();
    ScreenManager* screens = ScreenManager::instance();
    // Tested after the action, which may have closed the dialog and so cleared the trade.
    if (screens == nullptr || _currentTradeData == nullptr)
        return;
    screens->ShowDialogAsync(
        TRADE_COMPLETE_DIALOG_NAME, true, false,
        [self = Engine::Ref<TradingDialog>(this), trade = _currentTradeData](Engine::Component* component) {
            if (auto* dialog = dynamic_cast<TradeCompleteDialog*>(component)) {
                // The trade is set before the card is shown, so the dialog knows what to complete
                // however soon it is closed.
                dialog->SetTrade(trade);
                if (const std::shared_ptr<IProgressData> given = trade->givesAsset())
                    dialog->Initialize(given, trade->givesQuantity());
                else
                    dialog->Initialize(std::make_shared<CurrencyData>(trade->givesCurrency()),
                                       trade->givesQuantity());
            }
            // Closing waits until here so that the offer stays on screen while the next dialog is
            // being prepared.
            if (TradingDialog* trading = self.Get())
                trading->Close();
        });
}

void TradingDialog::OnNoButton() {
    // Copied for the same reason as in OnYesButton: the action may clear the member it is stored
    // in.
    if (auto decline = _noCallback)
        decline();
    Close();
}

void TradingDialog::OnWaitButton() {
    if (auto wait = _cancelCallback)
        wait();
    Close();
}

void TradingDialog::OnClosed() {
    DialogBase::OnClosed();
    if (Engine::Image* head = _characterHead.Get())
        head->SetSprite(nullptr);
    // From here on a balance change no longer reaches a dialog whose trade is about to be cleared.
    _balanceSubscriptions.clear();
    // Each view is cleaned up while its pointer is still listed; the list is emptied afterwards so
    // that no pointer outlives its view here.
    for (ICardDisplay* view : _cardViews)
        view->Cleanup();
    _cardViews.clear();
    _currentTradeData = nullptr;
    _yesCallback = nullptr;
    _noCallback = nullptr;
}

void TradeCompleteDialog::Initialize(std::shared_ptr<IProgressData> item, double quantity) {
    // The item is copied into the member first, because the call to the base class below moves it
    // away.
    _data = item;
    _quantity = quantity;
    CardRewardDialog::Initialize(std::move(item), quantity);
}

void TradeCompleteDialog::OnClosed() {
    // The trade is completed before the member is cleared and before the base class closes, as the
    // service needs the pointer that is reset just below.
    if (TradeService* service = TradeService::instance())
        service->CompleteTrade(_trade);
    else
        LOG_ERROR_ONCE("[TradeService] no trade service: an accepted trade is not completed");
    _trade = nullptr;
    _data = nullptr;
    CardRewardDialog::OnClosed();
}

void TradingDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        // The asset reference types and the blueprint record are registered ahead of the dialog,
        // whose fields are made of them.
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Fields::Register<UpgradeableBlueprint>(
            "TradingDialog.UpgradeableBlueprint",
            {Fields::Field("upgradeableType", &UpgradeableBlueprint::upgradeableType,
                           UpgradeableType::Character),
             Fields::Field("blueprint", &UpgradeableBlueprint::blueprint)});
        Fields::Register<TradingDialog, Engine::SerializableComponent>(
            "TradingDialog",
            {Fields::Field("_characterHead", &TradingDialog::_characterHead),
             Fields::Field("_tradeItemContainer", &TradingDialog::_tradeItemContainer),
             Fields::Field("_upgradeableTradeItemBlueprints",
                           &TradingDialog::_upgradeableTradeItemBlueprints),
             Fields::Field("_currencyTradeItemBlueprint", &TradingDialog::_currencyTradeItemBlueprint),
             Fields::Field("_crateTradeItemBlueprint", &TradingDialog::_crateTradeItemBlueprint),
             Fields::Field("_title", &TradingDialog::_title),
             Fields::Field("_gotItText", &TradingDialog::_gotItText),
             Fields::Field("_needItText", &TradingDialog::_needItText),
             Fields::Field("_yesText", &TradingDialog::_yesText),
             Fields::Field("_noText", &TradingDialog::_noText),
             Fields::Field("_waitText", &TradingDialog::_waitText),
             Fields::Field("_yesButton", &TradingDialog::_yesButton),
             Fields::Field("_noButton", &TradingDialog::_noButton),
             Fields::Field("_waitButton", &TradingDialog::_waitButton)});
        return true;
    }();
    (void)once;
}

void TradeCompleteDialog::RegisterType() {
    static const bool once = [] {
        // The base dialog is registered first because the next call names it as the parent; the
        // empty list means this type adds no fields of its own.
        Features::Screens::CharacterScreen::CardRewardDialog::RegisterType();
        Engine::Fields::Register<TradeCompleteDialog, Features::Screens::CharacterScreen::CardRewardDialog>(
            "TradeCompleteDialog", {});
        return true;
    }();
    (void)once;
}
