/*
 * Turns a piece of design data into the question the art configuration is asked for an icon or a
 * name. The run-time class of the data picks the path: character data goes to the art
 * configuration, repeater data to the callback the caller passes in. A costume bonus that acts on
 * one business is answered from that business instead. Nothing is kept between calls.
 */
#include "characters/records/CharacterInfluenceArt.h"

#include "data/records/ArtConfigurationData.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "engine/SystemExceptions.h"

std::shared_ptr<Engine::Sprite> GetCharacterInfluenceIcon(const ArtConfigurationData& art,
                                                          const AbstractCharacterData* characterData,
                                                          const IBusinessSkin* upgradeBusinessSkin,
                                                          const RepeaterRewardIcon& repeaterRewardIcon) {
    // A null pointer fails both casts, so missing data ends at the throw below just as an unknown
    // kind does.
    if (const auto* character = dynamic_cast<const CharacterData*>(characterData))
        return art.GetCharacterInfluenceIcon(character->businessInfluence, character->upgradeBusinessData(),
                                             upgradeBusinessSkin);
    // An empty callback gives a null icon, not an exception.
    if (const auto* repeater = dynamic_cast<const RepeaterData*>(characterData))
        return repeaterRewardIcon ? repeaterRewardIcon(*repeater) : nullptr;
    throw Engine::NotImplementedException("No influence icon for this kind of character data");
}

std::optional<std::string> GetCharacterInfluenceName(const ArtConfigurationData& art,
                                                     const AbstractCharacterData* characterData,
                                                     const IBusinessSkin* upgradeBusinessSkin,
                                                     const UILocalizationSettings* texts) {
    const auto* character = dynamic_cast<const CharacterData*>(characterData);
    if (character == nullptr)
        throw Engine::NotImplementedException("No influence name for this kind of character data");
    // The icon look-up above hands None on to the art configuration; a name is refused for it.
    if (character->businessInfluence == BusinessInfluence::None)
        throw Engine::ArgumentOutOfRangeException("businessInfluence");
    return art.GetCharacterInfluenceName(character->businessInfluence, character->upgradeBusinessData(),
                                         upgradeBusinessSkin, texts);
}

std::shared_ptr<Engine::Sprite> GetBonusIconForCostumeBonus(const ArtConfigurationData& art,
                                                            const CostumeBonusData* bonus) {
    if (bonus == nullptr)
        return nullptr;
    if (bonus->businessInfluence == BusinessInfluence::One) {
        // No skin is passed in here, so the icon comes from the business itself; One without a
        // business gives null.
        const BusinessData* business = bonus->upgradeBusinessData();
        return business != nullptr ? business->smallIconSprite() : nullptr;
    }
    return art.GetCharacterInfluenceIcon(bonus->businessInfluence, nullptr, nullptr);
}
