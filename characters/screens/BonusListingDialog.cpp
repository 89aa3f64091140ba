/*
 * Builds a paged list of bonus rows for one business or one character. Setup makes a fresh
 * paginator, fills the header and rows by the source's runtime type, then shows the current page.
 * Both row makers go through AddRow, which clones the row template, stores a BonusListingEntry and
 * hands the paginator a Page linking the clone to that entry's index. New rows stay hidden until
 * UpdatePagedDisplay runs, and the page buttons call it again after each move. Costume bonuses are
 * worked out beforehand as perk lists for the current and next level, matched by index to the
 * costume's bonuses.
 */
#include "characters/screens/BonusListingDialog.h"

#include <cmath>
#include <utility>

#include "assets/AssetManager.h"
#include "characters/Character.h"
#include "characters/CharacterTexts.h"
#include "characters/records/CharacterInfluenceArt.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/UpgradePerkItem.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/IBusinessSkin.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataCurrency.h"
#include "economy/business/Business.h"
#include "economy/ports/ICharacter.h"
#include "economy/ports/PlayerCards.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/TimeSpan.h"
#include "engine/Transform.h"
#include "player/ports/PlayerCollection.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

namespace {

constexpr const char* kLog = "[BonusListingDialog] ";

// Infinite and NaN amounts become a dash, so a failed calculation never reaches the number
// formatter.
std::string Amount(double value) {
    if (!std::isfinite(value))
        return "-";
    return FormattingUtilities::FormatDoubles(value, false, true, 2, true, false);
}

// A non-finite multiplier keeps the prefix and reads "x-", which still marks the value as a
// multiplier in the row.
std::string Multiplier(double value) {
    return std::isfinite(value) ? "x" + FormattingUtilities::GetFormattedMultiplier(value) : "x-";
}

// The icon of what a bonus acts on: every business, the tap, or one
// business (its skin's icon, else its own).
std::shared_ptr<Engine::Sprite> InfluenceIcon(const ScreenServices& services, BusinessInfluence influence,
                                              const BusinessData* business) {
    // A null sprite is a normal result here: SetInfluenceIcon hides the icon's node when it gets
    // one.
    if (influence == BusinessInfluence::None || services.core == nullptr)
        return nullptr;
    if (influence == BusinessInfluence::One) {
        if (business == nullptr)
            return nullptr;
        // The skin is tried first and may be missing at two points, no entered skin or a skin
        // without an icon. Both fall through to the business's own icon below.
        if (services.data != nullptr)
            if (const auto skin = services.data->EnteredSkin(business))
                if (auto sprite = skin->iconSprite())
                    return sprite;
        return business->iconSprite();
    }
    // The lookup can throw. Catching it here costs the row only its icon; uncaught, it would end
    // the fill halfway and leave the remaining rows unmade.
    try {
        return services.core->GetInfluenceIcon(influence, business, nullptr);
    } catch (const std::exception& error) {
        Debug::LogError(std::string(kLog) + "no influence icon: " + error.what());
        return nullptr;
    }
}

// Has the same contract as InfluenceIcon: null without a core configuration or when the lookup
// throws, and the row then hides the icon. The currency passed is fixed to Cash, whatever the row
// is about.
std::shared_ptr<Engine::Sprite> PerkTypeIcon(const ScreenServices& services, UpgradePerkType type) {
    if (services.core == nullptr)
        return nullptr;
    try {
        return services.core->GetIconBasedOnUpgradePerkType(type, UserDataCurrency::Cash, services.Content(),
                                                            nullptr);
    } catch (const std::exception& error) {
        Debug::LogError(std::string(kLog) + "no perk icon: " + error.what());
        return nullptr;
    }
}

// A part that is not wired in the layout is skipped, so a header may lack either half.
void Show(const Engine::NodeReference& part, bool shown) {
    if (Engine::Node* node = part.Get())
        node->SetActive(shown);
}

// A page button that leads nowhere is dimmed as well as refused.
void SetPageButton(const Engine::ComponentReference<Engine::Button>& reference, bool interactable) {
    Engine::Button* button = reference.Get();
    if (button == nullptr)
        return;
    button->SetInteractable(interactable);
    if (auto* image = button->node()->GetComponent<Engine::Image>())
        image->color.a = interactable ? 1.0f : 0.4f;
}

double PerkValue(const UpgradePerk& perk, UpgradePerkType type) {
    return perk.GetMultiplier(type);
}

}  // namespace

// --- BonusListingCharacterCard ---

