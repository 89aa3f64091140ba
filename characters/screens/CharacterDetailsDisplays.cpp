/*
 * Fills the detail panels of locked and unlocked characters and costumes. Setup stores what to
 * show and writes the texts and icons, while Refresh recomputes counts, bars and perk rows. Locked
 * panels settle on one shard kind and compare the player's holding with the unlock cost; unlocked
 * ones draw their bar from UpgradingItem, which must be set before the shared Refresh runs. A
 * character's Setup ends in a Refresh, but the locked panels and the costume panel leave the first
 * Refresh to their caller. Parts that are not assigned are skipped, so a panel may be filled only
 * in part.
 */
#include "characters/screens/CharacterDetailsDisplays.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "characters/AbstractCharacter.h"
#include "characters/Character.h"
#include "characters/CharacterTexts.h"
#include "characters/Costume.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CardPorts.h"
#include "characters/records/CharacterInfluenceArt.h"
#include "characters/screens/CostumeBonusesDialog.h"
#include "characters/screens/CostumePerkItem.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/UpgradePerkItem.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/SeasonProgress.h"
#include "ui/CardsProgressBar.h"
#include "ui/ports/DialogBase.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

namespace {
// Null when there is no data manager or it has no localization settings, so code that reads a text
// from the result tests it first.
const UILocalizationSettings* Texts() {
    const DataManager* data = CardPorts::data();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

// Follows the chain from data manager to core configuration to art, and gives null as soon as one
// link is absent.
std::shared_ptr<const ArtConfigurationData> Art() {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    return core != nullptr ? core->artConfigurationData() : nullptr;
}

// The skin entered for the business wins; otherwise the business itself serves if it implements
// IBusinessSkin, and if not the result is null. The pointer is borrowed and keeps nothing alive,
// so use it at once and do not store it.
const IBusinessSkin* SkinOf(const BusinessData* business) {
    if (business == nullptr)
        return nullptr;
    if (const DataManager* data = CardPorts::data())
        if (const auto entered = data->EnteredSkin(business))
            return entered.get();
    return dynamic_cast<const IBusinessSkin*>(business);
}

void Label(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text) {
    if (Engine::RichText* target = label.Get())
        target->SetText(text);
}

// Only logs, for example "noBonusesText is not assigned on" followed by the node's name. The panel
// carries on, which is why later methods test the same references again.
void ReportMissing(const Engine::Node* node, const char* part, bool missing) {
    if (missing)
        Debug::LogError(std::string(part) + " is not assigned on " + (node != nullptr ? node->name() : ""));
}

// Every child of the container, detached first and then destroyed.
void RemoveChildren(Engine::Node* container) {
    if (container == nullptr)
        return;
    for (Engine::Node* child : container->children()) {
        child->SetParent(nullptr);
        Engine::Node::Destroy(child);
    }
}
}  // namespace

// --- the family ---

void AbstractCharacterDetailsDisplay::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                                            UserDataContent contentMode) {
    // Stores the arguments and draws nothing; derived panels call this first and then read
    // _abstractCharacterData.
    _abstractCharacterData = std::move(abstractCharacterData);
    _forcedContentMode = contentMode;
}

// --- locked ---

std::shared_ptr<ShardData> LockedDetailsDisplay::ShownShardData() const {
    // The generic type is tested before the data's own shards, so a character of that type is
    // always measured against the shared "Generic" record, whatever shardData() holds. Without
    // character data the result is null.
    if (!_abstractCharacterData)
        return nullptr;
    if (_abstractCharacterData->ShardType() == ShardData::RewardType::Generic)
        return ShardUtilities::GetShardData(std::string("Generic"));
    return _abstractCharacterData->shardData();
}

// Tells whether shards are the way to unlock this character, not whether the unlock has happened.
// Missing data gives false before anything is dereferenced.
bool LockedDetailsDisplay::IsShardUnlocked() const {
    return _abstractCharacterData &&
           (ShardUtilities::IsShardCharacter(*_abstractCharacterData) || ShownShardData() != nullptr);
}

