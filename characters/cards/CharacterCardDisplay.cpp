/*
 * Draws one character, repeater or costume card and keeps it current. Setup resolves the data to a
 * character, a costume override and the player's item, lets UpgradableCardDisplay draw the shared
 * parts, then fills in the portrait, counts, widgets and badges. The counting and affordability
 * methods read the resulting card source, so it has to be fetched before they run. Subscriptions
 * made at the end of Setup call the same update methods again on later changes, and Cleanup drops
 * them with the data so that the card can be set up anew.
 */
#include "characters/cards/CharacterCardDisplay.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "characters/Character.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardText.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/EventSkin.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/SeasonProgress.h"
#include "ui/CardsProgressBar.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace {
constexpr const char* kLog = "[Cards] ";

// Null while there is no data manager or no core configuration; the callers check for that and
// draw without it.
const CoreConfigurationData* CoreCharacterCardDisplay() {
    const DataManager* data = CardPorts::data();
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

// Null when no event skin is present; the backing lookup is then made without a theme.
const EventThemeSettings* Theme() {
    const DataManager* data = CardPorts::data();
    const EventSkin* skin = data != nullptr ? data->eventSkin.get() : nullptr;
    return skin != nullptr ? skin->themeSettings() : nullptr;
}

// Tints every image at or below the node.
void Tint(Engine::Node* node, const Engine::Color& color) {
    if (node == nullptr)
        return;
    if (auto* image = node->GetComponent<Engine::Image>())
        image->color = color;
    for (Engine::Node* child : node->children())
        Tint(child, color);
}
}  // namespace

// Resets the forced unlock look, so ForceUnlockState has an effect only when it is called after
// this has run.
void CharacterCardDisplay::Awake() {
    UpgradableCardDisplay::Awake();
    _forceUnlockState = false;
    SetNewNotificationState(false);
    // The press subscription lasts from here to OnDestroy. It is kept out of ReleaseHandlers
    // because Cleanup also runs between two setups, and the button must still work after that.
    _pressClick = DialogParts::OnClick(_pressButton, [this] { HandleCardPressed(); });
}

void CharacterCardDisplay::OnDestroy() {
    // Dropped before Cleanup, so that a click cannot reach a card whose data is already gone.
    _pressClick = {};
    Cleanup();
    UpgradableCardDisplay::OnDestroy();
}

void CharacterCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    Setup(std::move(data), CardProgressDisplayMode::NONE);
}

// Looks up the player's record of an item. Null means there is no collection, the card shows the
// other content, or the collection returned nothing.
std::shared_ptr<IUpgradeable> CharacterCardDisplay::PlayerItemFor(UpgradeableType type,
                                                                  const IProgressData& data) const {
    const PlayerCollection* collection = CardPorts::Get().collection;
    if (collection == nullptr)
        return nullptr;
    // The player's records answer for the content the player is in; a card
    // drawn for the other content has no item of the player.
    const ContentMode* modes = CardPorts::Get().modes;
    // Without a mode service the player counts as being in permanent content.
    const UserDataContent current = modes != nullptr ? modes->contentMode() : UserDataContent::Permanent;
    // Only event against non-event matters here. A Permanent card while the player is in
    // TimeLimitedEvent compares false with true, so no item is returned; two non-event modes
    // match.
    const bool sameWorld =
        (_contentMode == UserDataContent::TimeLimitedEvent) == (current == UserDataContent::TimeLimitedEvent);
    return sameWorld ? collection->GetUpgradeableFromData(type, data) : nullptr;
}

