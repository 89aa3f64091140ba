#pragma once
// The small perk views several dialogs share:
// - PerkItem: one perk at the first level as "x{0}", with the icon of the
//   perk's kind and the icon of the business it acts on;
// - CharacterBusinessInfluenceDisplay: what a new character improves at its
//   first level (one display per perk type) and for which business;
// - CharacterScreenListPanelItemSmall: a small row of a character (name and
//   level) with a toggle that picks it.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "data/records/UpgradePerkType.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class AbstractCharacter;
class AbstractCharacterData;
class Character;
class CostumeBonusData;
class CostumeData;
class RepeaterData;

namespace Features::Screens::CharacterScreen {

class PerkItem : public Engine::SerializableComponent {
public:
    static constexpr int32_t kFirstLevel = 1;

    Engine::ComponentReference<Engine::Image> _leftIcon;
    Engine::ComponentReference<Engine::Image> _businessIcon;
    Engine::ComponentReference<Engine::RichText> _perkValue;

    // A character's perk at level 1: TapPower, TimerReduction or Payout;
    // others throw Engine::NotImplementedException. The left icon hides for
    // a character that acts on tap power.
    void Setup(const AbstractCharacterData& data, UpgradePerkType type);
    // A repeater's timer at level 1; other types throw Engine::NotImplementedException.
    void Setup(const RepeaterData& data, UpgradePerkType type);
    // A costume bonus's perks up to level 1, added up.
    void Setup(const CostumeData& costume, const CostumeBonusData& bonus, UpgradePerkType type);

    // What a character acts on: all businesses, its business's icon, or the
    // tap icon; none for no influence or a business it does not name.
    static std::shared_ptr<Engine::Sprite> GetBusinessIcon(const AbstractCharacterData& data);

    static void RegisterType();

private:
    void Show(const std::shared_ptr<Engine::Sprite>& left, double value, bool leftShown);
};

class CharacterBusinessInfluenceDisplay : public Engine::SerializableComponent {
public:
    struct UpgradePerkDisplay : Engine::Record {
        Engine::NodeReference container;
        Engine::ComponentReference<Engine::Image> icon;
        Engine::ComponentReference<Engine::RichText> textField;
    };

    Engine::ComponentReference<Engine::Image> _businessIcon;
    std::vector<UpgradePerkDisplay> _upgradePerkDisplays;

    // One display per perk type the first level improves, in the order
    // Payout, TimerReduction, Discount, TapPower, Reward; the rest hidden.
    void Setup(std::shared_ptr<AbstractCharacter> character);

    static void RegisterType();

private:
    std::shared_ptr<AbstractCharacter> _character;
};

class CharacterScreenListPanelItemSmall : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _nameText;
    Engine::ComponentReference<Engine::RichText> _levelText;
    Engine::ComponentReference<Engine::RichText> _descriptionText;
    Engine::ComponentReference<Engine::Toggle> _toggle;

    Engine::Toggle* toggle() const { return _toggle.Get(); }

    void Setup(std::shared_ptr<Character> character, std::function<void(Character&)> swapSelectCallback);
    // Name, "Level {0}" and the placeholder description.
    void Refresh();
    // Calls the swap callback with the character while the toggle is on.
    void HandleSwapButtonPressed();

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    std::function<void(Character&)> _swapSelectCallback;
    std::shared_ptr<Character> _character;
};

}  // namespace Features::Screens::CharacterScreen