void LockedDetailsDisplay::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                                 UserDataContent contentMode) {
    // Must come first: IsShardUnlocked reads the stored data, and the parameter is empty after the
    // move.
    AbstractCharacterDetailsDisplay::Setup(std::move(abstractCharacterData), contentMode);
    const bool shards = IsShardUnlocked();
    // Set in both directions, so a panel reused for a character without shards hides the text that
    // an earlier one showed.
    if (Engine::RichText* details = _shardDetailsText.Get())
        details->node()->SetActive(shards);
    if (!shards)
        return;
    const std::shared_ptr<ShardData> shardData = ShownShardData();
    // Shard data can still be null here, because IsShardCharacter alone is enough to pass the test
    // above. The icon is then cleared instead of keeping the previous character's sprite.
    if (Engine::Image* icon = _shardIcon.Get())
        icon->SetSprite(shardData ? shardData->GetDisplayIcon() : nullptr);
    const UILocalizationSettings* texts = Texts();
    if (texts == nullptr)
        return;
    Label(_shardDetailsText, texts->Get(CharacterTexts::characterLockedShardDescription).GetLocalized());
    // The stored data cannot be null at this point, since IsShardUnlocked returned true only after
    // testing it.
    const bool generic = _abstractCharacterData->ShardType() == ShardData::RewardType::Generic;
    Label(_shardConversionDescription,
          generic ? texts->Get(CharacterTexts::shardGenericInfoDescription).GetLocalized()
                  : texts->Get(CharacterTexts::shardConversionInfoDescription).GetLocalized());
}

// Without shards or a shard record, the bar and the count keep their last values.
void LockedDetailsDisplay::Refresh() {
    if (!IsShardUnlocked())
        return;
    const std::shared_ptr<ShardData> shardData = ShownShardData();
    if (!shardData)
        return;
    // A negative holding counts as zero, so neither the bar nor the count goes below it.
    const int32_t owned = std::max(0, ShardUtilities::GetShardAmount(shardData->shardType()));
    const int32_t required = ShardUtilities::GetRequiredShards(*shardData, _abstractCharacterData.get());
    // The share is capped at full: 30 of 120 gives 0.25, while 150 of 120 gives 1.0 although the
    // text still reads "150/120". A requirement of zero or less sets the bar to 0 and avoids the
    // division.
    if (Engine::Slider* bar = _shardProgressBar.Get())
        bar->SetValue(required > 0 ? std::min(1.0f, float(double(owned) / double(required))) : 0.0f);
    // A cost no holding reaches (a rarity without a cost row) shows no count to reach.
    Label(_shardProgressBarText,
          required > 0 && required < INT32_MAX ? Engine::Format("{0}/{1}", owned, required) : std::string());
}

// Appends the shared fields to the caller's list without registering anything. A derived
// RegisterType adds its own fields to the same list and registers them all under its own name.
void LockedDetailsDisplay::RegisterBaseFields(std::vector<Engine::FieldDescription>& fields) {
    using F = Engine::Fields;
    using D = LockedDetailsDisplay;
    for (auto&& field :
         {F::Field("_shardDetailsText", &D::_shardDetailsText), F::Field("_shardIcon", &D::_shardIcon),
          F::Field("_shardProgressBar", &D::_shardProgressBar),
          F::Field("_shardProgressBarText", &D::_shardProgressBarText),
          F::Field("_shardConversionDescription", &D::_shardConversionDescription)})
        fields.push_back(field);
}

// The locked description is written whether or not the character uses shards, because the early
// returns in the base Setup leave only the base method.
void LockedCharacterDetailsDisplay::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                                          UserDataContent contentMode) {
    LockedDetailsDisplay::Setup(std::move(abstractCharacterData), contentMode);
    if (const UILocalizationSettings* texts = Texts())
        Label(_lockedCharacterDescription,
              texts->Get(CharacterTexts::characterLockedDescription).GetLocalized());
}

void LockedCharacterDetailsDisplay::RegisterType() {
    // Registration happens once, on the first call, through the static local.
    static const bool once = [] {
        std::vector<Engine::FieldDescription> fields;
        RegisterBaseFields(fields);
        fields.push_back(Engine::Fields::Field("_lockedCharacterDescription",
                                               &LockedCharacterDetailsDisplay::_lockedCharacterDescription));
        Engine::Fields::Register<LockedCharacterDetailsDisplay, Engine::SerializableComponent>(
            "LockedCharacterDetailsDisplay", std::move(fields));
        return true;
    }();
    (void)once;
}

