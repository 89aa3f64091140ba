/*
 * Builds the card nodes for items drawn from a crate, singly or wrapped in a stack. Install()
 * hands GenerateCard() and GenerateStack() to the two blueprint factories. GenerateCard() picks a
 * maker by the item's content type; that maker clones a blueprint named by the factory, finds the
 * card component on it and sets it up. GenerateStack() asks its card factory for the card first
 * and then puts it into a cloned stack. A failure ends in a null result, and a node already made
 * by then is destroyed, so callers need to test only for null.
 */
#include "characters/cards/CrateCardMakers.h"

#include <memory>
#include <string>

#include "characters/cards/CardStack.h"
#include "characters/cards/CardText.h"
#include "characters/cards/CurrencyCardDisplay.h"
#include "characters/cards/UpgradableCardDisplay.h"
#include "characters/ports/ICardDisplay.h"
#include "characters/records/CrateCardFactories.h"
#include "characters/records/UnlockCrateItemKinds.h"
#include "core/Debug.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CrateItemKinds.h"
#include "data/records/IProgressData.h"
#include "engine/Documents.h"
#include "engine/Format.h"
#include "player/ports/ContentMode.h"

using Moorfield::Core::Debug;
using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
using Moorfield::Services::AssetManagement::LoadedAsset;