// Accepts character, repeater or costume data. The order matters: data first, then the player's
// item, the base drawing, the card source, whatever reads that source, and last the subscriptions.
void CharacterCardDisplay::Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
                                 UserDataContent contentMode) {
    // A card can be set up again without an explicit Cleanup; the subscriptions and data of the
    // previous item are released here first.
    if (_setUp)
        Cleanup();
    _contentMode = contentMode;
    _costumeOverride = std::dynamic_pointer_cast<CostumeData>(data);
    _abstractCharacterData = std::dynamic_pointer_cast<AbstractCharacterData>(data);
    // Costume data names no character itself, so the first character that supports the costume
    // becomes the card's character. If none does, the card goes on with the costume alone and a
    // warning is logged.
    if (_costumeOverride) {
        _abstractCharacterData.reset();
        if (const DataManager* manager = CardPorts::data())
            for (const auto& character : manager->allCharacterDatas())
                if (character && character->SupportsCostume(*_costumeOverride)) {
                    _abstractCharacterData = character;
                    break;
                }
        if (!_abstractCharacterData)
            Debug::LogWarning(std::string(kLog) + "no character wears the costume " +
                              _costumeOverride->GetDataName());
    }
    if (!_nodeNamePrefix.empty() && node() != nullptr && data != nullptr)
        node()->SetName(_nodeNamePrefix + data->GetLegacyCardType());
    if (_abstractCharacterData)
        _costumeEquip = _abstractCharacterData->onCostumeEquip.Subscribe([this] { HandleCostumeEquipped(); });

    // The character's own type decides. A costume without a character counts as Character, as does
    // a card given null data.
    const UpgradeableType upgradeableType =
        _abstractCharacterData ? _abstractCharacterData->GetAssociatedUpgradeableType()
        : _costumeOverride     ? UpgradeableType::Character
                               : (data ? data->GetAssociatedUpgradeableType() : UpgradeableType::Character);
    // Data of another kind is refused here, before the item lookup and the base setup.
    if (upgradeableType != UpgradeableType::Character && upgradeableType != UpgradeableType::Repeater)
        throw std::invalid_argument("Upgradeable Type matches neither Character nor Repeater.");
    _abstractCharacter =
        _abstractCharacterData ? PlayerItemFor(upgradeableType, *_abstractCharacterData) : nullptr;
    // An unowned character gets a display-only item, so level and cost can still be asked of it.
    // An unowned repeater stays null, and the counting methods handle that case.
    if (!_abstractCharacter && _abstractCharacterData && upgradeableType == UpgradeableType::Character)
        _abstractCharacter = Character::MakeDisplayOnly(_abstractCharacterData);

    // The base class flag is settled before the base Setup runs: a locked item, or a card without
    // character data, shows no progress bar.
    if (!progressBarMightBeNull)
        shouldDisplayProgressBar = _abstractCharacterData != nullptr && _abstractCharacterData->IsUnlocked();
    _setUp = true;
    // Gets the data as it was passed in, so for a costume card the base class works with the
    // costume and not with the character found above.
    UpgradableCardDisplay::Setup(data, displayMode, contentMode);
    // Cleanup leaves the source null, so it is still unset during the base Setup. The count is
    // therefore updated again below, once the source is known.
    _cardSource = GetCardSource();
    UpdateCharacterDisplay();
    UpdateCardCountWidget();
    UpdateCostumeCount();
    SetupCardWidgetController(upgradeableType);
    // UpdateAffordableNotificationState returns early without touching the badge when there is no
    // source or the cost is of an unknown kind. Switching it off first keeps a reused card from
    // showing the previous item's badge.
    SetAffordableNotificationState(false);
    SetEventHandlers();
    // The handlers react only to later changes, so the first evaluation is made by hand.
    UpdateAffordableNotificationState();
}

// Asks for the player's record again and falls back to the item chosen in Setup, which may be
// display-only. The result is null for a repeater the player does not own.
std::shared_ptr<IUpgradeable> CharacterCardDisplay::GetCardSource() {
    if (_abstractCharacterData)
        if (auto own = PlayerItemFor(_abstractCharacterData->GetAssociatedUpgradeableType(),
                                     *_abstractCharacterData))
            return own;
    return _abstractCharacter;
}

// Each service is optional; without it the card is simply not updated by that kind of change. Cash
// alters only affordability, so it skips the count redraw that liquor, cards and upgrades trigger.
void CharacterCardDisplay::SetEventHandlers() {
    if (_abstractCharacter)
        if (auto* upgraded = _abstractCharacter->upgradedEvent())
            _upgraded = upgraded->Subscribe([this](IUpgradeable&) { UpdateCardState(); });
    if (Wallet* wallet = CardPorts::Get().wallet) {
        _liquors = wallet->onLiquorsChanged().Subscribe([this](double, double) { UpdateCardState(); });
        _cash = wallet->onCashChanged().Subscribe(
            [this](double, double) { UpdateAffordableNotificationState(); });
    }
    if (PlayerCards* cards = CardPorts::Get().cards)
        _cards = cards->onCardsChanged().Subscribe([this] { UpdateCardState(); });
    if (PlayerCollection* collection = CardPorts::Get().collection)
        _costumeAdded = collection->onCostumeAdded().Subscribe([this] { UpdateCostumeCount(); });
}

