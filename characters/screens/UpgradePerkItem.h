#pragma once
// UpgradePerkItem: one row of what an upgrade gives for one perk type: an
// icon, the value now ("x1.5"), and, when the next level improves it, an
// arrow and the next value. Rows are made for a character, a business or a
// costume bonus (a repeater's rows need its rewards, not built yet).
// UpgradePerkItemWithBusinessIcon adds the icon of what a costume bonus acts on.
//
// Rows are copies of a template node (the blueprint's own row), made inactive
// in the template and shown in the copy.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/records/UpgradePerkType.h"
#include "economy/records/UpgradePerk.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"

class Business;
class Character;
class CostumeBonusData;

namespace Features::Screens::CharacterScreen {

class UpgradePerkItem : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _leftIcon;
    Engine::ComponentReference<Engine::RichText> _currentValue;
    Engine::ComponentReference<Engine::RichText> _nextValue;  // may be absent
    Engine::NodeReference _arrow;
    // The row's own pictures of the perk kinds, shown where the configuration names none.
    std::shared_ptr<const Engine::Sprite> _timerReductionIcon;
    std::shared_ptr<const Engine::Sprite> _discountIcon;
    std::shared_ptr<const Engine::Sprite> _tapPowerIcon;

    // A character's row: Payout, TimerReduction or TapPower; any other type
    // throws Engine::NotImplementedException.
    void Setup(Character& character, UpgradePerkType type, bool showCurrentOnly);
    // A costume bonus's row from the combined perks now and at the next level.
    void Setup(UpgradePerkType type, const UpgradePerk& current, const UpgradePerk& next,
               bool showCurrentOnly);
    // A business's row: Payout or TimerReduction (TapPower shows nothing);
    // others throw Engine::NotImplementedException.
    void Setup(Business& business, UpgradePerkType type, bool showCurrentOnly);
    void ToggleRewardIcon(bool shown);

    // The rows of every perk type the character has at its next level or had
    // up to now, in the order Payout, TimerReduction, Discount, TapPower,
    // Reward, each a copy of the template under the container.
    static std::vector<UpgradePerkItem*> TryToCreateAllAvailableCharacterPerks(
        Character& character, const Engine::Node& rowTemplate, Engine::Node& container, bool showCurrentOnly);
    static UpgradePerkItem* CreatePerkItem(Character& character, const Engine::Node& rowTemplate,
                                           Engine::Node& container, bool showCurrentOnly,
                                           UpgradePerkType type);

    static void RegisterType();

protected:
    void Awake() override;
    // The configuration's icon of the perk type, else the row's own picture of it.
    std::shared_ptr<const Engine::Sprite> IconFor(UpgradePerkType type) const;
    // "x" values; the arrow and next value only when shown and improving.
    void Show(double current, double next, bool showNext);
};

class UpgradePerkItemWithBusinessIcon : public UpgradePerkItem {
public:
    Engine::ComponentReference<Engine::Image> bonusIcon;

    // The icon of what the bonus acts on; hidden without one.
    void SetBonusIcon(const CostumeBonusData& bonus);
    // A tap-power row shows its bonus icon only (the two icons would be the same).
    void AvoidDoubleBongoTapIcons(UpgradePerkType type);

    static void RegisterType();
};

namespace Utilities {
// The bonus's perks of levels 1 to `level` and 1 to `level` + 1, combined
// additively without the 1x start, and the perk types they show. Empty
// when there is nothing to show.
struct BonusPerks {
    UpgradePerk current{0, 0, 0, 0};
    UpgradePerk next{0, 0, 0, 0};
    std::vector<UpgradePerkType> types;
};
BonusPerks GetCurrentAndNextPerksWithTypes(const CostumeBonusData& bonus, int32_t level);
}  // namespace Utilities

}  // namespace Features::Screens::CharacterScreen
