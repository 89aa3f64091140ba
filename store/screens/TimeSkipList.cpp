/*
 * Builds a card for each configured time skip and switches the section between those cards and the
 * locked placeholders. TimeSkipList::Setup creates and fills the cards, then RefreshTimeSkipList
 * chooses which group is visible; a card on its own handles only its labels, its mark and the tap
 * that opens the dialog. Player state is read afresh from StoreSectionServices at each refresh, so
 * a change in balance or businesses shows only after the matching refresh call. Setup appends to
 * _cards, so Clear comes before a repeated Setup.
 */
#include "store/screens/TimeSkipList.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "store/screens/SmallCardDialog.h"
#include "store/screens/StoreSectionServices.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

void TimeSkipDisplay::Awake() {
    // The handler captures this, so the subscription is kept as a member of the same card.
    _pressed = DialogParts::OnClick(_cardButton, [this] { OnCardPressed(); });
}

void TimeSkipDisplay::Setup(std::shared_ptr<TimeSkipCardData> cardData) {
    _cardData = std::move(cardData);
    // With null data the labels keep what they had, Refresh does nothing and a tap plays its sound
    // without opening a dialog.
    if (_cardData == nullptr)
        return;
    std::string name = _cardData->displayName().GetLocalized();
    // toupper accepts only unsigned char values or EOF, so each byte is taken as unsigned char; a
    // negative char would be undefined behaviour.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    DialogParts::SetLabel(_nameText, name);
    if (Engine::RichText* text = _nameText.Get())
        text->color = _nameTextColor;
    if (Engine::Image* icon = _iconImage.Get())
        icon->SetSprite(_cardData->displaySprite());
    DialogParts::SetLabel(_priceText, Engine::Format("{0}", _cardData->purchasePrice()));
    Refresh();
}

void TimeSkipDisplay::Refresh() {
    Engine::Image* mark = _notificationIconImage.Get();
    if (mark == nullptr || _cardData == nullptr)
        return;
    const Wallet* wallet = StoreSectionServices::Current().wallet;
    const UserDataCurrency currency = _cardData->purchaseCurrency();
    const bool payable = SmallCardDialog::PriceRefusal(currency, _cardData->purchasePrice()).empty();
    // An empty refusal counts as payable. With a price of 50, a balance of 50 lights the mark and
    // 49 does not. The null check on wallet comes first, so the balance is read only when there is
    // one.
    mark->node()->SetActive(wallet != nullptr && payable &&
                            _cardData->purchasePrice() <= wallet->GetCurrencyQuantity(currency));
}

void TimeSkipDisplay::OnCardPressed() {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    ScreenManager* screens = StoreSectionServices::Current().screens;
    // The dialog callback may run after this card is gone, so it holds the data by shared pointer
    // and not this.
    const std::shared_ptr<TimeSkipCardData> skip = _cardData;
    if (screens == nullptr || skip == nullptr)
        return;
    screens->ShowDialogAsync(
        SmallCardDialog::kTimeSkipDialogKey, true, false,
        [skip](Engine::Component* dialog) {
            if (auto* small = dynamic_cast<SmallCardDialog*>(dialog))
                small->Setup(skip);
        },
        0);
}

void TimeSkipList::Setup() {
    const StoreSectionServices services = StoreSectionServices::Current();
    const StoreConfigurationData* store =
        services.data != nullptr ? services.data->storeConfigurationData.get() : nullptr;
    const std::shared_ptr<Engine::Blueprint> blueprint = _smallCardBlueprint.asset();
    if (store == nullptr || blueprint == nullptr) {
        Debug::LogError(
            "[TimeSkipList] no store configuration or card blueprint: the time-skip list is empty");
        // The placeholders still need their state set when no card can be made.
        RefreshTimeSkipList();
        return;
    }
    for (const auto& skip : store->timeSkipList()) {
        if (skip == nullptr)
            continue;
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, _timeSkipCardContainer.Get(), &error);
        auto* display = made != nullptr ? made->GetComponent<TimeSkipDisplay>() : nullptr;
        if (display == nullptr) {
            Debug::LogError("[TimeSkipList] the time-skip card blueprint builds no time-skip card " + error);
            if (made != nullptr)
                Engine::Node::Destroy(made);
            // Each entry uses the same blueprint, so one that yields no card would fail again for
            // the rest; cards already made stay.
            break;
        }
        display->Setup(skip);
        _cards.emplace_back(display);
    }
    RefreshTimeSkipList();
}