// Covers what Setup subscribed to, including the costume change. The button click is left alone,
// as it belongs to Awake and OnDestroy.
void CharacterCardDisplay::ReleaseHandlers() {
    _costumeEquip = {};
    _upgraded = {};
    _liquors = {};
    _cash = {};
    _cards = {};
    _costumeAdded = {};
}

// Returns the card to its state before Setup. The press listener and the forced unlock look are
// kept, so an owner need not set them again for the next item.
void CharacterCardDisplay::Cleanup() {
    ResetCardCount();
    // Released before the data is reset, so that no event arrives at a half-emptied card.
    ReleaseHandlers();
    _abstractCharacter.reset();
    _abstractCharacterData.reset();
    if (Engine::Node* container = _characterImage.Get())
        if (auto* image = container->GetComponent<Engine::Image>())
            image->SetSprite(nullptr);
    _costumeOverride.reset();
    _cardSource.reset();
    _setUp = false;
}

// A card without character data counts as locked unless the look is forced.
bool CharacterCardDisplay::showsLocked() const {
    return !_forceUnlockState && !(_abstractCharacterData && _abstractCharacterData->IsUnlocked());
}

ItemRarity CharacterCardDisplay::ShownRarity() const {
    return _abstractCharacterData ? _abstractCharacterData->GetRarity() : ItemRarity::None;
}

std::shared_ptr<Engine::Sprite> CharacterCardDisplay::GetBackingImage(UserDataContent contentMode) {
    const CoreConfigurationData* core = CoreCharacterCardDisplay();
    if (core == nullptr)
        return nullptr;
    return core->GetCardBackingForRarity(UpgradeableType::Character, BackingRarity(), contentMode, Theme());
}

// Locked cards use None, unless a variant keeps the rarity. For example, a locked card takes the
// None backing here, while a NonInteractableCharacterCardDisplay of the same character takes its
// true rarity.
ItemRarity CharacterCardDisplay::BackingRarity() const {
    return (!showsLocked() || BacksLockedWithRarity()) ? ShownRarity() : ItemRarity::None;
}

std::string CharacterCardDisplay::GetNameText() const {
    if (_abstractCharacterData)
        return CardText::Upper(_abstractCharacterData->displayName());
    return UpgradableCardDisplay::GetNameText();
}

std::string CharacterCardDisplay::GetRarityText(UserDataContent contentMode) const {
    const DataManager* data = CardPorts::data();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    if (contentMode == UserDataContent::Permanent && texts != nullptr)
        return texts->GetRarityString(ShownRarity());
    return std::string();
}

// Redraws the portrait from the current fields, so it can be called again whenever the costume
// changes.
void CharacterCardDisplay::UpdateCharacterDisplay() {
    Engine::Node* container = _characterImage.Get();
    if (container == nullptr)
        return;
    // The picture: the costume drawn (the override, else the default one),
    // as its icon on the container's image.
    std::shared_ptr<Engine::Sprite> sprite;
    if (_costumeOverride)
        sprite = _costumeOverride->GetDisplayIcon();
    // Also reached when the costume has no icon: the character's own icon is better than an empty
    // card.
    if (!sprite && _abstractCharacterData)
        sprite = _abstractCharacterData->GetDisplayIcon();
    if (auto* image = container->GetComponent<Engine::Image>()) {
        image->SetSprite(sprite);
        // White shows the sprite in its own colours and undoes an earlier silhouette on this
        // image. With no sprite, alpha 0 hides what would otherwise be a plain white rectangle.
        image->color = Engine::Color{1, 1, 1, sprite ? 1.0f : 0.0f};
    }
    // Has to follow the colour reset above, which would otherwise wipe out the silhouette.
    if (showsLocked() && TintsLockedSilhouette()) {
        const CoreConfigurationData* core = CoreCharacterCardDisplay();
        const auto art = core != nullptr ? core->artConfigurationData() : nullptr;
        Engine::Color silhouette = art ? art->colorOfLockedCharacterSilhouette() : Engine::Color{0, 0, 0, 1};
        // Tint replaces the alpha as well, so without this a card with no sprite would show a
        // solid block in the silhouette colour.
        if (!sprite)
            silhouette.a = 0;
        Tint(container, silhouette);
    }
}

