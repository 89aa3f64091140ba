#pragma once
// CardRewardDialog (lookup key "CardRewardDialog"): one rewarded card with
// its quantity: the cards of a character, repeater, costume or business, or a
// currency. Closing it cleans its cards up before onClosed is raised.
//
// The cards are copies of the blueprint's own card templates, one per kind.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "characters/ports/ICardDisplay.h"
#include "data/records/UpgradeableType.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class CurrencyData;
class IProgressData;
class ShardData;

namespace Features::Screens::CharacterScreen {

class CardRewardDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "CardRewardDialog";

    Engine::ComponentReference<Engine::RichText> _title;
    Engine::ComponentReference<Engine::RichText> _okButtonText;
    Engine::ComponentReference<Engine::Button> _okButton;
    Engine::NodeReference _cardContainer;
    // One card template per kind of upgradeable item, and the currency's.
    Engine::NodeReference _characterCardBlueprint;
    Engine::NodeReference _repeaterCardBlueprint;
    Engine::NodeReference _costumeCardBlueprint;
    Engine::NodeReference _businessCardBlueprint;
    Engine::NodeReference _currencyCardBlueprint;
    Engine::NodeReference _shardCardBlueprint;

    // The card of the item's kind; a kind without a template shows no card.
    void Initialize(std::shared_ptr<IProgressData> item, double quantity);

    const std::vector<ICardDisplay*>& cards() const { return _cardDisplays; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    void InternalInitialize();
    void RenderReward(const Engine::Node* blueprint, std::shared_ptr<IProgressData> item, double quantity);

    std::vector<ICardDisplay*> _cardDisplays;
    std::vector<Engine::Ref<Engine::Node>> _cardNodes;
    Engine::Subscription _okClick;
};

}  // namespace Features::Screens::CharacterScreen