bool TimeSkipList::IsPlaceholder(const Engine::Node* node) const {
    return node == _timeSkipLockedDisplay.Get() || node == _timeSkipLocked1Display.Get() ||
           node == _timeSkipLocked2Display.Get() || node == _timeSkipLocked3Display.Get();
}

void TimeSkipList::Clear() {
    if (Engine::Node* container = _timeSkipCardContainer.Get()) {
        // Detaching alters the container's child list, so the loop runs over a copy.
        const std::vector<Engine::Node*> children = container->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (!IsPlaceholder(*child)) {
                (*child)->SetParent(nullptr);
                Engine::Node::Destroy(*child);
            }
    }
    _cards.clear();
}

void TimeSkipList::RefreshTimeSkipList() {
    const StoreSectionServices services = StoreSectionServices::Current();
    // Without the count hook the player counts as having no automated business: 0 shows the
    // placeholders, 1 or more the cards.
    const bool automated = services.automatedBusinessCount && services.automatedBusinessCount() > 0;
    for (const Engine::NodeReference* placeholder : {&_timeSkipLockedDisplay, &_timeSkipLocked1Display,
                                                     &_timeSkipLocked2Display, &_timeSkipLocked3Display})
        if (Engine::Node* node = placeholder->Get())
            node->SetActive(!automated);
    for (const auto& card : _cards)
        if (TimeSkipDisplay* display = card.Get())
            display->node()->SetActive(automated);
}

// Updates the marks only; which group is visible is left to RefreshTimeSkipList.
void TimeSkipList::RefreshNotifications() {
    for (const auto& card : _cards)
        if (TimeSkipDisplay* display = card.Get())
            display->Refresh();
}

void TimeSkipDisplay::RegisterType() {
    // The static is initialised on the first call alone, so later calls register nothing again.
    static const bool once = [] {
        using Engine::Fields;
        using D = TimeSkipDisplay;
        // The colour default repeats the header's member initialiser, so a change to one belongs
        // in both.
        Fields::Register<D, Engine::SerializableComponent>(
            "TimeSkipDisplay",
            {Fields::Field("_nameText", &D::_nameText),
             Fields::Field("_nameTextColor", &D::_nameTextColor, Engine::Color{0, 0, 0, 1}),
             Fields::Field("_iconImage", &D::_iconImage), Fields::Field("_priceText", &D::_priceText),
             Fields::Field("_notificationIconImage", &D::_notificationIconImage),
             Fields::Field("_cardButton", &D::_cardButton)});
        return true;
    }();
    (void)once;
}

void TimeSkipList::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = TimeSkipList;
        Fields::Register<D, Engine::SerializableComponent>(
            "TimeSkipList", {Fields::Field("_smallCardBlueprint", &D::_smallCardBlueprint),
                             Fields::Field("_timeSkipCardContainer", &D::_timeSkipCardContainer),
                             Fields::Field("_timeSkipLockedDisplay", &D::_timeSkipLockedDisplay),
                             Fields::Field("_timeSkipLocked1Display", &D::_timeSkipLocked1Display),
                             Fields::Field("_timeSkipLocked2Display", &D::_timeSkipLocked2Display),
                             Fields::Field("_timeSkipLocked3Display", &D::_timeSkipLocked3Display)});
        return true;
    }();
    (void)once;
}
