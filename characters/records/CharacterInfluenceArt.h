#pragma once
// What a character's bonus acts on, as the art configuration shows it: the
// icon and the display text for character data, the reward icon for repeater
// data. The art configuration answers by influence; these pick the influence
// (and upgrade business) of the character's own design data.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Bundles.h"

class AbstractCharacterData;
class ArtConfigurationData;
class CostumeBonusData;
class IBusinessSkin;
class RepeaterData;
class UILocalizationSettings;

// The icon of the repeater's reward at its current level (the repeater
// utilities' answer); asked for repeater data only.
using RepeaterRewardIcon = std::function<std::shared_ptr<Engine::Sprite>(const RepeaterData&)>;

// By influence for character data (the upgrade business's skin for One), the
// reward icon for repeater data. `upgradeBusinessSkin` is the skin of the
// character's upgrade business. Other data, or none, throws
// Engine::NotImplementedException.
std::shared_ptr<Engine::Sprite> GetCharacterInfluenceIcon(const ArtConfigurationData& art,
                                                          const AbstractCharacterData* characterData,
                                                          const IBusinessSkin* upgradeBusinessSkin,
                                                          const RepeaterRewardIcon& repeaterRewardIcon);

// The display text of a character's own influence and upgrade business;
// anything but character data throws Engine::NotImplementedException, and None
// Engine::ArgumentOutOfRangeException.
std::optional<std::string> GetCharacterInfluenceName(const ArtConfigurationData& art,
                                                     const AbstractCharacterData* characterData,
                                                     const IBusinessSkin* upgradeBusinessSkin,
                                                     const UILocalizationSettings* texts);

// What a costume bonus acts on (the business's own small icon for One); none
// without a bonus.
std::shared_ptr<Engine::Sprite> GetBonusIconForCostumeBonus(const ArtConfigurationData& art,
                                                            const CostumeBonusData* bonus);
