/*
 * Shows one reward as a card copied from a template and closes on the OK button. Initialize resets
 * the lists and captions, picks a template by the item's kind, and hands both to RenderReward,
 * which clones the template, fills it and records the card. The card pointers and their nodes sit
 * in two lists that share one index, so they must grow and empty together. Awake has to run first,
 * because it hides the templates and connects the button. OnClosed cleans up the recorded cards
 * before the base dialog finishes closing.
 */
#include "characters/screens/CardRewardDialog.h"

#include <string>
#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/cards/CardPorts.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CurrencyData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

void CardRewardDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleCloseButtonPress(); });
    // Templates are switched off so that only their copies are seen; an unassigned one is skipped
    // here and leads to the warning in Initialize.
    for (Engine::NodeReference* templ :
         {&_characterCardBlueprint, &_repeaterCardBlueprint, &_costumeCardBlueprint, &_businessCardBlueprint,
          &_currencyCardBlueprint, &_shardCardBlueprint})
        if (Engine::Node* node = templ->Get())
            node->SetActive(false);
}

void CardRewardDialog::InternalInitialize() {
    _cardDisplays.clear();
    _cardNodes.clear();
    const DataManager* data = CardPorts::data();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    // Without texts the captions keep what they had, but Initialize still goes on to render the
    // card.
    if (texts == nullptr)
        return;
    if (Engine::RichText* title = _title.Get())
        title->SetText(texts->Get(CharacterTexts::tradeCompleteDialogTitleText).GetLocalized());
    if (Engine::RichText* ok = _okButtonText.Get())
        ok->SetText(texts->Get(CharacterTexts::tradeCompleteDialogOKButtonText).GetLocalized());
}

void CardRewardDialog::Initialize(std::shared_ptr<IProgressData> item, double quantity) {
    InternalInitialize();
    if (!item)
        return;
    const Engine::Node* blueprint = nullptr;
    // Currency and shard are tested by class before the upgradeable type is read. A ShardData item
    // therefore gets the shard card even if its associated type is Character.
    if (std::dynamic_pointer_cast<CurrencyData>(item) != nullptr) {
        blueprint = _currencyCardBlueprint.Get();
    } else if (std::dynamic_pointer_cast<ShardData>(item) != nullptr) {
        blueprint = _shardCardBlueprint.Get();
    } else {
        switch (item->GetAssociatedUpgradeableType()) {
            case UpgradeableType::Character:
                blueprint = _characterCardBlueprint.Get();
                break;
            case UpgradeableType::Repeater:
                blueprint = _repeaterCardBlueprint.Get();
                break;
            case UpgradeableType::Costume:
                blueprint = _costumeCardBlueprint.Get();
                break;
            case UpgradeableType::Business:
                blueprint = _businessCardBlueprint.Get();
                break;
            default:
                break;
        }
    }
    // Null covers two cases: a kind the switch does not list, and a listed kind whose template
    // reference is unassigned.
    if (blueprint == nullptr) {
        // A currency has no data name of its own: it is named by its currency.
        const auto currency = std::dynamic_pointer_cast<CurrencyData>(item);
        Debug::LogWarning("[CardRewardDialog] no card for " +
                          (currency != nullptr ? "currency " + std::to_string(int(currency->currency()))
                                               : item->GetDataName()));
        return;
    }
    RenderReward(blueprint, std::move(item), quantity);
}

void CardRewardDialog::RenderReward(const Engine::Node* blueprint, std::shared_ptr<IProgressData> item,
                                    double quantity) {
    Engine::Node* container = _cardContainer.Get();
    if (container == nullptr)
        return;
    Engine::Node* made = Engine::Documents::Clone(*blueprint, container);
    if (made == nullptr)
        return;
    // The template was switched off in Awake, so its copy is switched on explicitly.
    made->SetActive(true);
    ICardDisplay* card = nullptr;
    IRewardableCardDisplay* rewardable = nullptr;
    // The two interfaces may come from one component or from two; the first match for each is
    // kept.
    for (Engine::Component* component : made->components()) {
        if (card == nullptr)
            card = dynamic_cast<ICardDisplay*>(component);
        if (rewardable == nullptr)
            rewardable = dynamic_cast<IRewardableCardDisplay*>(component);
    }
    // Both interfaces are needed, one for the item and one for the quantity. The copy is destroyed
    // so that no unfilled card stays in the container.
    if (card == nullptr || rewardable == nullptr) {
        Debug::LogError("[CardRewardDialog] the card template shows no rewardable card");
        Engine::Node::Destroy(made);
        return;
    }
    card->Setup(std::move(item));
    rewardable->SetQuantity(quantity);
    // Both lists grow together, and only after the card has passed the checks, so index i names
    // the same card in each.
    _cardDisplays.push_back(card);
    _cardNodes.emplace_back(made);
}

void CardRewardDialog::OnClosed() {
    // The cards stop following the player before anyone hears of the close.
    for (size_t i = 0; i < _cardDisplays.size(); ++i)
        if (i < _cardNodes.size() && _cardNodes[i].Get() != nullptr)
            _cardDisplays[i]->Cleanup();
    // Emptied before the base call, so code that reacts to the close finds no cards in cards().
    _cardDisplays.clear();
    _cardNodes.clear();
    DialogBase::OnClosed();
}

void CardRewardDialog::RegisterType() {
    // The static local runs the lambda on the first call only; later calls register nothing.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = CardRewardDialog;
        F::Register<D, Engine::SerializableComponent>(
            "CardRewardDialog",
            {F::Field("_title", &D::_title), F::Field("_okButtonText", &D::_okButtonText),
             F::Field("_okButton", &D::_okButton), F::Field("_cardContainer", &D::_cardContainer),
             F::Field("_characterCardBlueprint", &D::_characterCardBlueprint),
             F::Field("_repeaterCardBlueprint", &D::_repeaterCardBlueprint),
             F::Field("_costumeCardBlueprint", &D::_costumeCardBlueprint),
             F::Field("_businessCardBlueprint", &D::_businessCardBlueprint),
             F::Field("_currencyCardBlueprint", &D::_currencyCardBlueprint),
             F::Field("_shardCardBlueprint", &D::_shardCardBlueprint)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