// Works as the locked character's Setup does and shows the same characterLockedDescription text;
// only the registered type differs.
void LockedCostumeDetailsDisplay::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                                        UserDataContent contentMode) {
    LockedDetailsDisplay::Setup(std::move(abstractCharacterData), contentMode);
    if (const UILocalizationSettings* texts = Texts())
        Label(_lockedCharacterDescription,
              texts->Get(CharacterTexts::characterLockedDescription).GetLocalized());
}

void LockedCostumeDetailsDisplay::RegisterType() {
    static const bool once = [] {
        std::vector<Engine::FieldDescription> fields;
        RegisterBaseFields(fields);
        fields.push_back(Engine::Fields::Field("_lockedCharacterDescription",
                                               &LockedCostumeDetailsDisplay::_lockedCharacterDescription));
        Engine::Fields::Register<LockedCostumeDetailsDisplay, Engine::SerializableComponent>(
            "LockedCostumeDetailsDisplay", std::move(fields));
        return true;
    }();
    (void)once;
}

// --- unlocked ---

void UnlockedDetailsDisplay::Awake() {
    // The template stays hidden and only copies of it are shown. Derived panels that override
    // Awake call this version for that reason.
    if (Engine::Node* templ = _upgradePerkItemBlueprint.Get())
        templ->SetActive(false);
}

void UnlockedDetailsDisplay::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                                   UserDataContent contentMode) {
    // Does not touch UpgradingItem and does not refresh, so a derived Setup can choose the item
    // beforehand and decide when to draw.
    AbstractCharacterDetailsDisplay::Setup(std::move(abstractCharacterData), contentMode);
    InitializeProgressBar();
}

// Turns the bar on for each new setup. This undoes an earlier Refresh that hid it for want of an
// item; Refresh itself has no call that shows the bar again.
void UnlockedDetailsDisplay::InitializeProgressBar() {
    CardsProgressBar* bar = _progressBar.Get();
    if (bar == nullptr)
        return;
    bar->EverythingIsAssignedCheck(node()->name());
    bar->Setup();
    bar->ToggleProgressBar(true);
}

void UnlockedDetailsDisplay::Refresh() {
    CardsProgressBar* bar = _progressBar.Get();
    // Without an item there is no level or card count to show, so the bar is hidden and the case
    // is logged. The message is logged even when no bar is assigned.
    if (!UpgradingItem) {
        Debug::Log(kNoUpgradeableMessage);
        if (bar != nullptr)
            bar->ToggleProgressBar(false);
        return;
    }
    if (bar == nullptr)
        return;
    // Hold the item: a listener of what the bar raises may let it go.
    const std::shared_ptr<IUpgradeable> item = UpgradingItem;
    const std::shared_ptr<const IUpgradeCost> cost = item->GetUpgradeCosts();
    const int32_t level = item->GetUpgradeLevel();
    const int32_t owned = std::max(0, item->GetNumberOfOwnedCards());
    // The pointer looks into cost, which has to stay alive until the bar is updated. It is null
    // both when there is no cost and when the cost is not an UpgradeCosts; either way the bar is
    // shown as complete.
    const auto* cards = dynamic_cast<const UpgradeCosts*>(cost.get());
    if (cards != nullptr && cards->cards() > 0) {
        const int32_t required = cards->cards();
        // With 5 cards owned of 20 the share is 0.25; with 25 owned it is capped at 1.0 while the
        // counts are still passed as 25 and 20. The branch guarantees a requirement above zero, so
        // the division holds.
        bar->UpdateCardCountProgressBar(CardsProgressBar::BarMode::LevelNumber, level, owned, owned, required,
                                        float(std::min(1.0, double(owned) / double(required))), false,
                                        nullptr);
    } else {
        // With no card cost left to meet, the requirement is 0, the share is full and the flag
        // that was false above is true.
        bar->UpdateCardCountProgressBar(CardsProgressBar::BarMode::LevelNumber, level, owned, owned, 0, 1.0f,
                                        true, nullptr);
    }
}