void BonusListingCharacterCard::SetCardBacking(const std::shared_ptr<Engine::Sprite>& sprite) {
    // A null sprite leaves the present backing in place, unlike SetSourceIcon, where null hides
    // the icon.
    if (Engine::Image* backing = _cardBacking.Get(); backing != nullptr && sprite != nullptr)
        backing->SetSprite(sprite);
}

// Null hides the icon's node and returns before _flipped or the scale is touched, so both keep the
// values of the last sprite shown. The node is switched on again with the next sprite.
void BonusListingCharacterCard::SetSourceIcon(const std::shared_ptr<Engine::Sprite>& sprite, bool flip) {
    Engine::Image* icon = _sourceIcon.Get();
    if (icon == nullptr)
        return;
    if (sprite == nullptr) {
        icon->node()->SetActive(false);
        return;
    }
    icon->node()->SetActive(true);
    icon->SetSprite(sprite);
    _flipped = flip;
    // A negative x scale mirrors the sprite left to right without needing a second image. The
    // unflipped case writes 1 explicitly, so a card that was mirrored before turns back.
    if (Engine::Transform* transform = Engine::GetTransform(icon->node()))
        transform->localScale = {flip ? -1.0f : 1.0f, 1, 1};
}

void BonusListingCharacterCard::SetCharacterLevelDisplay(int32_t level, bool characterMaxed,
                                                         bool characterUpgradeAvailable) {
    // Maxed is tested first and wins when both flags are set, so a character at its top level
    // never shows the upgrade arrow.
    _badge = characterMaxed              ? LevelBadge::Maxed
             : characterUpgradeAvailable ? LevelBadge::Arrow
                                         : LevelBadge::Circle;
    DialogParts::SetLabel(_characterLevelText, std::to_string(level));
    if (Engine::Image* backing = _characterLevelBacking.Get()) {
        // HideCharacterLevelDisplay switches this node off, so it has to be switched on again
        // before the colour can be seen.
        backing->node()->SetActive(true);
        backing->color = _badge == LevelBadge::Maxed   ? _maxedDiamond
                         : _badge == LevelBadge::Arrow ? _upgradeArrow
                                                       : _levelCircle;
    }
}

void BonusListingCharacterCard::HideCharacterLevelDisplay() {
    _badge = LevelBadge::Hidden;
    if (Engine::Image* backing = _characterLevelBacking.Get())
        backing->node()->SetActive(false);
}

// Tints the icon to a dark silhouette (45 of 255 in each channel, full alpha), grays the card and
// hides the level. The sprites themselves stay as they are; only the colours change.
void BonusListingCharacterCard::SetGrayScale() {
    if (Engine::Image* icon = _sourceIcon.Get())
        icon->color = Engine::Color{45 / 255.0f, 45 / 255.0f, 45 / 255.0f, 1};
    if (Engine::Image* backing = _cardBacking.Get())
        backing->color = _grayCard;
    HideCharacterLevelDisplay();
}

void BonusListingCharacterCard::RegisterType() {
    // The static initialiser runs once per process, so repeated calls, including those made by
    // BonusListingRow::RegisterType, register nothing twice.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = BonusListingCharacterCard;
        // The colour defaults are read from a default-constructed card, so the registered defaults
        // follow the class's initialisers when those change.
        F::Register<D, Engine::SerializableComponent>(
            "BonusListingCharacterCard",
            {F::Field("_cardBacking", &D::_cardBacking), F::Field("_sourceIcon", &D::_sourceIcon),
             F::Field("_characterLevelBacking", &D::_characterLevelBacking),
             F::Field("_characterLevelText", &D::_characterLevelText),
             F::Field("_upgradeArrow", &D::_upgradeArrow, D()._upgradeArrow),
             F::Field("_maxedDiamond", &D::_maxedDiamond, D()._maxedDiamond),
             F::Field("_levelCircle", &D::_levelCircle, D()._levelCircle),
             F::Field("_grayCard", &D::_grayCard, D()._grayCard)});
        return true;
    }();
    (void)once;
}

// --- BonusListingRow ---

void BonusListingRow::SetSourceName(const std::string& name) {
    DialogParts::SetLabel(_sourceNameText, name);
}

void BonusListingRow::SetCostumeIconShown(bool shown) {
    if (Engine::Node* icon = _costumeIcon.Get())
        icon->SetActive(shown);
}

// The sprite is set even when null, so the image does not keep the icon of an earlier call, and
// the node is then hidden to avoid an empty image.
void BonusListingRow::SetInfluenceIcon(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* icon = _influenceIcon.Get()) {
        icon->SetSprite(sprite);
        icon->node()->SetActive(sprite != nullptr);
    }
}