// Only a card already drawn with a costume follows the change. If the character reports no current
// costume, the earlier one stays.
void CharacterCardDisplay::HandleCostumeEquipped() {
    if (!_costumeOverride || !_abstractCharacterData)
        return;
    if (auto worn = _abstractCharacterData->currentCostumeData())
        _costumeOverride = std::move(worn);
    UpdateCharacterDisplay();
}

void CharacterCardDisplay::UpdateCostumeCount() {
    Engine::Node* section = _costumeCountSection.Get();
    if (section == nullptr)
        return;
    // Counts the character's unlocked costumes, skipping null entries.
    int32_t unlocked = 0;
    if (_abstractCharacterData)
        for (const auto& costume : _abstractCharacterData->allCostumeData())
            unlocked += costume && costume->IsUnlocked() ? 1 : 0;
    const CoreConfigurationData* core = CoreCharacterCardDisplay();
    const SeasonProgress* seasons = CardPorts::Get().seasons;
    // The index is zero-based, so index 2 is season 3. Without a season service the value is 0,
    // which keeps the section hidden for any minimum of 1 or more.
    const int32_t season = seasons != nullptr ? seasons->GetSeasonIndex(UserDataContent::Permanent) + 1 : 0;
    const bool shown = core != nullptr && season >= core->minSeasonForCostumes() && unlocked >= 2;
    section->SetActive(shown);
    // The number shown leaves out one costume, so it reads as the extra ones: 3 unlocked costumes
    // show "2". That is why the section needs at least 2 unlocked.
    if (shown)
        if (Engine::RichText* text = _costumeCountText.Get())
            text->SetText(std::to_string(unlocked - 1));
}

// Uses the assigned controller or else one found on the card's own node, and stores the one found
// so that later setups need no search.
void CharacterCardDisplay::SetupCardWidgetController(UpgradeableType upgradeableType) {
    CardWidgetController* controller = cardWidgetController.Get();
    // A card whose blueprint carries no widget controller draws no widgets.
    if (controller == nullptr && node() != nullptr) {
        controller = node()->GetComponent<CardWidgetController>();
        cardWidgetController = Engine::ComponentReference<CardWidgetController>(controller);
    }
    if (controller != nullptr)
        controller->Setup(_contentMode, upgradeableType, _progressData, _abstractCharacter, IgnoresGraying());
}

void CharacterCardDisplay::DisplayCardCountOffset(int32_t offset) {
    UpgradableCardDisplay::DisplayCardCountOffset(offset);
    if (AnimatesCount())
        SetCardTimer();
}

// Event handlers can call this late in the card's life. Once the node is gone or destruction is
// requested, it cleans up instead of drawing.
void CharacterCardDisplay::UpdateCardCountWidget() {
    if (node() == nullptr || IsDestroyRequested()) {
        Cleanup();
        return;
    }
    // An inactive card is not redrawn and misses the change; OnScreenEnter or Refresh brings it up
    // to date once the node is active.
    if (!node()->activeSelf())
        return;
    UpgradableCardDisplay::UpdateCardCountWidget();
}

// Without a source there is no upgrade to measure, so the value is 1.0, a full bar.
float CharacterCardDisplay::GetProgressValue() {
    return _cardSource ? UpgradableCardDisplay::GetProgressValue() : 1.0f;
}

int32_t CharacterCardDisplay::GetCardLevel() {
    return _cardSource ? _cardSource->GetUpgradeLevel() : 0;
}

int32_t CharacterCardDisplay::GetNumberOfOwnedCards() {
    if (_cardSource)
        return _cardSource->GetNumberOfOwnedCards();
    const PlayerCards* cards = CardPorts::Get().cards;
    // With no source the count comes from the player's cards, under the costume's card type if
    // there is a costume and the character's otherwise, in the card's own content.
    const IProgressData* data = _costumeOverride ? static_cast<const IProgressData*>(_costumeOverride.get())
                                                 : _abstractCharacterData.get();
    return cards != nullptr && data != nullptr ? cards->GetCardAmount(_contentMode, data->GetLegacyCardType())
                                               : 0;
}

// Returns cards or shards, whichever the cost is made of. Zero covers three cases: no source, a
// cost of neither kind, and a cost that really asks for none.
int32_t CharacterCardDisplay::GetTotalRequiredCards() {
    if (!_cardSource)
        return 0;
    const auto cost = _cardSource->GetUpgradeCosts();
    if (const auto* cards = dynamic_cast<const UpgradeCosts*>(cost.get()))
        return cards->cards();
    if (const auto* shards = dynamic_cast<const ShardUpgradeCosts*>(cost.get()))
        return shards->shards();
    return 0;
}