void UnlockedDetailsDisplay::RegisterBaseFields(std::vector<Engine::FieldDescription>& fields) {
    using F = Engine::Fields;
    fields.push_back(F::Field("_progressBar", &UnlockedDetailsDisplay::_progressBar));
    fields.push_back(
        F::Field("_upgradePerkItemBlueprint", &UnlockedDetailsDisplay::_upgradePerkItemBlueprint));
}

// --- an unlocked character ---

void UnlockedCharacterDetailsDisplay::Awake() {
    // The base version hides the perk template; the calls after it only report unassigned parts
    // and stop nothing.
    UnlockedDetailsDisplay::Awake();
    ReportMissing(node(), "upgradePerkItemContainer", upgradePerkItemContainer.Get() == nullptr);
    ReportMissing(node(), "characterInfluenceIcon", characterInfluenceIcon.Get() == nullptr);
    ReportMissing(node(), "bonusAppliesToText", bonusAppliesToText.Get() == nullptr);
    ReportMissing(node(), "costumeBonusesButton", costumeBonusesButton.Get() == nullptr);
    ReportMissing(node(), "viewCostumeBonusesText", viewCostumeBonusesText.Get() == nullptr);
}

void UnlockedCharacterDetailsDisplay::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                                            UserDataContent contentMode) {
    // Cleared first, so that a character missing from the player's collection does not leave the
    // previous one on the bar.
    UpgradingItem = nullptr;
    if (abstractCharacterData)
        if (const PlayerCollection* collection = CardPorts::Get().collection)
            UpgradingItem =
                collection->GetUpgradeableFromData(UpgradeableType::Character, *abstractCharacterData);
    // The lookup above has to come before this move, which empties the parameter. The stored data
    // is then ready for Initialize.
    UnlockedDetailsDisplay::Setup(std::move(abstractCharacterData), contentMode);
    Initialize();
}

void UnlockedCharacterDetailsDisplay::Setup(std::shared_ptr<AbstractCharacter> character,
                                            UserDataContent contentMode) {
    // The data is read before the character is moved into UpgradingItem. A null character makes
    // both null, which ends with a hidden bar and no perk rows.
    std::shared_ptr<AbstractCharacterData> data = character ? character->abstractCharacterData() : nullptr;
    UpgradingItem = std::move(character);
    UnlockedDetailsDisplay::Setup(std::move(data), contentMode);
    Initialize();
}

// Call only after the base Setup, since all three steps read the stored data or the chosen item.
void UnlockedCharacterDetailsDisplay::Initialize() {
    SetupCharacterBonusDescription();
    SetupCostumeBonusesButton();
    Refresh();
}

void UnlockedCharacterDetailsDisplay::SetupCharacterBonusDescription() {
    const auto art = Art();
    if (!art || !_abstractCharacterData)
        return;
    // The associated business may be null; SkinOf then returns null and the influence functions
    // are still asked.
    const IBusinessSkin* skin = SkinOf(_abstractCharacterData->GetAssociatedBusinessData());
    try {
        // The icon comes first, so an exception while finding it also skips the text, and the
        // label keeps what it had.
        if (Engine::Image* icon = characterInfluenceIcon.Get())
            icon->SetSprite(GetCharacterInfluenceIcon(*art, _abstractCharacterData.get(), skin, {}));
        const UILocalizationSettings* texts = Texts();
        const std::optional<std::string> name =
            GetCharacterInfluenceName(*art, _abstractCharacterData.get(), skin, texts);
        // Joined with one space: a prefix "Applies to" and a name "Bakery" give "Applies to
        // Bakery". A missing prefix or name counts as empty text.
        Label(bonusAppliesToText,
              (texts != nullptr ? texts->Get(CharacterTexts::bonusAppliesToStringPrefix).value_or("") : "") +
                  " " + name.value_or(std::string()));
    } catch (const std::exception& error) {
        // A repeater or a character of no influence has nothing to apply to.
        Debug::LogError(std::string("[UnlockedCharacterDetailsDisplay] no influence: ") + error.what());
    }
}

