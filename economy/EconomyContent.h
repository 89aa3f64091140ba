#pragma once
// The economy's content in the game data: the load steps that fill the
// repository's character, costume, business and shard lists and its permanent
// economy asset (registered by the boot's list of data types), and the typed
// look-ups over those lists: the skin a character, costume or business shows,
// and an upgradeable found by its card type in any of the four kinds.
//
// Threading: main thread only.

#include <memory>
#include <string>

#include "data/records/Skins.h"
#include "data/records/UpgradeableType.h"

class DataManager;
class IProgressData;
class AbstractCharacterData;
class AbstractBusinessData;
class CostumeData;

// Registers the economy's content steps with the data load (data/DataKinds.h). Idempotent.
void RegisterEconomyContentSteps();

namespace EconomyContent {

// The entered skin; else the asset itself when it is a skin (entered now);
// else nothing.
std::shared_ptr<ICharacterSkin> GetSkin(DataManager& data,
                                        const std::shared_ptr<AbstractCharacterData>& asset);
std::shared_ptr<ICostumeSkin> GetSkin(DataManager& data, const std::shared_ptr<CostumeData>& asset);
std::shared_ptr<IBusinessSkin> GetSkin(DataManager& data, const std::shared_ptr<AbstractBusinessData>& asset);

// Business, character, repeater, costume in turn, each by the repository's
// card-type search; throws std::runtime_error "Could not find Upgradeable for
// cardType: " when none has it.
std::shared_ptr<IProgressData> GetDataFromCardType(const DataManager& data, const std::string& cardType);
UpgradeableType GetUpgradeableTypeFromCardType(const DataManager& data, const std::string& cardType);

}  // namespace EconomyContent
