#pragma once
// The cards of crate items, as the two crate card factories (design data in
// rewards/records/CrateAssets.h) make them: which blueprint shows which item
// and how the card is filled. InstallCrateCardMakers hands the makers to the
// factories; the boot calls it once, tests too.
//
// Which card a crate item gets, by its content type: a currency pile for cash,
// premium coins and liquor; a card of upgrade cards for a card item (the
// card's data decides the blueprint: character, repeater, costume or
// business); an unlock card for a character, costume or repeater item. Random
// items must be generated into concrete items first: they get no card (nor do
// avatars and season-pass points), which is logged.
//
// Threading: main thread (it creates nodes).

#include "characters/records/CardProgressDisplayMode.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"

class CrateBlueprintFactory;
class CrateStackBlueprintFactory;
class IProgressData;
namespace Engine {
class Node;
}

namespace CrateCardMakers {

void Install();
void Uninstall();

// The factory's content mode: the forced one, else the player's.
UserDataContent GetContentMode(const CrateBlueprintFactory& factory);

// The card of the drawn item, showing its drawn quantity (never a new draw).
Engine::Node* GenerateCard(CrateBlueprintFactory& factory, const DrawnCrateItem& drawn);
Engine::Node* GenerateCurrency(CrateBlueprintFactory& factory, double amount, UserDataCurrency currency);
// An unlock card of a character, repeater or costume.
Engine::Node* GenerateUnlock(CrateBlueprintFactory& factory, const IProgressData& data);
// A card of `quantity` upgrade cards of the data.
Engine::Node* GenerateUpgradeCards(CrateBlueprintFactory& factory, const IProgressData& data,
                                   double quantity);

Engine::Node* GenerateStack(CrateStackBlueprintFactory& factory, const DrawnCrateItem& drawn);
// Whether the stack shows the item's quantity: card and shard items.
bool CanDisplayStack(const CrateItemDataBase* item);

}  // namespace CrateCardMakers