void UnlockedCharacterDetailsDisplay::SetupCostumeBonusesButton() {
    Engine::Button* button = costumeBonusesButton.Get();
    if (button == nullptr)
        return;
    // The old subscription is dropped before the button is judged. A button that ends up hidden
    // has no handler, and a repeated Setup does not leave two handlers on one button.
    _buttonClick = {};
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    const SeasonProgress* seasons = CardPorts::Get().seasons;
    // All conditions must hold, and the null tests stand before the calls that need them. The
    // season limit is inclusive: with a minimum of 3, season index 3 passes and 2 does not. A
    // character with a single costume gets no button.
    const bool shown = _abstractCharacterData && _abstractCharacterData->allCostumeData().size() >= 2 &&
                       core != nullptr && seasons != nullptr &&
                       seasons->GetSeasonIndex(UserDataContent::Permanent) >= core->minSeasonForCostumes() &&
                       core->isCostumeEnabledOnProd() && _abstractCharacterData->IsUnlocked();
    button->node()->SetActive(shown);
    if (!shown)
        return;
    button->SetInteractable(true);
    if (const UILocalizationSettings* texts = Texts())
        Label(viewCostumeBonusesText,
              texts->Get(CharacterTexts::upgradeCharacterViewCostumeBonuses).GetLocalized());
    _buttonClick = button->onClick.Subscribe([this] { HandleCostumeBonusesButton(); });
}

// Runs as a routine: it waits kButtonBlockSeconds, which is 1.0, and then lets the button act
// again.
Engine::Routine UnlockedCharacterDetailsDisplay::Unblock() {
    co_yield Engine::WaitForSeconds{kButtonBlockSeconds};
    _tempDisabled = false;
}

void UnlockedCharacterDetailsDisplay::HandleCostumeBonusesButton() {
    if (_tempDisabled)
        return;
    // Set before the checks below, so a tap that cannot open the dialog still blocks further taps
    // for the same second.
    _tempDisabled = true;
    StartRoutine(Unblock());
    ScreenManager* screens = ScreenServices::Current().screens;
    if (screens == nullptr || !_abstractCharacterData)
        return;
    // The dialog is filled when ready; the panel may be gone by then.
    const std::shared_ptr<AbstractCharacterData> data = _abstractCharacterData;
    // The callback captures the shared data and not the panel, so it stays valid if the panel is
    // destroyed while the dialog loads.
    screens->ShowDialogAsync(
        kCostumeBonusesDialog, true, false,
        [data](Engine::Component* dialog) {
            // If the component is null or of another type, the cast gives null and nothing is
            // filled.
            if (auto* bonuses = dynamic_cast<CostumeBonusesDialog*>(dialog))
                bonuses->Setup(data);
        },
        -1);
}

void UnlockedCharacterDetailsDisplay::Refresh() {
    UnlockedDetailsDisplay::Refresh();
    Engine::Node* container = upgradePerkItemContainer.Get();
    // Old rows go before the early returns and before the character is looked up, so a refresh
    // that finds no character leaves no rows of the previous one.
    RemoveChildren(container);
    const Engine::Node* templ = _upgradePerkItemBlueprint.Get();
    if (container == nullptr || templ == nullptr)
        return;
    // The player's own character is preferred, so its perks are shown if there is one.
    // UpgradingItem is the fallback for a character handed to Setup that the collection does not
    // return, and if it is no Character either, no rows are made.
    std::shared_ptr<Character> character;
    if (_abstractCharacterData)
        if (const PlayerCollection* collection = CardPorts::Get().collection)
            character = std::dynamic_pointer_cast<Character>(
                collection->GetUpgradeableFromData(UpgradeableType::Character, *_abstractCharacterData));
    if (!character)
        character = std::dynamic_pointer_cast<Character>(UpgradingItem);
    if (character)
        UpgradePerkItem::TryToCreateAllAvailableCharacterPerks(*character, *templ, *container, false);
}

void UnlockedCharacterDetailsDisplay::Deinitialize() {
    _buttonClick = {};
}

// The click handler holds a raw pointer to this panel, so its subscription must end with the
// panel.
void UnlockedCharacterDetailsDisplay::OnDestroy() {
    Deinitialize();
}

