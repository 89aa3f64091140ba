/*
 * Shows one costume on top of the character card's frame, with the player's own item for it when
 * there is one. Setup() runs the base set-up first, then finds that item, decides whether it is
 * the default costume, follows its upgrades and settles the progress section and the affordable
 * badge. The locked state is held by the cover node itself, and both presses and the widget
 * controller read it from there. Cleanup() or another Setup() ends the upgrade subscription. The
 * two subclasses at the end change only how the card reacts or what it hides.
 */
#include "characters/cards/CostumeCardDisplay.h"

#include <utility>

#include "characters/Costume.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardText.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/EventSkin.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"

using Moorfield::Core::Debug;

void CostumeCardDisplay::Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
                               UserDataContent contentMode) {
    // The previous costume's subscription, item and default flag go first, so a reused card
    // carries none of them into the base set-up.
    _costumeUpgraded = {};
    _unlockedCostume.reset();
    _isDefaultCostume = false;
    CharacterCardDisplay::Setup(data, displayMode, contentMode);
    // Read after the base Setup(), since _costumeOverride and _abstractCharacterData are inherited
    // members. Without a player's item for the costume, _unlockedCostume stays null.
    if (_costumeOverride)
        _unlockedCostume = PlayerItemFor(UpgradeableType::Costume, *_costumeOverride);
    bool progressShown = true;
    if (_unlockedCostume) {
        const auto defaultCostume =
            _abstractCharacterData ? _abstractCharacterData->defaultCostume() : nullptr;
        // The same object is required, not equal contents, and a character without a default
        // costume matches nothing. The test runs only for a costume the player has, so one not yet
        // owned keeps its progress section.
        _isDefaultCostume = defaultCostume != nullptr && defaultCostume == _costumeOverride;
        // The handler captures this; keeping the subscription in a member lets Cleanup() and the
        // next Setup() end it.
        if (auto* upgraded = _unlockedCostume->upgradedEvent())
            _costumeUpgraded = upgraded->Subscribe([this](IUpgradeable&) { UpdateCardState(); });
        progressShown = !_isDefaultCostume;
    }
    if (Engine::Node* section = _upgradeProgressSection.Get())
        section->SetActive(progressShown);
    else
        Debug::LogWarning("Costume " + GetNameText() + " has no upgrade progress section ");
    if (!_isDefaultCostume)
        UpdateCardCountWidget();
    // Comes last because it prices the upgrade from _unlockedCostume, which is set above.
    UpdateAffordableNotificationState();
}

// Prefers the player's item and otherwise builds a Costume from the data alone, so a costume not
// owned still has a source to draw from. Unlike this source, _unlockedCostume stays null in that
// case.
std::shared_ptr<IUpgradeable> CostumeCardDisplay::GetCardSource() {
    if (!_costumeOverride)
        return nullptr;
    if (auto own = PlayerItemFor(UpgradeableType::Costume, *_costumeOverride))
        return own;
    return std::make_shared<Costume>(_costumeOverride);
}

void CostumeCardDisplay::Cleanup() {
    _costumeUpgraded = {};
    _unlockedCostume.reset();
    CharacterCardDisplay::Cleanup();
}

// The type passed in is ignored: the controller is set up for a costume whatever the caller names.
void CostumeCardDisplay::SetupCardWidgetController(UpgradeableType) {
    CardWidgetController* controller = cardWidgetController.Get();
    // A card whose blueprint carries no widget controller draws no widgets.
    if (controller == nullptr && node() != nullptr) {
        controller = node()->GetComponent<CardWidgetController>();
        // Keeps the controller found on the node, so the next call skips the search.
        cardWidgetController = Engine::ComponentReference<CardWidgetController>(controller);
    }
    // The lock is read at this moment. A LockCard() or UnlockCard() that comes later does not
    // update the controller by itself.
    if (controller != nullptr && _costumeOverride)
        controller->Setup(_contentMode, UpgradeableType::Costume, _costumeOverride,
                          PlayerItemFor(UpgradeableType::Costume, *_costumeOverride), isLocked());
}

// Null without a data manager or core configuration. The event skin is optional: with none, a null
// theme is passed on.
std::shared_ptr<Engine::Sprite> CostumeCardDisplay::GetBackingImage(UserDataContent contentMode) {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    const EventSkin* skin = data != nullptr ? data->eventSkin.get() : nullptr;
    return core != nullptr
               ? core->GetCardBackingForRarity(UpgradeableType::Costume, ShownRarity(), contentMode,
                                               skin != nullptr ? skin->themeSettings() : nullptr)
               : nullptr;
}

ItemRarity CostumeCardDisplay::ShownRarity() const {
    return _costumeOverride ? _costumeOverride->GetRarity() : ItemRarity::None;
}

int32_t CostumeCardDisplay::GetNumberOfOwnedCards() {
    return _cardSource ? _cardSource->GetNumberOfOwnedCards() : 0;
}

