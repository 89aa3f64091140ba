/*
 * Fills perk rows with a current multiplier, an arrow and the next one, for characters, businesses
 * and costume bonuses. Each Setup works out the two values and passes them to Show, which alone
 * decides what the labels and the arrow display. The factory methods clone a row template per perk
 * a character has, in a fixed order. Icons come from the core configuration first and from the
 * row's own sprites otherwise.
 */
#include "characters/screens/UpgradePerkItem.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "characters/Character.h"
#include "characters/cards/CardPorts.h"
#include "characters/records/CharacterInfluenceArt.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/EventSkin.h"
#include "economy/business/Business.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"

namespace Features::Screens::CharacterScreen {

namespace {
// The currency and content are fixed to Cash and Permanent whatever is being played; only the
// skin's theme, when there is one, varies the icon. Null tells IconFor to use the row's own
// sprites.
std::shared_ptr<Engine::Sprite> PerkIcon(UpgradePerkType type) {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (core == nullptr)
        return nullptr;
    const EventSkin* skin = data->eventSkin.get();
    return core->GetIconBasedOnUpgradePerkType(type, UserDataCurrency::Cash, UserDataContent::Permanent,
                                               skin != nullptr ? skin->themeSettings() : nullptr);
}

std::string Times(double value) {
    return "x" + FormattingUtilities::GetFormattedMultiplier(value);
}

// The order in which a character's rows are created, and so their order in the returned list.
constexpr UpgradePerkType kOrder[] = {UpgradePerkType::Payout, UpgradePerkType::TimerReduction,
                                      UpgradePerkType::Discount, UpgradePerkType::TapPower,
                                      UpgradePerkType::Reward};
}  // namespace

// The arrow stays hidden until a Show call asks for it.
void UpgradePerkItem::Awake() {
    if (Engine::Node* arrow = _arrow.Get())
        arrow->SetActive(false);
}

// The next value's node is switched together with the arrow, and its text is emptied when hidden
// so no old number is left behind. Each part is optional: a row without an arrow or next label
// still shows its current value.
void UpgradePerkItem::Show(double current, double next, bool showNext) {
    if (Engine::RichText* text = _currentValue.Get())
        text->SetText(Times(current));
    if (Engine::Node* arrow = _arrow.Get())
        arrow->SetActive(showNext);
    if (Engine::RichText* text = _nextValue.Get()) {
        text->node()->SetActive(showNext);
        text->SetText(showNext ? Times(next) : std::string());
    }
}

void UpgradePerkItem::ToggleRewardIcon(bool shown) {
    if (Engine::Image* icon = _leftIcon.Get())
        icon->node()->SetActive(shown);
}

void UpgradePerkItem::Setup(Character& character, UpgradePerkType type, bool showCurrentOnly) {
    const int32_t level = character.level();
    // Adding 1 to the largest int32 would overflow, which is undefined for signed integers. At
    // that level both values are equal and no arrow appears.
    const int32_t nextLevel = level < INT32_MAX ? level + 1 : level;
    double current = 1, next = 1;
    switch (type) {
        case UpgradePerkType::TapPower:
            current = character.GetTapPowerMultiplier(level);
            next = character.GetTapPowerMultiplier(nextLevel);
            break;
        case UpgradePerkType::TimerReduction:
            current = character.GetTimerReductionMultiplier(level);
            next = character.GetTimerReductionMultiplier(nextLevel);
            break;
        case UpgradePerkType::Payout:
            current = character.GetPayoutMultiplier(level);
            next = character.GetPayoutMultiplier(nextLevel);
            break;
        // Thrown before the icon or the labels are touched, so an unsupported type leaves the row
        // as it was.
        default:
            throw Engine::NotImplementedException("a character's perk row shows payout, timer or tap power");
    }
    if (Engine::Image* icon = _leftIcon.Get())
        icon->SetSprite(IconFor(type));
    // The next value needs room to upgrade and a real gain. Going from 1.5 to 2 shows both values;
    // 1.5 to 1.5 shows the current one alone, even below the last level.
    Show(current, next, !showCurrentOnly && !character.isFullyUpgraded() && next > current);
}

// Takes finished perks instead of a level, so the caller decides what current and next stand for,
// as with the pair from GetCurrentAndNextPerksWithTypes.
void UpgradePerkItem::Setup(UpgradePerkType type, const UpgradePerk& current, const UpgradePerk& next,
                            bool showCurrentOnly) {
    const double now = current.GetMultiplier(type);
    const double then = next.GetMultiplier(type);
    if (Engine::Image* icon = _leftIcon.Get())
        icon->SetSprite(IconFor(type));
    Show(now, then, _nextValue.Get() != nullptr && now < then && !showCurrentOnly);
}

void UpgradePerkItem::Setup(Business& business, UpgradePerkType type, bool showCurrentOnly) {
    const int32_t level = business.cardUpgradeLevel();
    const int32_t nextLevel = level < INT32_MAX ? level + 1 : level;
    double current = 1, next = 1;
    switch (type) {
        case UpgradePerkType::TimerReduction:
            current = business.GetTimerReductionMultiplier(level);
            next = business.GetTimerReductionMultiplier(nextLevel);
            if (Engine::Image* icon = _leftIcon.Get())
                icon->SetSprite(IconFor(type));
            break;
        case UpgradePerkType::Payout:
            current = business.GetPayoutMultiplier(level);
            next = business.GetPayoutMultiplier(nextLevel);
            break;
        // Show is used here to hide the arrow and the next value; the 1 it writes is then cleared.
        // The early return keeps the common Show at the end from writing it back.
        case UpgradePerkType::TapPower:
            Show(1, 1, false);
            if (Engine::RichText* text = _currentValue.Get())
                text->SetText(std::string());
            return;
        default:
            throw Engine::NotImplementedException("a business's perk row shows payout or timer");
    }
    Show(current, next, !showCurrentOnly && !business.isFullyUpgraded() && next > current);
}

// Returns null when no row could be made. The row belongs to the container's node tree, and the
// returned pointer does not own it.
UpgradePerkItem* UpgradePerkItem::CreatePerkItem(Character& character, const Engine::Node& rowTemplate,
                                                 Engine::Node& container, bool showCurrentOnly,
                                                 UpgradePerkType type) {
    Engine::Node* row = Engine::Documents::Clone(rowTemplate, &container);
    auto* item = row != nullptr ? row->GetComponent<UpgradePerkItem>() : nullptr;
    // A clone without the component is destroyed at once, so that no unfilled row stays in the
    // container.
    if (item == nullptr) {
        if (row != nullptr)
            Engine::Node::Destroy(row);
        return nullptr;
    }
    // Activation comes before Setup because Awake hides the arrow: if Awake ran after Show, it
    // would undo the arrow's state.
    row->SetActive(true);
    item->Setup(character, type, showCurrentOnly);
    return item;
}

std::vector<UpgradePerkItem*> UpgradePerkItem::TryToCreateAllAvailableCharacterPerks(
    Character& character, const Engine::Node& rowTemplate, Engine::Node& container, bool showCurrentOnly) {
    std::vector<UpgradePerkItem*> rows;
    const auto& data = character.abstractCharacterData();
    if (!data)
        return rows;
    const int32_t level = character.level();
    for (UpgradePerkType type : kOrder) {
        // Up to this character's own level (the data's own question reads the
        // player's instance, which a display-only state is not).
        bool has = level < INT32_MAX && data->HasUpgradePerkAtLevel(type, level + 1);
        // The next level was already asked about above, so a perk that first arrives there gets a
        // row in advance. This loop covers the levels reached, up to the number of bonuses the
        // data has. At level 3 with 10 bonuses it asks about 1 to 3; at level 12 it stops at 10.
        // The 64-bit minimum keeps the comparison in one type.
        const int32_t last = std::min<int64_t>(level, int64_t(data->GetUpgradeBonusCount()));
        for (int32_t at = 1; !has && at <= last; ++at)
            has = data->HasUpgradePerkAtLevel(type, at);
        if (!has)
            continue;
        // Setup for a character throws on other types, so Discount and Reward must be dropped
        // before a row is created.
        if (type != UpgradePerkType::Payout && type != UpgradePerkType::TimerReduction &&
            type != UpgradePerkType::TapPower)
            continue;  // the data gives characters no other perks a row could show
        if (UpgradePerkItem* row = CreatePerkItem(character, rowTemplate, container, showCurrentOnly, type))
            rows.push_back(row);
    }
    return rows;
}

void UpgradePerkItemWithBusinessIcon::SetBonusIcon(const CostumeBonusData& bonus) {
    Engine::Image* icon = bonusIcon.Get();
    if (icon == nullptr)
        return;
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    const auto art = core != nullptr ? core->artConfigurationData() : nullptr;
    const auto sprite = art ? GetBonusIconForCostumeBonus(*art, &bonus) : nullptr;
    // A missing configuration and a bonus without an icon end alike: the sprite is cleared and the
    // node hidden, so a reused row does not keep an earlier bonus's picture.
    icon->SetSprite(sprite);
    icon->node()->SetActive(sprite != nullptr);
}

// Hides the left icon on tap power rows. Other types leave it as it is, so a row changed from tap
// power to another perk does not get it back here.
void UpgradePerkItemWithBusinessIcon::AvoidDoubleBongoTapIcons(UpgradePerkType type) {
    if (type == UpgradePerkType::TapPower)
        ToggleRewardIcon(false);
}

namespace Utilities {
BonusPerks GetCurrentAndNextPerksWithTypes(const CostumeBonusData& bonus, int32_t level) {
    BonusPerks perks;
    // From the 1x start: a bonus of +10 % a level reads x1.1, and a row shows
    // when it raises the value above 1.
    perks.current = UpgradePerkUtilities::CombineAdditivePerks(bonus.GetPerksUpToUpgradeLevel(level), true);
    // At level 4 this combines the perks up to level 5, while current stops at 4. At the largest
    // int32 both use the same level, which avoids overflow.
    perks.next = UpgradePerkUtilities::CombineAdditivePerks(
        bonus.GetPerksUpToUpgradeLevel(level < INT32_MAX ? level + 1 : level), true);
    // Needs both combined perks, so it must come after they are filled.
    perks.types = bonus.GetUpgradePerkType(perks.current, perks.next);
    return perks;
}
}  // namespace Utilities

std::shared_ptr<const Engine::Sprite> UpgradePerkItem::IconFor(UpgradePerkType type) const {
    if (std::shared_ptr<const Engine::Sprite> configured = PerkIcon(type))
        return configured;
    // The row carries fallback sprites for three types. Payout and Reward have none, so without a
    // configured icon they get null.
    switch (type) {
        case UpgradePerkType::TimerReduction:
            return _timerReductionIcon;
        case UpgradePerkType::Discount:
            return _discountIcon;
        case UpgradePerkType::TapPower:
            return _tapPowerIcon;
        default:
            return nullptr;
    }
}

void UpgradePerkItem::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = UpgradePerkItem;
        F::Register<D, Engine::SerializableComponent>(
            "UpgradePerkItem",
            {F::Field("_leftIcon", &D::_leftIcon), F::Field("_currentValue", &D::_currentValue),
             F::Field("_nextValue", &D::_nextValue), F::Field("_arrow", &D::_arrow),
             Engine::Detail::DocumentSpriteField("_timerReductionIcon", &D::_timerReductionIcon),
             Engine::Detail::DocumentSpriteField("_discountIcon", &D::_discountIcon),
             Engine::Detail::DocumentSpriteField("_tapPowerIcon", &D::_tapPowerIcon)});
        return true;
    }();
    (void)once;
}

void UpgradePerkItemWithBusinessIcon::RegisterType() {
    static const bool once = [] {
        // The base type is registered first, since the registration below names it as the parent.
        UpgradePerkItem::RegisterType();
        Engine::Fields::Register<UpgradePerkItemWithBusinessIcon, UpgradePerkItem>(
            "UpgradePerkItemWithBusinessIcon",
            {Engine::Fields::Field("bonusIcon", &UpgradePerkItemWithBusinessIcon::bonusIcon)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