void UnlockedCharacterDetailsDisplay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = UnlockedCharacterDetailsDisplay;
        // The shared fields and the panel's own go into one list, because the type is registered
        // in a single call.
        std::vector<Engine::FieldDescription> fields;
        RegisterBaseFields(fields);
        for (auto&& field : {F::Field("upgradePerkItemContainer", &D::upgradePerkItemContainer),
                             F::Field("viewCostumeBonusesText", &D::viewCostumeBonusesText)})
            fields.push_back(field);
        fields.push_back(F::Field("characterInfluenceIcon", &D::characterInfluenceIcon));
        fields.push_back(F::Field("bonusAppliesToText", &D::bonusAppliesToText));
        fields.push_back(F::Field("costumeBonusesButton", &D::costumeBonusesButton));
        F::Register<D, Engine::SerializableComponent>("UnlockedCharacterDetailsDisplay", std::move(fields));
        return true;
    }();
    (void)once;
}

// --- an unlocked costume ---

void UnlockedCostumeDetailsDisplay::Awake() {
    // Two templates are hidden: the perk one by the base version and the bonus row here.
    UnlockedDetailsDisplay::Awake();
    if (Engine::Node* templ = bonusBlueprint.Get())
        templ->SetActive(false);
    ReportMissing(node(), "infoMainContainer", infoMainContainer.Get() == nullptr);
    ReportMissing(node(), "characterInfluenceIcon", characterInfluenceIcon.Get() == nullptr);
    ReportMissing(node(), "bonusBlueprint", bonusBlueprint.Get() == nullptr);
    ReportMissing(node(), "noBonusesText", noBonusesText.Get() == nullptr);
    ReportMissing(node(), "bonusAppliesToText", bonusAppliesToText.Get() == nullptr);
}

void UnlockedCostumeDetailsDisplay::Setup(std::shared_ptr<CostumeData> costumeData,
                                          std::shared_ptr<Costume> costume) {
    // This overload does not call the inherited Setup, so _abstractCharacterData is left alone and
    // the panel works from _costumeData and _costume.
    _costumeData = std::move(costumeData);
    _costume = std::move(costume);
    // The previous costume is let go before the new one is followed, so its upgrades no longer
    // refresh this panel. With a null costume nothing is followed.
    _upgraded = {};
    if (_costume)
        _upgraded = _costume->onUpgraded.Subscribe([this](IUpgradeable&) { Refresh(); });
    InitializeProgressBar();
    _perkItems.clear();
    if (!_costumeData)
        return;
    // The icon and the "applies to" text come from the first bonus alone, while Refresh makes rows
    // for the whole list. With no first bonus both are left as they are.
    const auto bonuses = _costumeData->bonuses();
    if (bonuses.empty() || !bonuses.front())
        return;
    const CostumeBonusData& bonus = *bonuses.front();
    const BusinessData* business = bonus.upgradeBusinessData();
    const IBusinessSkin* skin = SkinOf(business);
    if (const auto art = Art()) {
        const std::optional<std::string> name =
            art->GetCharacterInfluenceName(bonus.businessInfluence, business, skin, Texts());
        Label(bonusAppliesToText, "Bonus Applies to \n " + name.value_or(std::string()));
    }
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (Engine::Image* icon = characterInfluenceIcon.Get(); icon != nullptr && core != nullptr) {
        try {
            // A failed icon lookup is logged and the icon keeps its sprite; the text above has
            // already been written.
            icon->SetSprite(core->GetInfluenceIcon(bonus.businessInfluence, business, skin));
        } catch (const std::exception& error) {
            Debug::LogError(std::string("[UnlockedCostumeDetailsDisplay] no influence icon: ") +
                            error.what());
        }
    }
}

// Gives the row at the index, or makes one and appends it. The index may be at most the number of
// rows: with two rows, index 2 creates the third. Refresh meets this by counting up from zero in
// steps of one.
CostumePerkItem* UnlockedCostumeDetailsDisplay::RowAt(size_t index) {
    if (index < _perkItems.size())
        return _perkItems[index];
    Engine::Node* container = bonusesContainer.Get();
    const Engine::Node* templ = bonusBlueprint.Get();
    if (container == nullptr || templ == nullptr)
        return nullptr;
    Engine::Node* row = Engine::Documents::Clone(*templ, container);
    auto* item = row != nullptr ? row->GetComponent<CostumePerkItem>() : nullptr;
    // A copy without a CostumePerkItem cannot show a bonus, so it is destroyed and not recorded.
    if (item == nullptr) {
        if (row != nullptr)
            Engine::Node::Destroy(row);
        return nullptr;
    }
    row->SetActive(true);
    _perkItems.push_back(item);
    return item;
}