// The source check separates "nothing more to collect" from "no item", since GetTotalRequiredCards
// returns 0 for both.
bool CharacterCardDisplay::ShouldShowProgressBarCompleteLocalization() {
    return _cardSource != nullptr && GetTotalRequiredCards() == 0;
}

void CharacterCardDisplay::Refresh() {
    UpdateCardCountWidget();
}

void CharacterCardDisplay::OnScreenEnter() {
    UpdateNewNotificationState();
    Refresh();
}

void CharacterCardDisplay::SetAffordableNotificationState(bool state) {
    if (Engine::Node* badge = _affordableBadge.Get())
        badge->SetActive(state);
}

void CharacterCardDisplay::SetNewNotificationState(bool state) {
    if (Engine::Node* badge = _newBadge.Get())
        badge->SetActive(state);
}

// Cards that are not characters, or that do not have the flag set, leave the badge as it was.
void CharacterCardDisplay::UpdateNewNotificationState() {
    // No badge service lists new characters yet: a locked character shows
    // the badge when the card is told to.
    if (_abstractCharacter && _abstractCharacter->GetUpgradeableType() == UpgradeableType::Character &&
        _shouldDisplayNewBadgeOnLocked)
        SetNewNotificationState(!(_abstractCharacterData && _abstractCharacterData->IsUnlocked()));
}

// liquorCounts affects shard costs only. With 10 shards and 50 liquor required, owning 10 shards
// and no liquor passes when it is false and fails when it is true. Card costs need cards, liquor
// and cash together. A missing wallet counts as zero balances, and an unknown or null cost is
// never covered.
bool CharacterCardDisplay::CoversCost(const IUpgradeCost* cost, int32_t owned, bool liquorCounts) const {
    const Wallet* wallet = CardPorts::Get().wallet;
    const double liquor = wallet != nullptr ? wallet->GetCurrencyQuantity(UserDataCurrency::Liquor) : 0;
    const double cash = wallet != nullptr ? wallet->GetCurrencyQuantity(UserDataCurrency::Cash) : 0;
    if (const auto* shards = dynamic_cast<const ShardUpgradeCosts*>(cost))
        return owned >= shards->shards() && (!liquorCounts || liquor >= shards->liquor());
    if (const auto* cards = dynamic_cast<const UpgradeCosts*>(cost))
        return owned >= cards->cards() && liquor >= cards->liquor() && cash >= cards->cash();
    return false;
}

void CharacterCardDisplay::UpdateAffordableNotificationState() {
    if (!SwitchesAffordableBadge() || !_cardSource)
        return;
    const auto cost = _cardSource->GetUpgradeCosts();
    if (dynamic_cast<const ShardUpgradeCosts*>(cost.get()) == nullptr &&
        dynamic_cast<const UpgradeCosts*>(cost.get()) == nullptr)
        return;
    // For a shard cost, liquor is asked for only once the item is unlocked; a locked one needs
    // just the shards.
    const bool unlocked = _abstractCharacterData && _abstractCharacterData->IsUnlocked();
    bool affordable = CoversCost(cost.get(), GetNumberOfOwnedCards(), unlocked);
    // A character is also worth a look when one of its own costumes can be upgraded.
    if (!affordable && dynamic_cast<const UpgradeCosts*>(cost.get()) != nullptr && _abstractCharacterData &&
        _cardSource->GetUpgradeableType() == UpgradeableType::Character) {
        // The first costume in the list is taken as the default and left out of the search below.
        // The empty check is needed because front() on an empty list is undefined.
        const auto defaultCostume = _abstractCharacterData->allCostumeData().empty()
                                        ? nullptr
                                        : _abstractCharacterData->allCostumeData().front();
        for (const auto& costume : _abstractCharacterData->allCostumeData()) {
            if (!costume || costume == defaultCostume || !costume->IsUnlocked())
                continue;
            // Null when the card shows the other content or the player has no record of the
            // costume; such a costume cannot light the badge.
            const auto owned = PlayerItemFor(UpgradeableType::Costume, *costume);
            if (!owned)
                continue;
            const auto costumeCost = owned->GetUpgradeCosts();
            // One costume is enough. If the character needs 20 cards and has 5, but an unlocked
            // second costume needs 4 and has 4, with liquor and cash covered, the badge goes on.
            if (dynamic_cast<const UpgradeCosts*>(costumeCost.get()) != nullptr &&
                CoversCost(costumeCost.get(), owned->GetNumberOfOwnedCards(), true)) {
                affordable = true;
                break;
            }
        }
    }
    SetAffordableNotificationState(affordable);
}

