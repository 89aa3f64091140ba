#pragma once
// InfoDialogs: the openers of the read-only info dialogs of characters,
// repeaters, costumes and shards, for the controls that show an item's info
// (a reward card's info tap): the upgradable preview ("UpgradableInfoDialog",
// no overlay, layer 0), the character and costume info ("CharacterInfoDialog",
// overlay, layer 0) and the shard info ("ShardInfoDialog", overlay, layer 0).
// The stock dialogs' utility (ui/DialogUtility) cannot know these kinds, so
// they live here, with the dialogs.
//
// They reach the dialogs and the player's collection through ScreenServices.
// Each opener holds what it shows until the dialog is ready; without a screen
// manager, or when the blueprint carries another dialog, it is logged and
// nothing opens.
//
// Threading: main thread.

#include <memory>

#include "data/records/UserDataContent.h"

class AbstractCharacterData;
class CostumeData;
class IProgressData;
class IUpgradeable;
class ShardData;

namespace Features::Screens::CharacterScreen {

class InfoDialogs {
public:
    // A costume, a shard or a character or repeater has an info dialog.
    static bool IsInfoDialogSupportedForType(const IProgressData* data);
    // The preview of the item (GetUpgradable) when there is one: true; false otherwise.
    static bool TryShowInfoDialogForSupportedTypes(const std::shared_ptr<IProgressData>& data,
                                                   UserDataContent contentMode);
    // The player's own item of the data's kind, or an unowned one made for
    // the preview (character, repeater, costume); null for other kinds
    // (logged "Upgradeable Type matches neither Character nor Repeater.").
    // The player's items are those of the current progress.
    static std::shared_ptr<IUpgradeable> GetUpgradable(const std::shared_ptr<IProgressData>& data,
                                                       UserDataContent contentMode);
    static void ShowUpgradablePreview(std::shared_ptr<IUpgradeable> item);
    static void ShowAbstractCharacterInfoDialog(std::shared_ptr<AbstractCharacterData> data);
    static void ShowCostumeInfoDialog(std::shared_ptr<CostumeData> costume);
    static void ShowShardInfoDialog(std::shared_ptr<ShardData> shard, UserDataContent contentMode);
};

}  // namespace Features::Screens::CharacterScreen
