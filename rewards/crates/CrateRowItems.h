#pragma once
// The items of a crate's design-data rows. A row names its item's kind by
// "$type", one of the kinds below; any other name is refused, so the design
// data can only make the items a crate may hold:
//
//   CashCrateItemData       _rarity, _cashRewardMin, _cashRewardMax, _overrideEquation
//   ZoltCoinsCrateItemData  _rarity
//   LiquorsCrateItemData    _rarity
//   CardCrateItemData       _dataAssetReference (a character, repeater or costume)
//   ShardCrateItemData      _dataAssetReference (a shard definition)
//   CharacterCrateItemData  _characterAssetReference
//   RepeaterCrateItemData   _repeaterAssetReference
//   CostumeCrateItemData    _costumeAssetReference
//   RandomCardCrateItemData _rarity and the _include...Cards flags
//   RandomCharacterCrateItemData, RandomRepeaterCrateItemData,
//   RandomCharacterCostumeCrateItemData, RandomRepeaterCostumeCrateItemData  _rarity
//
// Every kind also takes the quantity bounds _rewardQuantityMin and
// _rewardQuantityMax as equations ({"name", "formula"}). References are
// asset paths ({"_path"}) filled in once the bundle has built the asset; a
// reference that names nothing of its kind leaves the item without a target,
// which then gives nothing. Numbers that are not finite or are out of their
// range count as their default (logged).
//
// Threading: main thread (as the bundle reads).

#include <memory>
#include <string>

#include "engine/Json.h"

class CrateItemDataBase;

namespace CrateRowItems {

// The item of one row; null (logged, naming `where`) for a form that is not
// an object or names a kind that is not listed.
std::shared_ptr<CrateItemDataBase> Read(const Engine::Json& item, const std::string& where);

// Makes the crate definitions read their rows' items with Read.
void Install();

}  // namespace CrateRowItems
