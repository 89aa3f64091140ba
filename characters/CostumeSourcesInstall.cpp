/*
 * Connects costume data to the running game through a set of callbacks. The skin, unlock, season
 * and text callbacks each ask one service, while the default and equipped ones search the
 * characters of the loaded content. The callbacks capture nothing and hold no service pointer, so
 * services may come and go after installation.
 */
#include "characters/CostumeSourcesInstall.h"

#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/EconomyContent.h"
#include "economy/EconomyTexts.h"
#include "economy/records/CharacterData.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/SeasonProgress.h"

namespace {

// Whether some character of the loaded content lists the costume first.
bool IsDefaultOfSomeCharacter(const CostumeData& costume) {
    const DataManager* data = DataManager::instance();
    if (data == nullptr)
        return false;
    for (const std::shared_ptr<AbstractCharacterData>& character : data->allCharacterDatas()) {
        if (character == nullptr)
            continue;
        const auto& costumes = character->allCostumeData();
        // Compares addresses, so the costume must be the very object in the character's list; an
        // equal copy would not count as a default.
        if (!costumes.empty() && costumes.front().get() == &costume)
            return true;
    }
    return false;
}

// Whether an owned character or repeater of the current content wears it.
bool IsWornByOwnedCharacter(const CostumeData& costume) {
    const DataManager* data = DataManager::instance();
    const PlayerCollection* collection = PlayerCollection::instance();
    if (data == nullptr || collection == nullptr)
        return false;
    // All conditions must hold for the same character. The unlock check uses the character's own
    // kind, so characters and repeaters are each looked up in the right collection. A character
    // the player doesn't own is passed over, even if this is its current costume.
    for (const std::shared_ptr<AbstractCharacterData>& character : data->allCharacterDatas())
        if (character != nullptr && character->SupportsCostume(costume) &&
            collection->IsUnlocked(character->GetAssociatedUpgradeableType(), *character) &&
            character->currentCostumeData().get() == &costume)
            return true;
    return false;
}

}  // namespace

void InstallCostumeSources() {
    CostumeSources sources;
    sources.skin = [](const std::shared_ptr<CostumeData>& costume) -> std::shared_ptr<ICostumeSkin> {
        DataManager* data = DataManager::instance();
        // Null while no game data is loaded; Costume's text getters then return empty strings.
        return data ? EconomyContent::GetSkin(*data, costume) : nullptr;
    };
    sources.isUnlocked = [](const CostumeData& costume) {
        const PlayerCollection* collection = PlayerCollection::instance();
        return collection != nullptr && collection->IsUnlocked(UpgradeableType::Costume, costume);
    };
    sources.isDefault = IsDefaultOfSomeCharacter;
    sources.isEquipped = IsWornByOwnedCharacter;
    sources.seasonIndex = [] {
        const SeasonProgress* seasons = SeasonProgress::instance();
        // Without a season service the answer is 0, the same value as a real index of 0 would
        // give.
        return seasons ? seasons->currentSeasonIndex() : 0;
    };
    sources.defaultCostumeDisplayName = [] {
        const DataManager* data = DataManager::instance();
        const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
        // The text is localized at each call, not at installation.
        return texts ? texts->Get(EconomyTexts::defaultCostumeDisplayName).GetLocalized() : std::string();
    };
    // The set is filled completely before it is handed over in one call, so no half-filled set is
    // ever installed.
    CostumeSources::Install(std::move(sources));
}

void UninstallCostumeSources() {
    CostumeSources::Install({});
}
