/*
 * Fills the dialog that tells which item a kind of unlock shards leads to. Setup resolves the item
 * from the shard data, then writes the title and rarity and picks a picture; without an item it
 * blanks both labels and hides the picture. Awake binds the close button, and RegisterType lists
 * the fields under the names a blueprint uses for them.
 */
#include "characters/screens/ShardInfoDialog.h"

#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/ShardUtilities.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ItemRarity.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

// A rarity without a name is shown as its number: a value of 42 that ItemRarityName answers with
// null gives "42".
std::string ShardInfoDialog::RarityName(ItemRarity rarity) {
    const char* name = ItemRarityName(rarity);
    return name != nullptr ? name : std::to_string(int(rarity));
}

void ShardInfoDialog::Awake() {
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

void ShardInfoDialog::Setup(std::shared_ptr<ShardData> shardData, UserDataContent) {
    _shardData = std::move(shardData);
    // Written before the item is looked up, so the description appears even when no item is found.
    // Without data or texts the label keeps what it had.
    if (const DataManager* data = ShardUtilities::services().Data())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings())
            DialogParts::SetLabel(_descriptionField,
                                  texts->Get(CharacterTexts::characterLockedShardDescription).GetLocalized());
    // The null test comes first and the kind second, so unlockData() is read only from existing
    // shard data of the Unlock kind.
    const std::shared_ptr<AbstractCharacterData> item =
        _shardData != nullptr && _shardData->rewardType() == ShardData::RewardType::Unlock
            ? _shardData->unlockData().abstractCharacterData()
            : nullptr;
    if (item == nullptr) {
        Debug::LogError(std::string("[ShardInfoDialog] ") +
                        (_shardData == nullptr ? std::string("no shard data")
                                               : _shardData->shardType() + " unlocks nothing") +
                        "; nothing is shown");
        // Clears what an earlier Setup may have left, so that the previous item does not stay on
        // view next to the logged error.
        DialogParts::SetLabel(_titleField, std::string());
        DialogParts::SetLabel(_rarityField, std::string());
        if (Engine::Image* picture = _characterPicture.Get())
            picture->node()->SetActive(false);
        return;
    }
    DialogParts::SetLabel(_titleField, _shardData->GetItemDisplayName());
    DialogParts::SetLabel(_rarityField, RarityName(item->GetRarity()));
    // The worn costume's picture, the character's own where the costume has none.
    std::shared_ptr<Engine::Sprite> sprite;
    if (const std::shared_ptr<CostumeData> costume = item->currentCostumeData())
        sprite = costume->GetDisplayIcon();
    if (sprite == nullptr)
        sprite = item->GetDisplayIcon();
    if (Engine::Image* picture = _characterPicture.Get()) {
        picture->SetSprite(sprite);
        // Runs in both directions: it hides the picture when neither costume nor item has an icon,
        // and shows it again after a Setup that had hidden it.
        picture->node()->SetActive(sprite != nullptr);
    }
}

void ShardInfoDialog::RegisterType() {
    // The static's initializer runs on the first call only, so further calls register nothing.
    static const bool once = [] {
        using Engine::Fields;
        using D = ShardInfoDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "ShardInfoDialog",
            {Fields::Field("_titleField", &D::_titleField), Fields::Field("_rarityField", &D::_rarityField),
             Fields::Field("_descriptionField", &D::_descriptionField),
             Fields::Field("_closeText", &D::_closeText),
             Fields::Field("_characterContainer", &D::_characterContainer),
             Fields::Field("_characterPicture", &D::_characterPicture),
             Fields::Field("_closeButton", &D::_closeButton)});
        return true;
    }();
    (void)once;
}