// Safe to run on after the count update has cleaned the card up: the source is then null and the
// badge step returns at once.
void CharacterCardDisplay::UpdateCardState() {
    UpdateCardCountWidget();
    UpdateAffordableNotificationState();
}

void CharacterCardDisplay::HandleCardPressed() {
    // The listener may destroy this card: what it is given is held, and the
    // click event is raised only while the card is still there.
    const std::shared_ptr<IUpgradeable> pressed = _abstractCharacter;
    // Copied because the listener may replace itself or destroy the card, which would otherwise
    // destroy the function while it is running.
    const PressListener listener = _onCardPressed;
    const Engine::Ref<CharacterCardDisplay> self(this);
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    // A card without an item, such as an unowned repeater, skips the listener but still plays the
    // sound and raises the click.
    if (listener && pressed)
        listener(pressed);
    if (CharacterCardDisplay* card = self.Get(); card != nullptr && !card->IsDestroyRequested())
        card->RaiseClick();
}

std::vector<Engine::FieldDescription> CharacterCardDisplay::CharacterFields() {
    using F = Engine::Fields;
    using D = CharacterCardDisplay;
    // The registration below names CardDisplayBase as the parent, so the fields of
    // UpgradableCardDisplay in between are taken in here through BaseFields.
    std::vector<Engine::FieldDescription> fields = UpgradableCardDisplay::BaseFields();
    for (auto& field : std::vector<Engine::FieldDescription>{
             F::Field("_costumeCountSection", &D::_costumeCountSection),
             F::Field("_costumeCountText", &D::_costumeCountText),
             F::Field("_characterImage", &D::_characterImage),
             F::Field("_upgradeProgressSection", &D::_upgradeProgressSection),
             F::Field("_newBadge", &D::_newBadge), F::Field("_affordableBadge", &D::_affordableBadge),
             F::Field("_shouldDisplayNewBadgeOnLocked", &D::_shouldDisplayNewBadgeOnLocked),
             F::Field("cardWidgetController", &D::cardWidgetController),
             F::Field("_pressButton", &D::_pressButton), F::Field("_nodeNamePrefix", &D::_nodeNamePrefix)})
        fields.push_back(std::move(field));
    return fields;
}

void CharacterCardDisplay::RegisterType() {
    // The static initialiser runs once per process, so repeated calls cost nothing. The base and
    // the component types the card refers to are registered before the card itself.
    static const bool once = [] {
        CardDisplayBase::RegisterType();
        CardsProgressBar::RegisterFields();
        RegisterCardWidgetTypes();
        Engine::Fields::Register<CharacterCardDisplay, CardDisplayBase>("CharacterCardDisplay",
                                                                        CharacterFields());
        return true;
    }();
    (void)once;
}

// Differs from its parent only in overridden behaviour, so it registers an empty list of fields of
// its own.
void NonInteractableCharacterCardDisplay::RegisterType() {
    static const bool once = [] {
        CharacterCardDisplay::RegisterType();
        Engine::Fields::Register<NonInteractableCharacterCardDisplay, CharacterCardDisplay>(
            "NonInteractableCharacterCardDisplay", {});
        return true;
    }();
    (void)once;
}

void NewCharacterCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    // This two-argument form comes from UpgradableCardDisplay through the using declaration in
    // CharacterCardDisplay.
    NonInteractableCharacterCardDisplay::Setup(std::move(data), CardProgressDisplayMode::NONE);
    // Only this one-argument Setup hides the count; a caller that uses a longer overload gets the
    // card with its count node untouched.
    if (Engine::Node* count = _cardCountContainer.Get())
        count->SetActive(false);
}

// Registers the whole chain of parents first, then adds the one field this card has beyond them.
void NewCharacterCardDisplay::RegisterType() {
    static const bool once = [] {
        NonInteractableCharacterCardDisplay::RegisterType();
        Engine::Fields::Register<NewCharacterCardDisplay, NonInteractableCharacterCardDisplay>(
            "NewCharacterCardDisplay",
            {Engine::Fields::Field("_cardCountContainer", &NewCharacterCardDisplay::_cardCountContainer)});
        return true;
    }();
    (void)once;
}
