/*
 * Fills small views with perk icons and "x" multipliers, and a list row with a character's name
 * and level. The file-local helpers fetch pictures from the core configuration and answer null
 * when the data or a loaded asset is missing, so a view shows an empty picture instead of failing.
 * The PerkItem overloads each pick a left icon, a business icon and a value, then end in Show.
 * CharacterBusinessInfluenceDisplay uses the same helpers to fill a list of displays in one pass.
 * Widget references are checked before use, so a blueprint may leave any of them out.
 */
#include "characters/screens/PerkDisplays.h"

#include <string>
#include <utility>

#include "assets/records/AssetReferences.h"
#include "characters/AbstractCharacter.h"
#include "characters/Character.h"
#include "characters/cards/CardPorts.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/EventSkin.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"

namespace Features::Screens::CharacterScreen {

namespace {
using SpritePtr = std::shared_ptr<Engine::Sprite>;

// Null when there is no data manager or it has no core configuration yet; the icon helpers below
// pass that on as a null picture.
const CoreConfigurationData* CorePerkDisplays() {
    const DataManager* data = CardPorts::data();
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

// A configured picture once its asset is loaded; null before.
SpritePtr Loaded(const Moorfield::Services::AssetManagement::AssetReferenceSprite* reference) {
    if (reference == nullptr || !reference->IsAssetLoaded())
        return nullptr;
    // asset() is called on a non-const reference, while the configuration hands out const ones,
    // hence the cast.
    return const_cast<Moorfield::Services::AssetManagement::AssetReferenceSprite*>(reference)->asset();
}

SpritePtr TapIcon() {
    const CoreConfigurationData* core = CorePerkDisplays();
    return core != nullptr ? Loaded(core->tapPowerPerkIcon()) : nullptr;
}
SpritePtr TimerIcon() {
    const CoreConfigurationData* core = CorePerkDisplays();
    return core != nullptr ? Loaded(core->timerReductionPerkIcon()) : nullptr;
}
SpritePtr AllBusinessesIcon() {
    const CoreConfigurationData* core = CorePerkDisplays();
    return core != nullptr ? Loaded(core->allBusinessesIconLarge()) : nullptr;
}
SpritePtr CashIcon() {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = CorePerkDisplays();
    if (core == nullptr)
        return nullptr;
    // `data` needs no check of its own: `core` was reached through the same data manager, so a
    // non-null `core` means there is one. Without an event skin the currency picture is asked for
    // with a null theme.
    const EventSkin* skin = data->eventSkin.get();
    return core->GetCurrencySpriteFromCurrency(UserDataCurrency::Cash, UserDataContent::Permanent,
                                               skin != nullptr ? skin->themeSettings() : nullptr);
}
SpritePtr BusinessIcon(const BusinessData* business) {
    return business != nullptr ? business->GetDisplayIcon(nullptr) : nullptr;
}

// The icon of a perk row's kind; any other kind is not a row (`refusal` says why).
SpritePtr PerkIcon(UpgradePerkType type, const char* refusal) {
    switch (type) {
        case UpgradePerkType::TapPower:
            return TapIcon();
        case UpgradePerkType::TimerReduction:
            return TimerIcon();
        case UpgradePerkType::Payout:
            return CashIcon();
        default:
            throw Engine::NotImplementedException(refusal);
    }
}

// A value the formatter writes as "1.5" is shown as "x1.5".
std::string Times(double value) {
    return "x" + FormattingUtilities::GetFormattedMultiplier(value);
}
}  // namespace

// --- PerkItem ---

void PerkItem::Show(const SpritePtr& left, double value, bool leftShown) {
    // The sprite is set even when the icon is hidden, and the node is switched both ways, so a row
    // reused after a tap power character gets its left icon back.
    if (Engine::Image* icon = _leftIcon.Get()) {
        icon->SetSprite(left);
        icon->node()->SetActive(leftShown);
    }
    if (Engine::RichText* text = _perkValue.Get())
        text->SetText(Times(value));
}

SpritePtr PerkItem::GetBusinessIcon(const AbstractCharacterData& data) {
    switch (data.GetAssociatedBusinessInfluence()) {
        case BusinessInfluence::All:
            return AllBusinessesIcon();
        case BusinessInfluence::One:
            return BusinessIcon(data.GetAssociatedBusinessData());
        // The character's tap power influence takes fuckOffIcon, whereas the costume overload of
        // Setup uses TapIcon for the same influence.
        case BusinessInfluence::TapPower: {
            const CoreConfigurationData* core = CorePerkDisplays();
            return core != nullptr ? Loaded(core->fuckOffIcon()) : nullptr;
        }
        default:
            return nullptr;
    }
}

void PerkItem::Setup(const AbstractCharacterData& data, UpgradePerkType type) {
    // Looked up before any widget is touched, so a refused type throws and leaves the row as it
    // was.
    const SpritePtr left = PerkIcon(type, "a perk row shows tap power, timer or payout");
    if (Engine::Image* icon = _businessIcon.Get())
        icon->SetSprite(GetBusinessIcon(data));
    // For a character whose influence is TapPower the last argument is false, which leaves the
    // business icon as the row's only picture.
    Show(left, data.GetUpgradePerkMultiplier(type, kFirstLevel),
         data.GetAssociatedBusinessInfluence() != BusinessInfluence::TapPower);
}

void PerkItem::Setup(const RepeaterData& data, UpgradePerkType type) {
    if (type != UpgradePerkType::TimerReduction)
        throw Engine::NotImplementedException("a repeater's perk row shows its timer");
    // A repeater's row has no business picture; setting null clears one left by an earlier Setup.
    if (Engine::Image* icon = _businessIcon.Get())
        icon->SetSprite(nullptr);
    Show(TimerIcon(), data.GetTimerReductionMultiplier(kFirstLevel), true);
}

void PerkItem::Setup(const CostumeData& /*costume*/, const CostumeBonusData& bonus, UpgradePerkType type) {
    // The bonus's perks up to level 1 are merged into one perk first, and the multiplier of the
    // requested type is then read from that sum. The costume itself is not used.
    const UpgradePerk perk =
        UpgradePerkUtilities::CombineAdditivePerks(bonus.GetPerksUpToUpgradeLevel(kFirstLevel), true);
    const SpritePtr left = PerkIcon(type, "a costume's perk row shows timer, payout or tap power");
    if (Engine::Image* icon = _businessIcon.Get()) {
        // Stays null for an influence not listed below, or for a business without data, and the
        // null is still set so that no old picture remains.
        SpritePtr business;
        switch (bonus.businessInfluence) {
            case BusinessInfluence::All:
                business = AllBusinessesIcon();
                break;
            case BusinessInfluence::One:
                business = BusinessIcon(bonus.upgradeBusinessData());
                break;
            case BusinessInfluence::TapPower:
                business = TapIcon();
                break;
            default:
                break;
        }
        icon->SetSprite(business);
    }
    Show(left, perk.GetMultiplier(type), bonus.businessInfluence != BusinessInfluence::TapPower);
}

void PerkItem::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<PerkItem, Engine::SerializableComponent>(
            "PerkItem",
            {F::Field("_leftIcon", &PerkItem::_leftIcon), F::Field("_businessIcon", &PerkItem::_businessIcon),
             F::Field("_perkValue", &PerkItem::_perkValue)});
        return true;
    }();
    (void)once;
}