std::string CostumeCardDisplay::GetNameText() const {
    if (_costumeOverride)
        return CardText::Upper(_costumeOverride->GetDisplayName());
    return CharacterCardDisplay::GetNameText();
}

// A hidden badge is switched off at once, before the other checks. Past that point an early return
// leaves the badge as it stands: for cards that do not switch it, for a costume the player lacks,
// and for a cost that is null or not an UpgradeCosts.
void CostumeCardDisplay::UpdateAffordableNotificationState() {
    if (!_showAffordableBadge) {
        SetAffordableNotificationState(false);
        return;
    }
    if (!SwitchesAffordableBadge() || !_unlockedCostume)
        return;
    const auto cost = _unlockedCostume->GetUpgradeCosts();
    if (dynamic_cast<const UpgradeCosts*>(cost.get()) == nullptr)
        return;
    SetAffordableNotificationState(CoversCost(cost.get(), _unlockedCostume->GetNumberOfOwnedCards(), true));
}

// The base press may destroy this card or set it up again. The costume and the listener are
// therefore copied first, and the listener is called only if the card still exists and is not
// marked for destruction. It receives the costume that was pressed, even if the card now shows
// another.
void CostumeCardDisplay::HandleCardPressed() {
    if (isLocked())
        return;
    const std::shared_ptr<CostumeData> costume = _costumeOverride;
    const CostumePressed pressed = onCostumePressed;
    const Engine::Ref<CostumeCardDisplay> self(this);
    CharacterCardDisplay::HandleCardPressed();
    if (CostumeCardDisplay* card = self.Get(); card != nullptr && !card->IsDestroyRequested() && pressed)
        pressed(*card, costume);
}

void CostumeCardDisplay::LockCard() {
    if (Engine::Node* cover = _lockedCover.Get())
        cover->SetActive(true);
    SetNewNotificationState(false);
    SetAffordableNotificationState(false);
    if (Engine::Node* cover = _equippedCover.Get())
        cover->SetActive(false);
}

// Takes off the locked cover only. The badges and the equipped cover that LockCard() switched off
// stay off until something sets them again.
void CostumeCardDisplay::UnlockCard() {
    if (Engine::Node* cover = _lockedCover.Get())
        cover->SetActive(false);
}

// The cover's active flag is the only record of the lock, so a card whose blueprint has no locked
// cover never counts as locked and keeps taking presses.
bool CostumeCardDisplay::isLocked() const {
    const Engine::Node* cover = _lockedCover.Get();
    return cover != nullptr && cover->activeSelf();
}

void CostumeCardDisplay::SetShowAffordableBadge(bool show) {
    _showAffordableBadge = show;
    UpdateAffordableNotificationState();
}

void CostumeCardDisplay::SetShowEquippedBadge(bool show) {
    if (_showEquippedBadge == show)
        return;
    _showEquippedBadge = show;
    if (Engine::Node* cover = _equippedCover.Get())
        cover->SetActive(show);
}

void CostumeCardDisplay::RegisterType() {
    static const bool once = [] {
        // The base type is registered before the type that names it as its parent. Each level
        // guards itself, so the subclasses below can repeat the call.
        CharacterCardDisplay::RegisterType();
        using F = Engine::Fields;
        using D = CostumeCardDisplay;
        F::Register<D, CharacterCardDisplay>(
            "CostumeCardDisplay",
            {F::Field("_equippedCover", &D::_equippedCover), F::Field("_lockedCover", &D::_lockedCover),
             F::Field("_cardButton", &D::_cardButton), F::Field("_detailsButton", &D::_detailsButton),
             F::Field("_detailsButtonText", &D::_detailsButtonText)});
        return true;
    }();
    (void)once;
}

void NonInteractableCostumeCardDisplay::RegisterType() {
    static const bool once = [] {
        CostumeCardDisplay::RegisterType();
        // The field list is empty because this class adds overrides and no fields.
        Engine::Fields::Register<NonInteractableCostumeCardDisplay, CostumeCardDisplay>(
            "NonInteractableCostumeCardDisplay", {});
        return true;
    }();
    (void)once;
}

// The count is hidden after the base set-up, so nothing done there can leave it showing. Only this
// one-argument form hides it; the other inherited overloads leave the container alone.
void NewCostumeCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    CostumeCardDisplay::Setup(std::move(data), CardProgressDisplayMode::NONE);
    if (Engine::Node* count = _cardCountContainer.Get())
        count->SetActive(false);
}

void NewCostumeCardDisplay::RegisterType() {
    static const bool once = [] {
        CostumeCardDisplay::RegisterType();
        Engine::Fields::Register<NewCostumeCardDisplay, CostumeCardDisplay>(
            "NewCostumeCardDisplay",
            {Engine::Fields::Field("_cardCountContainer", &NewCostumeCardDisplay::_cardCountContainer)});
        return true;
    }();
    (void)once;
}