namespace CrateCardMakers {
namespace {

// Design data outlives the cards that show it: an asset owned elsewhere is
// shared, anything else is handed on without ownership.
std::shared_ptr<IProgressData> Shared(const IProgressData& data) {
    // The cards take their data as a pointer to non-const, hence the cast.
    auto* mutableData = const_cast<IProgressData*>(&data);
    if (const auto* asset = dynamic_cast<const Engine::Asset*>(&data)) {
        // The result shares the asset's reference count but points at its IProgressData part, so
        // the card keeps the whole asset alive. The lock fails for an asset that no shared_ptr
        // owns, which then takes the path below.
        if (std::shared_ptr<const Engine::Asset> owner = asset->weak_from_this().lock())
            return std::shared_ptr<IProgressData>(std::const_pointer_cast<Engine::Asset>(owner), mutableData);
    }
    // Built on an empty owner, this pointer is not null yet counts no references and deletes
    // nothing. The data must outlive the card that receives it.
    return std::shared_ptr<IProgressData>(std::shared_ptr<void>(), mutableData);
}

// A new card from the blueprint; null (logged) when the reference names none.
Engine::Node* Instantiate(const AssetReferenceBlueprint& reference, const char* what) {
    const std::shared_ptr<Engine::Blueprint> blueprint = LoadedAsset(reference);
    if (blueprint == nullptr) {
        Debug::LogError(std::string("[Cards] the crate card factory has no ") + what + " blueprint");
        return nullptr;
    }
    return Engine::Documents::InstantiateClone(*blueprint, nullptr);
}

// Takes charge of the node: one without an upgradable card is destroyed here, so the caller has
// nothing to release on null. A null node passes without a message because Instantiate() has
// already logged it.
UpgradableCardDisplay* CardOf(Engine::Node* node, const char* what) {
    if (node == nullptr)
        return nullptr;
    auto* card = node->GetComponent<UpgradableCardDisplay>();
    if (card == nullptr) {
        Debug::LogError(std::string("[Cards] the ") + what + " blueprint holds no upgradable card");
        Engine::Node::Destroy(node);
    }
    return card;
}

}  // namespace

void Install() {
    CrateBlueprintFactory::SetCardMaker(&CrateCardMakers::GenerateCard);
    CrateStackBlueprintFactory::SetCardMaker(&CrateCardMakers::GenerateStack);
}

// Clears both makers, the counterpart of Install(); clearing only one would leave the other
// factory calling in here.
void Uninstall() {
    CrateBlueprintFactory::SetCardMaker(nullptr);
    CrateStackBlueprintFactory::SetCardMaker(nullptr);
}

// A mode forced on the factory wins over the current one. With neither a forced mode nor a
// ContentMode instance, the card is made for permanent content.
UserDataContent GetContentMode(const CrateBlueprintFactory& factory) {
    if (factory._forceContentMode)
        return UserDataContent(factory._contentMode);
    const ContentMode* modes = ContentMode::instance();
    return modes != nullptr ? modes->contentMode() : UserDataContent::Permanent;
}

Engine::Node* GenerateCurrency(CrateBlueprintFactory& factory, double amount, UserDataCurrency currency) {
    Engine::Node* node = Instantiate(factory._currencyCardBlueprint, "currency");
    if (node == nullptr)
        return nullptr;
    auto* pile = node->GetComponent<CurrencyPileCardDisplay>();
    // The node exists by now, so it has to be destroyed before giving up, or the clone would be
    // left behind with no owner.
    if (pile == nullptr) {
        Debug::LogError("[Cards] the currency blueprint holds no currency pile");
        Engine::Node::Destroy(node);
        return nullptr;
    }
    pile->Setup(currency, amount, GetContentMode(factory));
    return node;
}

// Makes the card for an item gained as a whole. The data's own upgradeable type picks the
// blueprint, not the crate item's content type, and a business is refused here although
// GenerateUpgradeCards() accepts one.
Engine::Node* GenerateUnlock(CrateBlueprintFactory& factory, const IProgressData& data) {
    const AssetReferenceBlueprint* blueprint = nullptr;
    switch (data.GetAssociatedUpgradeableType()) {
        case UpgradeableType::Character:
            blueprint = &factory._characterCrateBlueprint;
            break;
        case UpgradeableType::Repeater:
            blueprint = &factory._repeaterCrateBlueprint;
            break;
        case UpgradeableType::Costume:
            blueprint = &factory._costumeCrateBlueprint;
            break;
        default:
            Debug::LogError("[Cards] an unlock card is only made for a character, repeater or costume");
            return nullptr;
    }
    UpgradableCardDisplay* card = CardOf(Instantiate(*blueprint, "unlock"), "unlock");
    if (card == nullptr)
        return nullptr;
    card->Setup(Shared(data), factory.characterProgressDisplayMode, GetContentMode(factory));
    // Not every upgradable card need be an ICardDisplay, so the badge is set only where the cast
    // succeeds. This and the info icon come after Setup(), so the factory's choices are the last
    // ones applied.
    if (auto* display = dynamic_cast<ICardDisplay*>(card))
        display->SetNewNotificationState(factory._newNotificationState);
    card->SetInfoIconVisibility(factory._infoIconState);
    return card->node();
}

// Makes the card for a number of upgrade cards of one item, from a different set of blueprints
// than GenerateUnlock(). An unsupported type returns null without a message of its own;
// GenerateCard() logs the null it gets back.
Engine::Node* GenerateUpgradeCards(CrateBlueprintFactory& factory, const IProgressData& data,
                                   double quantity) {
    const AssetReferenceBlueprint* blueprint = nullptr;
    switch (data.GetAssociatedUpgradeableType()) {
        case UpgradeableType::Character:
            blueprint = &factory._characterCardCrateBlueprint;
            break;
        case UpgradeableType::Repeater:
            blueprint = &factory._repeaterCardCrateBlueprint;
            break;
        case UpgradeableType::Costume:
            blueprint = &factory._costumeCardCrateBlueprint;
            break;
        case UpgradeableType::Business:
            blueprint = &factory._businessCardCrateBlueprint;
            break;
        default:
            return nullptr;
    }
    UpgradableCardDisplay* card = CardOf(Instantiate(*blueprint, "card"), "card");
    if (card == nullptr)
        return nullptr;
    // Set before Setup(), so the quantity is already in place when the card is first drawn.
    card->SetStackCount(quantity);
    card->Setup(Shared(data), factory.cardProgressDisplayMode, GetContentMode(factory));
    return card->node();
}

// Each case checks both the content type and the item's class, and that the item names its data.
// If one of these does not hold, made stays null and the error at the end reports it.
Engine::Node* GenerateCard(CrateBlueprintFactory& factory, const DrawnCrateItem& drawn) {
    CrateItemDataBase* item = drawn.item.get();
    if (item == nullptr) {
        Debug::LogError("Could not generate blueprint for provided data: no item");
        return nullptr;
    }
    Engine::Node* made = nullptr;
    std::string assetName;
    switch (item->GetCrateContentType()) {
        // The three currencies share one maker: the item gives the currency and the draw gives the
        // amount.
        case CrateContentType::Cash:
        case CrateContentType::ZoltCoins:
        case CrateContentType::Liquors:
            made = GenerateCurrency(factory, drawn.quantity, CurrencyOfCrateItem(*item));
            break;
        case CrateContentType::Card:
            if (auto* cards = dynamic_cast<CardCrateItemData*>(item); cards != nullptr && cards->asset())
                made = GenerateUpgradeCards(factory, *cards->asset(), drawn.quantity);
            break;
        case CrateContentType::Character:
            if (auto* unlock = dynamic_cast<CharacterCrateItemData*>(item); unlock && unlock->characterData())
                made = GenerateUnlock(factory, *unlock->characterData());
            break;
        case CrateContentType::Costume:
            if (auto* unlock = dynamic_cast<CostumeCrateItemData*>(item); unlock && unlock->costumeData())
                made = GenerateUnlock(factory, *unlock->costumeData());
            break;
        case CrateContentType::Repeater:
            if (auto* unlock = dynamic_cast<RepeaterCrateItemData*>(item); unlock && unlock->repeaterData())
                made = GenerateUnlock(factory, *unlock->repeaterData());
            break;
        // Content types without a case, Shard among them, make no card here and end in the error
        // below.
        default:
            break;
    }
    // A missing blueprint is logged twice: once by the helper that lacked it, and once here with
    // the content type, reward name and factory.
    if (made == nullptr)
        Debug::LogError(
            Engine::Format("Could not generate blueprint for provided data: contentType[{0}] {1}:{2}",
                           CrateContentTypeName(item->GetCrateContentType(), "Unknown"),
                           item->GetRewardName(), factory.name));
    return made;
}

// A Card item must also be of the card item class, while a Shard is accepted on its type alone. A
// null item has no stack count.
bool CanDisplayStack(const CrateItemDataBase* item) {
    if (item == nullptr)
        return false;
    const CrateContentType type = item->GetCrateContentType();
    return (type == CrateContentType::Card && dynamic_cast<const CardCrateItemData*>(item) != nullptr) ||
           type == CrateContentType::Shard;
}

Engine::Node* GenerateStack(CrateStackBlueprintFactory& factory, const DrawnCrateItem& drawn) {
    const CrateItemDataBase* item = drawn.item.get();
    const std::shared_ptr<CrateBlueprintFactory> cards = LoadedAsset(factory._cardFactory);
    Engine::Node* cardNode = cards != nullptr ? cards->GenerateCard(drawn) : nullptr;
    // Asks for the general card base, so currency cards can be stacked as well as upgradable ones,
    // provided their blueprint carries that component.
    CardDisplayBase* card = cardNode != nullptr ? cardNode->GetComponent<CardDisplayBase>() : nullptr;
    // Covers three failures: no card factory loaded, no card made, and a node without a card
    // component. Only the last leaves a node to destroy. The item may be null here, so the message
    // falls back to an empty name.
    if (card == nullptr) {
        if (cardNode != nullptr)
            Engine::Node::Destroy(cardNode);
        Debug::LogError("Could not generate blueprint for provided data: " +
                        (item != nullptr ? item->GetRewardName() : std::string()));
        return nullptr;
    }
    Engine::Node* stackNode = Instantiate(factory._cardStackBlueprint, "card stack");
    CardStack* stack = stackNode != nullptr ? stackNode->GetComponent<CardStack>() : nullptr;
    // The card is not yet in a stack at this point, so both nodes have to be destroyed separately.
    if (stack == nullptr) {
        Debug::LogError("[Cards] the card stack blueprint holds no card stack");
        if (stackNode != nullptr)
            Engine::Node::Destroy(stackNode);
        Engine::Node::Destroy(cardNode);
        return nullptr;
    }
    // Only the stack's node is returned, so from here on the card is reached through the stack it
    // was put into.
    stack->InsertCard(card);
    // Twelve drawn upgrade cards put 12 through ToCardCount() and onto the stack. A draw of 500
    // cash gets no stack count, as its amount has already gone to the currency pile.
    if (CanDisplayStack(item))
        stack->RenderStackCount(CardText::ToCardCount(drawn.quantity, "stack count"));
    return stackNode;
}

}  // namespace CrateCardMakers
