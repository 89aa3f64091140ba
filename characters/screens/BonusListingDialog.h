#pragma once
// BonusListingDialog (lookup key "BonusListingDialog"): every bonus acting on
// one business or one character, as pages of bonus rows.
//
// For a business: a header with its name, payout, cycle time and cash per
// second, then a row for each owned character whose payout or speed boosts it
// (influence All, or One on this business), and for each unlocked costume
// bonus of any owned character that acts on it. For a character: a header
// with its own perks, then a row per bonus of its unlocked costumes (tap-power
// bonuses always, others when they give something now or at the next level).
//
// Rows are copies of the blueprint's row template (`_bonusBlueprint`, a node
// carrying a BonusListingRow), all made by Setup and hidden; paging only
// switches which `_numBonusesPerPage` of them are shown. The next and
// previous buttons are interactable while there is a page that way.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/Paginator.h"
#include "data/records/BusinessInfluence.h"
#include "data/records/UpgradePerkType.h"
#include "economy/records/UpgradePerk.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class Business;
class BusinessData;
class Character;
class CharacterData;
class CostumeBonusData;
class CostumeData;
class IUpgradeable;

namespace Features::Screens::CharacterScreen {

// The small card of a bonus row: the source's head on its card backing and
// its level badge. The badge's backing shows whether the source is maxed,
// can be upgraded now, or neither (colours of the blueprint).
class BonusListingCharacterCard : public Engine::SerializableComponent {
public:
    enum class LevelBadge { Hidden, Circle, Arrow, Maxed };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _cardBacking, _sourceIcon, _characterLevelBacking;
    Engine::ComponentReference<Engine::RichText> _characterLevelText;
    Engine::Color _upgradeArrow{0.25f, 0.7f, 0.3f, 1}, _maxedDiamond{0.35f, 0.7f, 0.95f, 1},
        _levelCircle{0.45f, 0.42f, 0.4f, 1}, _grayCard{0.35f, 0.35f, 0.35f, 1};

    void SetCardBacking(const std::shared_ptr<Engine::Sprite>& sprite);
    // A null sprite hides the icon; `flip` mirrors it.
    void SetSourceIcon(const std::shared_ptr<Engine::Sprite>& sprite, bool flip);
    void SetCharacterLevelDisplay(int32_t level, bool characterMaxed, bool characterUpgradeAvailable);
    void HideCharacterLevelDisplay();
    void SetGrayScale();

    LevelBadge levelBadge() const { return _badge; }
    bool sourceIconFlipped() const { return _flipped; }

    static void RegisterType();

private:
    LevelBadge _badge = LevelBadge::Hidden;
    bool _flipped = false;
};

// One bonus row: who gives it (card, name, costume mark), what it acts on,
// the kind of bonus, and the multiplier now with an arrow to the next one.
class BonusListingRow : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _panel, _influenceIcon, _multiplierTypeIcon;
    Engine::NodeReference _costumeIcon, _arrow;
    Engine::ComponentReference<Engine::RichText> _sourceNameText, _currentValue, _nextValue;
    Engine::ComponentReference<BonusListingCharacterCard> bonusListingCharacterCard;

    void SetSourceName(const std::string& name);
    void SetCostumeIconShown(bool shown);
    void SetInfluenceIcon(const std::shared_ptr<Engine::Sprite>& sprite);
    void SetInfluenceTypeIcon(const std::shared_ptr<Engine::Sprite>& sprite);
    // "x{current}"; the arrow and "x{next}" only when the next is higher.
    void SetMultipliers(double current, double next);

    BonusListingCharacterCard* card() const { return bonusListingCharacterCard.Get(); }

    static void RegisterType();
};