// --- CharacterBusinessInfluenceDisplay ---

void CharacterBusinessInfluenceDisplay::Setup(std::shared_ptr<AbstractCharacter> character) {
    // Without a character or its data the method stops here and the displays keep their previous
    // content.
    _character = std::move(character);
    if (!_character || !_character->abstractCharacterData())
        return;
    const AbstractCharacterData& data = *_character->abstractCharacterData();
    const std::vector<UpgradePerkType> types = _character->GetUpgradePerkTypes(PerkItem::kFirstLevel);
    // `j` is shared by both loops: the first fills displays, the second hides the rest. With two
    // perk types and four displays, 0 and 1 are filled and 2 and 3 hidden; with five types and
    // four displays the fifth type is not shown.
    size_t j = 0;
    for (; j < types.size() && j < _upgradePerkDisplays.size(); ++j) {
        UpgradePerkDisplay& display = _upgradePerkDisplays[j];
        if (Engine::Node* container = display.container.Get())
            container->SetActive(true);
        SpritePtr icon;
        switch (types[j]) {
            case UpgradePerkType::TapPower:
                icon = TapIcon();
                // A first choice for the business icon. The code after the loops replaces it when
                // the character acts on all businesses or names one.
                if (Engine::Image* business = _businessIcon.Get())
                    business->SetSprite(icon);
                break;
            case UpgradePerkType::TimerReduction:
                icon = TimerIcon();
                break;
            case UpgradePerkType::Payout:
                icon = CashIcon();
                break;
            default:
                // The container is already switched on and the index still advances, so such a
                // type takes up a display without changing its icon or text.
                continue;  // the display keeps what it shows
        }
        if (Engine::Image* image = display.icon.Get())
            image->SetSprite(icon);
        if (Engine::RichText* text = display.textField.Get())
            text->SetText(Times(data.GetUpgradePerkMultiplier(types[j], PerkItem::kFirstLevel)));
    }
    for (; j < _upgradePerkDisplays.size(); ++j)
        if (Engine::Node* container = _upgradePerkDisplays[j].container.Get())
            container->SetActive(false);
    // Must come after the loop, because it overrides the tap icon set there. Influence over all
    // businesses wins over a named business; with neither, the icon stays as it is.
    Engine::Image* business = _businessIcon.Get();
    if (business == nullptr)
        return;
    if (data.GetAssociatedBusinessInfluence() == BusinessInfluence::All)
        business->SetSprite(AllBusinessesIcon());
    else if (const BusinessData* perkBusiness = data.GetAssociatedBusinessData())
        business->SetSprite(BusinessIcon(perkBusiness));
}

