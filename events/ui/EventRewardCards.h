#pragma once
// The event's reward cards: one card blueprint per kind of crate item (the
// event UI settings name them by the item's class), each with a component
// derived from EventRewardCard. The event dialogs make one per milestone and
// initialise it with the item, locked (the lock shows and the card turns
// grey) or ticked. A card takes only an item of its own kind; any other item
// leaves it as it was. Quantities read "x12", "x1.5K" in the short number form.
//
// RewardIdOf names a reward the way the grants do ("Card_..", "Shard_..",
// "Liquors"...), so that a dialog can tell whether a freshly made fallback
// item is the reward the player already got.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class EventRewardBusinessCardDisplay;
class EventRewardCharacterCardDisplay;
class EventRewardCostumeCardDisplay;
class UpgradableCardDisplay;
namespace Moorfield::Core {
class Type;
}

class EventRewardCard : public Engine::SerializableComponent {
public:
    static constexpr const char* kGrayScaleShader = "Sprites/GrayScaleClip";

    Engine::NodeReference _lockIcon, _checkIcon;

    // Fills the card from the item (its quantity as drawn), then the lock (grey) and the tick.
    void Initialize(const DrawnCrateItem& item, bool showLock, bool showTick);
    // The grey material of a locked card; null while unlocked or without the shader.
    const std::shared_ptr<Engine::Material>& grayScaleMaterial() const { return _grayScaleMaterial; }

    // Registers every card kind and the crate item classes the settings name. Idempotent.
    static void RegisterTypes();

protected:
    virtual void OnInitialize(const DrawnCrateItem& item, bool locked) {
        (void)item;
        (void)locked;
    }
    void OnDestroy() override;

    std::shared_ptr<Engine::Material> _grayScaleMaterial;
};

class EventCardRewardCard : public EventRewardCard {
public:
    Engine::ComponentReference<EventRewardCharacterCardDisplay> _characterCard;
    Engine::ComponentReference<EventRewardBusinessCardDisplay> _businessCard;
    Engine::ComponentReference<EventRewardCostumeCardDisplay> _costumeCard;
    std::vector<Engine::ComponentReference<Engine::RichText>> _cardQuantityTexts;

protected:
    void OnInitialize(const DrawnCrateItem& item, bool locked) override;
};

class EventCharacterRewardCard : public EventRewardCard {
public:
    Engine::ComponentReference<EventRewardCharacterCardDisplay> _characterCard;

protected:
    void OnInitialize(const DrawnCrateItem& item, bool locked) override;
};

class EventCostumeRewardCard : public EventRewardCard {
public:
    Engine::ComponentReference<EventRewardCostumeCardDisplay> _costumeCard;

protected:
    void OnInitialize(const DrawnCrateItem& item, bool locked) override;
};

class EventZoltCoinsRewardCard : public EventRewardCard {
public:
    Engine::ComponentReference<Engine::RichText> _quantityText;

protected:
    void OnInitialize(const DrawnCrateItem& item, bool locked) override;
};

class EventLiquorRewardCard : public EventRewardCard {
public:
    Engine::ComponentReference<Engine::RichText> _quantityText;

protected:
    void OnInitialize(const DrawnCrateItem& item, bool locked) override;
};

class EventShardRewardCard : public EventRewardCard {
public:
    Engine::ComponentReference<UpgradableCardDisplay> _shardCard;

    // Opens the shard's info dialog (the card's button).
    void HandleCardPressed();
    Engine::ComponentReference<Engine::Button> _button;

protected:
    void OnInitialize(const DrawnCrateItem& item, bool locked) override;

    void Awake() override;

private:
    std::shared_ptr<CrateItemDataBase> _item;
    Engine::Subscription _click;
};

// The id a grant names the item by; empty for an item of no known kind.
std::string RewardIdOf(const CrateItemDataBase& item);
// The class the event UI settings name the item's card by (its kind: "CardCrateItemData",
// "LiquorsCrateItemData"...); null for an item of no known kind.
const Moorfield::Core::Type* RewardClassOf(const CrateItemDataBase& item);
// "x" and the amount in the short number form ("x12", "x1.5K"); "x0" for an amount that is no number.
std::string RewardQuantityText(double amount);