void UnlockedCostumeDetailsDisplay::Refresh() {
    // Set on each refresh because the base method draws the bar from UpgradingItem; a null costume
    // makes it hide the bar.
    UpgradingItem = _costume;
    UnlockedDetailsDisplay::Refresh();
    // Hold the costume: an upgrade listener may let the panel's hold go.
    const std::shared_ptr<Costume> costume = _costume;
    const std::shared_ptr<CostumeData> costumeData = _costumeData;
    // Without a costume the perks are worked out for level 1, so the panel can still list what the
    // costume offers.
    const int32_t level = costume ? costume->level() : 1;
    const auto bonuses =
        costumeData ? costumeData->bonuses() : std::vector<std::shared_ptr<CostumeBonusData>>{};
    const size_t n = bonuses.size();
    if (Engine::Node* info = infoMainContainer.Get())
        info->SetActive(n > 0);
    if (Engine::RichText* text = noBonusesText.Get())
        text->node()->SetActive(n < 1);
    if (n < 1) {
        if (const UILocalizationSettings* texts = Texts())
            Label(noBonusesText, texts->Get(CharacterTexts::noCostumeBonusDescription).GetLocalized());
        return;
    }
    // Read once before the loop, so all rows of this refresh get the same answer.
    const bool grew = costume && costume->IsUpgradedWhenShowUp();
    _perkIndex = 0;
    for (const auto& bonus : bonuses) {
        if (!bonus)
            continue;
        const Utilities::BonusPerks perks = Utilities::GetCurrentAndNextPerksWithTypes(*bonus, level);
        std::vector<UpgradePerkType> types;
        // A tap power bonus gets its one row without a check of its multipliers; other influences
        // go through the tests below.
        if (bonus->businessInfluence == BusinessInfluence::TapPower) {
            types.push_back(UpgradePerkType::TapPower);
        } else {
            // A perk gets a row if it acts now or from the next level. A current payout of 1 and a
            // next one of 2 gives a row, while 1 and 1 gives none. Payout is always listed before
            // timer reduction.
            if (perks.current.payoutMultiplier() > 1 || perks.next.payoutMultiplier() > 1)
                types.push_back(UpgradePerkType::Payout);
            if (perks.current.speedMultiplier() > 1 || perks.next.speedMultiplier() > 1)
                types.push_back(UpgradePerkType::TimerReduction);
        }
        for (UpgradePerkType type : types) {
            // The index runs on across bonuses: if the first bonus takes rows 0 and 1, the second
            // starts at row 2.
            CostumePerkItem* row = RowAt(size_t(_perkIndex));
            if (row == nullptr)
                return;  // a template without a row ends the rows
            row->SetInfluenceTypeIcon(type);
            row->SetMultipliers(perks.current.GetMultiplier(type), perks.next.GetMultiplier(type), grew);
            ++_perkIndex;
        }
    }
}

void UnlockedCostumeDetailsDisplay::OnDestroy() {
    // The upgrade handler calls Refresh on this panel, so it must not outlive it.
    _upgraded = {};
}

void UnlockedCostumeDetailsDisplay::RegisterType() {
    static const bool once = [] {
        // Rows of this panel are CostumePerkItem components, so their type is registered along
        // with the panel's.
        CostumePerkItem::RegisterType();
        using F = Engine::Fields;
        using D = UnlockedCostumeDetailsDisplay;
        std::vector<Engine::FieldDescription> fields;
        RegisterBaseFields(fields);
        fields.push_back(F::Field("infoMainContainer", &D::infoMainContainer));
        fields.push_back(F::Field("bonusesContainer", &D::bonusesContainer));
        fields.push_back(F::Field("bonusBlueprint", &D::bonusBlueprint));
        fields.push_back(F::Field("noBonusesText", &D::noBonusesText));
        fields.push_back(F::Field("characterInfluenceIcon", &D::characterInfluenceIcon));
        fields.push_back(F::Field("bonusAppliesToText", &D::bonusAppliesToText));
        F::Register<D, Engine::SerializableComponent>("UnlockedCostumeDetailsDisplay", std::move(fields));
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