void CharacterBusinessInfluenceDisplay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = UpgradePerkDisplay;
        // The nested record is registered as well, since _upgradePerkDisplays is a list of them.
        F::Register<D>("CharacterBusinessInfluenceDisplay.UpgradePerkDisplay",
                       {F::Field("container", &D::container), F::Field("icon", &D::icon),
                        F::Field("textField", &D::textField)});
        F::Register<CharacterBusinessInfluenceDisplay, Engine::SerializableComponent>(
            "CharacterBusinessInfluenceDisplay",
            {F::Field("_businessIcon", &CharacterBusinessInfluenceDisplay::_businessIcon),
             F::Field("_upgradePerkDisplays", &CharacterBusinessInfluenceDisplay::_upgradePerkDisplays)});
        return true;
    }();
    (void)once;
}

// --- CharacterScreenListPanelItemSmall ---

void CharacterScreenListPanelItemSmall::Setup(std::shared_ptr<Character> character,
                                              std::function<void(Character&)> swapSelectCallback) {
    _character = std::move(character);
    _swapSelectCallback = std::move(swapSelectCallback);
    Refresh();
}

// Reads the character anew on each call, so it can be called again after a level change: level 3
// gives "Level 3". Without a character the texts stay as they are.
void CharacterScreenListPanelItemSmall::Refresh() {
    if (!_character)
        return;
    if (Engine::RichText* text = _nameText.Get())
        text->SetText(_character->GetDisplayName());
    if (Engine::RichText* text = _levelText.Get())
        text->SetText(Engine::Format("Level {0}", _character->level()));
    if (Engine::RichText* text = _descriptionText.Get())
        text->SetText("TEMP");
}

void CharacterScreenListPanelItemSmall::HandleSwapButtonPressed() {
    // A toggle that is off is ignored, so switching a row off does not report its character.
    const Engine::Toggle* on = _toggle.Get();
    if (on == nullptr || !on->isOn() || !_swapSelectCallback || !_character)
        return;
    // The callback may destroy this row: hold what it needs.
    const std::shared_ptr<Character> character = _character;
    // A copy is called, not the member: OnDestroy sets the member to null, which would destroy the
    // function while it is still running.
    const auto callback = _swapSelectCallback;
    callback(*character);
}

// Lets go of the character and of whatever the callback captured.
void CharacterScreenListPanelItemSmall::OnDestroy() {
    _swapSelectCallback = nullptr;
    _character.reset();
}

void CharacterScreenListPanelItemSmall::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using P = CharacterScreenListPanelItemSmall;
        F::Register<P, Engine::SerializableComponent>(
            "CharacterScreenListPanelItemSmall",
            {F::Field("_nameText", &P::_nameText), F::Field("_levelText", &P::_levelText),
             F::Field("_descriptionText", &P::_descriptionText), F::Field("_toggle", &P::_toggle)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