void BonusListingRow::SetInfluenceTypeIcon(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* icon = _multiplierTypeIcon.Get()) {
        icon->SetSprite(sprite);
        icon->node()->SetActive(sprite != nullptr);
    }
}

// Shows the current multiplier and, only when the next level is higher, the arrow and the next
// value. With 1.25 and 1.5 both values and the arrow show; with 1.5 and 1.5 only the current value
// is left. A NaN on either side makes the comparison false and also hides the next value.
void BonusListingRow::SetMultipliers(double current, double next) {
    DialogParts::SetLabel(_currentValue, Multiplier(current));
    const bool grows = current < next;
    if (Engine::Node* arrow = _arrow.Get())
        arrow->SetActive(grows);
    if (Engine::RichText* text = _nextValue.Get()) {
        text->node()->SetActive(grows);
        text->SetText(grows ? Multiplier(next) : std::string());
    }
}

void BonusListingRow::RegisterType() {
    static const bool once = [] {
        // A row refers to a card component, so the card type is registered first; the dialog in
        // turn registers rows before itself.
        BonusListingCharacterCard::RegisterType();
        using F = Engine::Fields;
        using D = BonusListingRow;
        F::Register<D, Engine::SerializableComponent>(
            "BonusListingRow",
            {F::Field("_panel", &D::_panel), F::Field("_influenceIcon", &D::_influenceIcon),
             F::Field("_multiplierTypeIcon", &D::_multiplierTypeIcon),
             F::Field("_costumeIcon", &D::_costumeIcon), F::Field("_arrow", &D::_arrow),
             F::Field("_sourceNameText", &D::_sourceNameText), F::Field("_currentValue", &D::_currentValue),
             F::Field("_nextValue", &D::_nextValue),
             F::Field("bonusListingCharacterCard", &D::bonusListingCharacterCard)});
        return true;
    }();
    (void)once;
}

// --- BonusListingDialog ---

struct BonusListingDialog::Page : IPageable {
    // A page item is one row, not a whole page: the cloned node to show or hide, and the index of
    // its data in _entries. The index stays right only while entries are appended and the
    // paginator is replaced whenever _entries is cleared.
    Engine::Ref<Engine::Node> node;
    size_t entry = 0;
};

// Takes a snapshot of a costume's combined perks at its present level and one level on. Later
// upgrades do not change it, so callers build it anew for each fill. The lists get one element per
// bonus, in the order of bonuses(), which CreateCostumeBonusList relies on.
BonusListingDialog::CostumeBonusInfo BonusListingDialog::CostumeBonusInfo::Make(
    std::shared_ptr<CharacterData> character, std::shared_ptr<CostumeData> costumeData,
    std::shared_ptr<IUpgradeable> costume) {
    CostumeBonusInfo info;
    info.characterData = std::move(character);
    info.costumeData = std::move(costumeData);
    info.costume = std::move(costume);
    // A costume without an owned upgradeable is treated as level 1, so its first-level bonuses are
    // still listed.
    info.level = info.costume != nullptr ? info.costume->GetUpgradeLevel() : 1;
    // At INT32_MAX the next level stays the same, since adding one would be signed overflow; both
    // perk lists then come out equal and the row shows no growth.
    const int32_t next = info.level < INT32_MAX ? info.level + 1 : info.level;
    if (info.costumeData != nullptr)
        for (const std::shared_ptr<CostumeBonusData>& bonus : info.costumeData->bonuses()) {
            // A null bonus still gets a pair of default perks, all at 1x. Skipping it would shift
            // every later perk onto the wrong bonus.
            if (bonus == nullptr) {
                info.currentPerks.emplace_back();
                info.nextPerks.emplace_back();
                continue;
            }
            // From 1x, so that a bonus of +25% reads x1.25 (as the totals count it).
            info.currentPerks.push_back(UpgradePerkUtilities::CombineAdditivePerks(
                bonus->GetPerksUpToUpgradeLevel(info.level), true));
            // Both lists are cumulative rather than per level: at level 2, current combines the
            // perks up to level 2 and next combines those up to level 3, so next already includes
            // current.
            info.nextPerks.push_back(
                UpgradePerkUtilities::CombineAdditivePerks(bonus->GetPerksUpToUpgradeLevel(next), true));
        }
    return info;
}