// What one row shows, kept for the dialog's readers (and its tests).
struct BonusListingEntry {
    enum class Form { Business, Character };
    Form form = Form::Business;
    std::string sourceName;
    BusinessInfluence influence = BusinessInfluence::None;
    UpgradePerkType type = UpgradePerkType::Payout;
    double current = 1;
    double next = 1;
    bool costumeShown = false;
    // Business rows: the level badge.
    bool levelShown = false;
    int32_t level = 0;
    bool maxed = false;
    bool upgradeAvailable = false;
};

class BonusListingDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "BonusListingDialog";

    // A costume bonus source: the character, the player's costume (none when
    // not owned) and, per bonus of the costume in order, the combined perks
    // at the costume's level and at the next.
    struct CostumeBonusInfo {
        std::shared_ptr<CharacterData> characterData;
        std::shared_ptr<IUpgradeable> costume;
        std::shared_ptr<CostumeData> costumeData;
        int32_t level = 1;
        std::vector<UpgradePerk> currentPerks;
        std::vector<UpgradePerk> nextPerks;

        static CostumeBonusInfo Make(std::shared_ptr<CharacterData> character,
                                     std::shared_ptr<CostumeData> costumeData,
                                     std::shared_ptr<IUpgradeable> costume);
    };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _background;
    Engine::NodeReference _headerBusiness;
    Engine::ComponentReference<Engine::RichText> _headerBusinessNameText, _headerBusinessCashPerSecLabel,
        _headerBusinessCashPerSecText, _headerBusinessPayoutText, _headerBusinessDurationText;
    Engine::NodeReference _headerCharacter;
    Engine::ComponentReference<Engine::RichText> _headerCharacterTitleText;
    Engine::ComponentReference<Engine::Image> _headerCharacterInfluenceIcon;
    Engine::NodeReference _headerCharacterPerksContainer, _headerCharacterPerkBlueprint;
    Engine::NodeReference _bonusContainer, _bonusBlueprint;
    Engine::ComponentReference<Engine::Button> _nextPageButton, _previousPageButton, _closeButton;
    Engine::ComponentReference<Engine::RichText> _pageText;
    int32_t _numBonusesPerPage = 9;
    bool _allowPartialPages = true;

    // A business or a character; anything else leaves the dialog empty.
    void Setup(std::shared_ptr<IUpgradeable> upgradeable);
    void HandleNextPageButtonPress();
    void HandlePreviousPageButtonPress();
    void UpdatePagedDisplay();

    // Every row made, in order, and the rows of the page shown.
    const std::vector<BonusListingEntry>& entries() const { return _entries; }
    std::vector<const BonusListingEntry*> shownEntries() const;
    const Paginator* paginator() const { return _bonusPaginator.get(); }

    // The header's cycle time: from 60 seconds the friendly time with
    // spaces, below it two decimals and "s" ("45.50s").
    static std::string DurationText(double seconds);

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Page;

    void FillForBusiness(Business& business);
    void FillForCharacter(Character& character);
    std::vector<CostumeBonusInfo> UnlockedCostumeBonuses(
        const std::shared_ptr<CharacterData>& character) const;
    void CreateCostumeBonusList(const std::vector<CostumeBonusInfo>& infos, const BusinessData* filter);
    void CreateBonusPerkItemForBusiness(CharacterData& character, const BusinessData* business,
                                        BusinessInfluence influence, UpgradePerkType type, double current,
                                        double next, const CostumeData* skin, int32_t level, bool maxed,
                                        bool upgradeAvailable);
    void CreateBonusPerkItemForCharacter(const CostumeBonusData& bonus, const std::string& costumeName,
                                         UpgradePerkType type, double current, double next);
    BonusListingRow* AddRow(const BonusListingEntry& entry);

    std::unique_ptr<Paginator> _bonusPaginator;
    std::vector<BonusListingEntry> _entries;
    std::vector<std::shared_ptr<IUpgradeable>> _heldSource;
    Engine::Subscription _nextClick, _previousClick, _closeClick;
};

}  // namespace Features::Screens::CharacterScreen