// Connects the three buttons and hides the templates. The returned click handles are kept in
// members because the handlers capture this and have to be dropped with the dialog.
void BonusListingDialog::Awake() {
    _nextClick = DialogParts::OnClick(_nextPageButton, [this] { HandleNextPageButtonPress(); });
    _previousClick = DialogParts::OnClick(_previousPageButton, [this] { HandlePreviousPageButtonPress(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
    // The templates are used only as sources for clones; left active, they would show up as an
    // extra, unfilled row.
    for (Engine::NodeReference* templ : {&_bonusBlueprint, &_headerCharacterPerkBlueprint})
        if (Engine::Node* node = templ->Get())
            node->SetActive(false);
}

// The click handles go first, so that no button can call into the dialog while the base class
// tears it down.
void BonusListingDialog::OnDestroy() {
    _nextClick = {};
    _previousClick = {};
    _closeClick = {};
    DialogBase::OnDestroy();
}

// Negative, infinite and NaN durations give a dash. Below a minute the text has two decimals, so
// 2.5 reads "2.50s"; from exactly 60 seconds on, the friendly time format takes over.
std::string BonusListingDialog::DurationText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        return "-";
    if (seconds >= 60)
        return FormattingUtilities::GetFormattedFriendlyTimeWithSpaces(
            Engine::TimeSpan::FromSeconds(seconds));
    return Engine::Format("{0:0.00}", seconds) + "s";
}

// The paginator and the cleared entries must be in place before a fill, because AddRow refuses to
// make rows without a paginator and numbers its pages by the size of _entries. A source that is
// neither a Business nor a Character, null included, leaves the list empty and the headers
// untouched.
void BonusListingDialog::Setup(std::shared_ptr<IUpgradeable> upgradeable) {
    // A page size of zero or less is raised to 1, so that the paginator always gets a positive
    // size.
    const int32_t pageSize = _numBonusesPerPage > 0 ? _numBonusesPerPage : 1;
    _bonusPaginator = std::make_unique<Paginator>(pageSize, _allowPartialPages);
    _entries.clear();
    // Held for the dialog's life: the rows read the source's data.
    _heldSource = {upgradeable};
    if (auto business = std::dynamic_pointer_cast<Business>(upgradeable))
        FillForBusiness(*business);
    else if (auto character = std::dynamic_pointer_cast<Character>(upgradeable))
        FillForCharacter(*character);
    UpdatePagedDisplay();
}

// Collects the unlocked costumes of a character that carry at least one bonus, in the order of the
// design data. Null character data gives an empty list.
std::vector<BonusListingDialog::CostumeBonusInfo> BonusListingDialog::UnlockedCostumeBonuses(
    const std::shared_ptr<CharacterData>& character) const {
    std::vector<CostumeBonusInfo> infos;
    if (character == nullptr)
        return infos;
    const ScreenServices services = ScreenServices::Current();
    for (const std::shared_ptr<CostumeData>& costume : character->allCostumeData()) {
        if (costume == nullptr || !costume->HasBonuses() || !costume->IsUnlocked())
            continue;
        // Stays null without a player collection; Make then falls back to level 1.
        std::shared_ptr<IUpgradeable> owned;
        if (services.collection != nullptr)
            owned = services.collection->GetUpgradeableFromData(UpgradeableType::Costume, *costume);
        infos.push_back(CostumeBonusInfo::Make(character, costume, std::move(owned)));
    }
    return infos;
}

// Fills the business header, then walks the player's characters and adds payout and timer rows for
// those that act on this business, each followed by the rows of that character's unlocked
// costumes. Row order is thus the collection's order.
void BonusListingDialog::FillForBusiness(Business& business) {
    const ScreenServices services = ScreenServices::Current();
    Show(_headerBusiness, true);
    Show(_headerCharacter, false);
    DialogParts::SetLabel(_headerBusinessNameText, business.GetDisplayName());

    const double payout = business.GetCurrentPayout();
    const double duration = business.GetTimerDuration();
    if (services.texts != nullptr)
        DialogParts::SetLabel(_headerBusinessCashPerSecLabel,
                              services.texts->Get(CharacterTexts::allStatsCashPerSec).GetLocalized());
    // A rate is shown only for a built business that collects by itself; otherwise the text is the
    // localised "not applicable". A payout of 100 over 4 seconds gives 25. A duration of zero or
    // less is replaced by 1, which avoids dividing by zero and shows the plain payout.
    if (business.isBuilt() && business.hasAutoCollect())
        DialogParts::SetLabel(_headerBusinessCashPerSecText, Amount(payout / (duration > 0 ? duration : 1)));
    else
        DialogParts::SetLabel(_headerBusinessCashPerSecText,
                              services.texts != nullptr
                                  ? services.texts->Get(CharacterTexts::notApplicable).GetLocalized()
                                  : std::string());
    DialogParts::SetLabel(_headerBusinessDurationText, DurationText(duration));
    DialogParts::SetLabel(_headerBusinessPayoutText, Amount(payout));

    const BusinessData* definition = business.businessData();
    // The header is already complete here, so without a collection the dialog still opens, just
    // with no rows.
    if (services.collection == nullptr)
        return;
    for (const std::shared_ptr<ICharacter>& owned : services.collection->characters()) {
        auto character = std::dynamic_pointer_cast<Character>(owned);
        if (character == nullptr)
            continue;
        const std::shared_ptr<CharacterData> data =
            std::dynamic_pointer_cast<CharacterData>(character->abstractCharacterData());
        if (data == nullptr)
            continue;
        const BusinessInfluence influence = data->businessInfluence;
        // A character tied to one business is matched by the address of the design data, not by
        // its contents, so both sides must refer to the same loaded object.
        const bool applies = influence == BusinessInfluence::All ||
                             (influence == BusinessInfluence::One && definition != nullptr &&
                              data->upgradeBusinessData() == definition);
        // Maxed is the starting assumption: a character whose next cost is null or not an
        // UpgradeCosts keeps it. Finding such a cost clears it and lets the card count decide
        // whether the arrow shows.
        bool maxed = true;
        bool available = false;
        // Held: the cost is made for the question and read below.
        const std::shared_ptr<const IUpgradeCost> nextCost = character->GetUpgradeCosts();
        if (const auto* costs = dynamic_cast<const UpgradeCosts*>(nextCost.get())) {
            maxed = false;
            // The card service is asked first and the character's own count is used only without
            // one. Holding exactly the cost is enough: 10 cards held against a cost of 10 counts
            // as available.
            const int32_t held =
                services.cards != nullptr
                    ? services.cards->GetCardAmount(services.Content(), data->GetLegacyCardType())
                    : character->GetNumberOfOwnedCards();
            available = held >= costs->cards();
        }
        const int32_t level = character->GetUpgradeLevel();
        if (applies) {
            // Guards the increment against signed overflow, as in CostumeBonusInfo::Make.
            const int32_t nextLevel = level < INT32_MAX ? level + 1 : level;
            const double payoutNow = character->GetPayoutMultiplier();
            const double payoutNext = character->GetPayoutMultiplier(nextLevel);
            // Testing the next level too keeps a bonus that only starts there: now 1 and next 1.5
            // gives a row, while 1 and 1 gives none. Payout and speed are tested separately, so
            // one character may add two rows.
            if (payoutNow > 1 || payoutNext > 1)
                CreateBonusPerkItemForBusiness(*data, data->upgradeBusinessData(), influence,
                                               UpgradePerkType::Payout, payoutNow, payoutNext, nullptr, level,
                                               maxed, available);
            const double speedNow = character->GetTimerReductionMultiplier();
            const double speedNext = character->GetTimerReductionMultiplier(nextLevel);
            if (speedNow > 1 || speedNext > 1)
                CreateBonusPerkItemForBusiness(*data, data->upgradeBusinessData(), influence,
                                               UpgradePerkType::TimerReduction, speedNow, speedNext, nullptr,
                                               level, maxed, available);
        }
        // A costume's bonus counts whether or not the character itself applies.
        CreateCostumeBonusList(UnlockedCostumeBonuses(data), definition);
    }
}

// Fills the character header and adds rows only for its unlocked costumes' bonuses. The
// character's own perks go into the header instead.
void BonusListingDialog::FillForCharacter(Character& character) {
    const ScreenServices services = ScreenServices::Current();
    const std::shared_ptr<CharacterData> data =
        std::dynamic_pointer_cast<CharacterData>(character.abstractCharacterData());
    // The backing is decoration: a missing service, a null sprite or an exception leaves the
    // background as it was, and the fill goes on.
    if (services.core != nullptr && data != nullptr)
        if (Engine::Image* background = _background.Get())
            try {
                if (auto sprite = services.core->GetPanelBackingForRarity(UpgradeableType::Character,
                                                                          data->GetRarity()))
                    background->SetSprite(sprite);
            } catch (const std::exception& error) {
                Debug::LogError(std::string(kLog) + "no panel backing: " + error.what());
            }
    Show(_headerBusiness, false);
    Show(_headerCharacter, true);
    if (services.texts != nullptr)
        DialogParts::SetLabel(_headerCharacterTitleText,
                              services.texts->Get(CharacterTexts::allStatsTitle).GetLocalized());
    if (Engine::Image* icon = _headerCharacterInfluenceIcon.Get()) {
        // Starts null, so missing art, missing data or a failed lookup all end in the same place
        // below, where the icon is cleared and hidden.
        std::shared_ptr<Engine::Sprite> sprite;
        const std::shared_ptr<ArtConfigurationData> art =
            services.core != nullptr ? services.core->artConfigurationData() : nullptr;
        if (art != nullptr && data != nullptr)
            try {
                sprite = GetCharacterInfluenceIcon(*art, data.get(), nullptr, {});
            } catch (const std::exception& error) {
                Debug::LogError(std::string(kLog) + "no influence icon: " + error.what());
            }
        icon->SetSprite(sprite);
        icon->node()->SetActive(sprite != nullptr);
    }
    // These perk items are made straight in the header's container and not through AddRow, so they
    // take no place on the pages and stay visible while paging.
    if (Engine::Node* perks = _headerCharacterPerksContainer.Get())
        if (const Engine::Node* rowTemplate = _headerCharacterPerkBlueprint.Get())
            UpgradePerkItem::TryToCreateAllAvailableCharacterPerks(character, *rowTemplate, *perks, false);
    // The null filter lists the costume bonuses without matching them to a business.
    CreateCostumeBonusList(UnlockedCostumeBonuses(data), nullptr);
}

// Turns costume bonuses into rows. A null filter gives character-form rows for them all; otherwise
// only bonuses acting on every business or on the filter itself become rows, in business form.
void BonusListingDialog::CreateCostumeBonusList(const std::vector<CostumeBonusInfo>& infos,
                                                const BusinessData* filter) {
    for (const CostumeBonusInfo& info : infos) {
        if (info.costumeData == nullptr || info.characterData == nullptr)
            continue;
        const std::vector<std::shared_ptr<CostumeBonusData>> bonuses = info.costumeData->bonuses();
        // The bonuses are fetched again here, while the perks date from when the info was made.
        // Bounding the index by all three sizes keeps it in range should the lists differ in
        // length.
        for (size_t i = 0; i < bonuses.size() && i < info.currentPerks.size() && i < info.nextPerks.size();
             ++i) {
            const std::shared_ptr<CostumeBonusData>& bonus = bonuses[i];
            if (bonus == nullptr)
                continue;
            const UpgradePerk& current = info.currentPerks[i];
            const UpgradePerk& next = info.nextPerks[i];
            // True when the bonus gives something now or will at the next level, the same test
            // FillForBusiness applies to a character's own multipliers.
            const auto grows = [&](UpgradePerkType type) {
                return PerkValue(current, type) > 1 || PerkValue(next, type) > 1;
            };
            if (filter == nullptr) {
                const std::string name = info.costumeData->displayName();
                // Tap bonuses are added without the grows test, so one can appear even at x1, and
                // the continue keeps their payout and timer values from being listed as well.
                if (bonus->businessInfluence == BusinessInfluence::TapPower) {
                    CreateBonusPerkItemForCharacter(*bonus, name, UpgradePerkType::TapPower,
                                                    PerkValue(current, UpgradePerkType::TapPower),
                                                    PerkValue(next, UpgradePerkType::TapPower));
                    continue;
                }
                for (UpgradePerkType type : {UpgradePerkType::Payout, UpgradePerkType::TimerReduction})
                    if (grows(type))
                        CreateBonusPerkItemForCharacter(*bonus, name, type, PerkValue(current, type),
                                                        PerkValue(next, type));
                continue;
            }
            // Narrows the bonus to the two influences a business row can have. Tap bonuses, and
            // those tied to another business, end at the continue and add nothing to this list.
            BusinessInfluence influence;
            if (bonus->businessInfluence == BusinessInfluence::All)
                influence = BusinessInfluence::All;
            else if (bonus->businessInfluence == BusinessInfluence::One &&
                     bonus->upgradeBusinessData() == filter)
                influence = BusinessInfluence::One;
            else
                continue;
            // The last two arguments are fixed to false, so costume rows show the costume's level
            // in the plain circle badge, never the maxed or arrow one.
            for (UpgradePerkType type : {UpgradePerkType::Payout, UpgradePerkType::TimerReduction})
                if (grows(type))
                    CreateBonusPerkItemForBusiness(*info.characterData, filter, influence, type,
                                                   PerkValue(current, type), PerkValue(next, type),
                                                   info.costumeData.get(), info.level, false, false);
        }
    }
}

// Adds a row for one multiplier of a character or, when skin is given, of that character's
// costume. The skin then supplies the name, level icon and head picture, while the character
// remains the fallback for the picture.
void BonusListingDialog::CreateBonusPerkItemForBusiness(CharacterData& character,
                                                        const BusinessData* business,
                                                        BusinessInfluence influence, UpgradePerkType type,
                                                        double current, double next, const CostumeData* skin,
                                                        int32_t level, bool maxed, bool upgradeAvailable) {
    const ScreenServices services = ScreenServices::Current();
    BonusListingEntry entry;
    entry.form = BonusListingEntry::Form::Business;
    CharacterData& data = character;
    entry.sourceName = skin != nullptr ? skin->displayName() : data.displayName();
    entry.influence = influence;
    entry.type = type;
    entry.current = current;
    entry.next = next;
    entry.costumeShown = skin != nullptr;
    entry.levelShown = true;
    entry.level = level;
    entry.maxed = maxed;
    entry.upgradeAvailable = upgradeAvailable;
    // The row has to exist before its card and icons can be filled. When AddRow fails it has
    // stored no entry either, so returning here leaves the list and the pages consistent.
    BonusListingRow* row = AddRow(entry);
    if (row == nullptr)
        return;
    if (BonusListingCharacterCard* card = row->card()) {
        std::shared_ptr<Engine::Sprite> head =
            skin != nullptr ? skin->GetDisplayIcon() : data.defaultHeadSprite();
        // Covers both sources above: a costume without a display icon and a character without a
        // default head each fall back to the character's display icon. If that is null too,
        // SetSourceIcon hides the picture.
        if (head == nullptr)
            head = data.GetDisplayIcon();
        card->SetSourceIcon(head, true);
        card->SetCharacterLevelDisplay(level, maxed, upgradeAvailable);
    }
    row->SetInfluenceIcon(InfluenceIcon(services, influence, business));
    row->SetInfluenceTypeIcon(PerkTypeIcon(services, type));
}

// Adds a row in character form: every row gets the same large costume icon, unmirrored, and no
// level badge, so the costumes are told apart by name. The entry's level fields keep their
// defaults.
void BonusListingDialog::CreateBonusPerkItemForCharacter(const CostumeBonusData& bonus,
                                                         const std::string& costumeName, UpgradePerkType type,
                                                         double current, double next) {
    const ScreenServices services = ScreenServices::Current();
    BonusListingEntry entry;
    entry.form = BonusListingEntry::Form::Character;
    entry.sourceName = costumeName;
    entry.influence = bonus.businessInfluence;
    entry.type = type;
    entry.current = current;
    entry.next = next;
    BonusListingRow* row = AddRow(entry);
    if (row == nullptr)
        return;
    if (BonusListingCharacterCard* card = row->card()) {
        std::shared_ptr<Engine::Sprite> icon;
        if (services.core != nullptr)
            if (const auto* reference = services.core->costumeIconLarge())
                icon = Moorfield::Services::AssetManagement::LoadedAsset(*reference);
        card->SetSourceIcon(icon, false);
        card->HideCharacterLevelDisplay();
    }
    row->SetInfluenceIcon(InfluenceIcon(services, bonus.businessInfluence, bonus.upgradeBusinessData()));
    row->SetInfluenceTypeIcon(PerkTypeIcon(services, type));
}

// Clones the template into the container and records the row in _entries and the paginator
// together. Returns null, with nothing recorded, when a part is missing or the clone has no
// BonusListingRow. The node tree owns the returned row; callers use it only to finish filling it.
BonusListingRow* BonusListingDialog::AddRow(const BonusListingEntry& entry) {
    const Engine::Node* rowTemplate = _bonusBlueprint.Get();
    Engine::Node* container = _bonusContainer.Get();
    if (rowTemplate == nullptr || container == nullptr || _bonusPaginator == nullptr)
        return nullptr;
    Engine::Node* made = Engine::Documents::Clone(*rowTemplate, container);
    auto* row = made != nullptr ? made->GetComponent<BonusListingRow>() : nullptr;
    if (row == nullptr) {
        Debug::LogError(std::string(kLog) + "the row template carries no BonusListingRow");
        // The clone is already a child of the container, so it is destroyed rather than left there
        // as a stray node.
        if (made != nullptr)
            Engine::Node::Destroy(made);
        return nullptr;
    }
    // Rows are made for every page at once; starting hidden keeps those of later pages out of view
    // until UpdatePagedDisplay picks the current ones.
    made->SetActive(false);
    row->SetSourceName(entry.sourceName);
    row->SetCostumeIconShown(entry.costumeShown);
    row->SetMultipliers(entry.current, entry.next);
    auto page = std::make_shared<Page>();
    page->node = Engine::Ref<Engine::Node>(made);
    // Taken before the push, the size is the index the new entry is about to get: with 3 entries
    // stored, the page gets 3.
    page->entry = _entries.size();
    _entries.push_back(entry);
    _bonusPaginator->Add(page);
    return row;
}

// Returns the data behind the rows of the current page, in page order. The pointers lead into
// _entries, so they must not be kept past the next Setup, which clears it.
std::vector<const BonusListingEntry*> BonusListingDialog::shownEntries() const {
    std::vector<const BonusListingEntry*> shown;
    if (_bonusPaginator == nullptr)
        return shown;
    for (const std::shared_ptr<IPageable>& item : _bonusPaginator->GetCurrent())
        if (const auto* page = dynamic_cast<const Page*>(item.get());
            page != nullptr && page->entry < _entries.size())
            shown.push_back(&_entries[page->entry]);
    return shown;
}

// Hides every child of the container, then shows the current page's rows, so no caller has to know
// which page was shown before. Needed after each fill and each page change.
void BonusListingDialog::UpdatePagedDisplay() {
    if (Engine::Node* container = _bonusContainer.Get())
        for (Engine::Node* child : container->children())
            child->SetActive(false);
    if (_bonusPaginator == nullptr)
        return;
    for (const std::shared_ptr<IPageable>& item : _bonusPaginator->GetCurrent())
        if (const auto* page = dynamic_cast<const Page*>(item.get()))
            if (Engine::Node* node = page->node.Get())
                node->SetActive(true);
    SetPageButton(_nextPageButton, _bonusPaginator->HasNextPage());
    SetPageButton(_previousPageButton, _bonusPaginator->HasPreviousPage());
    const int32_t size = _bonusPaginator->pageSize() > 0 ? _bonusPaginator->pageSize() : 1;
    // Rounds up, so a remainder counts as a page: 10 rows at 9 per page give (10 + 8) / 9 = 2. An
    // empty list gives 0, raised to 1 so that the label never ends in "/ 0".
    const int32_t pages = std::max<int32_t>(1, (_bonusPaginator->total() + size - 1) / size);
    DialogParts::SetLabel(_pageText, std::to_string(_bonusPaginator->currentPageDisplayNumber()) + " / " +
                                         std::to_string(pages));
}

void BonusListingDialog::HandleNextPageButtonPress() {
    // The display is rebuilt only when the paginator reports that it moved, so a press on the last
    // page changes nothing.
    if (_bonusPaginator != nullptr && _bonusPaginator->HasNextPage() && _bonusPaginator->TryNextPage())
        UpdatePagedDisplay();
}

void BonusListingDialog::HandlePreviousPageButtonPress() {
    if (_bonusPaginator != nullptr && _bonusPaginator->TryPreviousPage())
        UpdatePagedDisplay();
}

void BonusListingDialog::RegisterType() {
    static const bool once = [] {
        // Registering the dialog also brings in the component types its templates are built from,
        // so a caller needs only this one call.
        BonusListingRow::RegisterType();
        UpgradePerkItem::RegisterType();
        using F = Engine::Fields;
        using D = BonusListingDialog;
        F::Register<D, Engine::SerializableComponent>(
            "BonusListingDialog",
            {F::Field("_background", &D::_background),
             F::Field("_headerBusiness", &D::_headerBusiness),
             F::Field("_headerBusinessNameText", &D::_headerBusinessNameText),
             F::Field("_headerBusinessCashPerSecLabel", &D::_headerBusinessCashPerSecLabel),
             F::Field("_headerBusinessCashPerSecText", &D::_headerBusinessCashPerSecText),
             F::Field("_headerBusinessPayoutText", &D::_headerBusinessPayoutText),
             F::Field("_headerBusinessDurationText", &D::_headerBusinessDurationText),
             F::Field("_headerCharacter", &D::_headerCharacter),
             F::Field("_headerCharacterTitleText", &D::_headerCharacterTitleText),
             F::Field("_headerCharacterInfluenceIcon", &D::_headerCharacterInfluenceIcon),
             F::Field("_headerCharacterPerksContainer", &D::_headerCharacterPerksContainer),
             F::Field("_headerCharacterPerkBlueprint", &D::_headerCharacterPerkBlueprint),
             F::Field("_bonusContainer", &D::_bonusContainer),
             F::Field("_bonusBlueprint", &D::_bonusBlueprint),
             F::Field("_nextPageButton", &D::_nextPageButton),
             F::Field("_previousPageButton", &D::_previousPageButton),
             F::Field("_closeButton", &D::_closeButton),
             F::Field("_pageText", &D::_pageText),
             F::Field("_numBonusesPerPage", &D::_numBonusesPerPage, int32_t(9)),
             F::Field("_allowPartialPages", &D::_allowPartialPages, true)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
