/*
 * Opens the info dialogs by key and fills each one once its component arrives. The public openers
 * drop null input, then pass a key, an overlay flag and a fill callback to Open, which asks the
 * screen manager for the dialog and checks its type before running the callback. The preview path
 * first turns progress data into an item through GetUpgradable, preferring the one the player
 * owns. Nothing is kept here between calls; the services are read from ScreenServices each time.
 */
#include "characters/screens/InfoDialogs.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "characters/Character.h"
#include "characters/Costume.h"
#include "characters/screens/CharacterInfoDialog.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/ShardInfoDialog.h"
#include "characters/screens/UpgradableInfoDialog.h"
#include "core/Debug.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "economy/repeaters/Repeater.h"
#include "player/ports/PlayerCollection.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

namespace {

constexpr const char* kLog = "[InfoDialogs] ";
constexpr int kInfoLayer = 0;

// Opens the dialog of the key and hands it, as T, to the fill; logged when
// there is no screen manager or the blueprint carries another dialog.
template <class T, class Fill>
void Open(const char* key, bool overlay, Fill fill) {
    // Checked before the request, so without a screen manager the fill is dropped unused and the
    // caller gets no signal beyond the log.
    ScreenManager* screens = ScreenServices::Current().screens;
    if (screens == nullptr) {
        Debug::LogError(std::string(kLog) + "no screen manager: " + key + " is not opened");
        return;
    }
    // The callback may run after this function has returned, so it owns the fill. The key is
    // captured as a bare pointer: pass a string that outlives the opening, such as a literal.
    screens->ShowDialogAsync(
        key, overlay, false,
        [key, fill = std::move(fill)](Engine::Component* component) {
            // The cast also gives null for a null component, so that case ends in the same log
            // line and the fill never sees a missing dialog.
            if (auto* dialog = dynamic_cast<T*>(component))
                fill(*dialog);
            else
                Debug::LogError(std::string(kLog) + key + " carries another dialog");
        },
        kInfoLayer);
}

}  // namespace

// Null data gives false, since each cast of a null pointer yields null.
bool InfoDialogs::IsInfoDialogSupportedForType(const IProgressData* data) {
    return dynamic_cast<const CostumeData*>(data) != nullptr ||
           dynamic_cast<const ShardData*>(data) != nullptr ||
           dynamic_cast<const AbstractCharacterData*>(data) != nullptr;
}

// True means an item was found and its preview requested. The dialog itself opens later, and a
// failure there is logged, not returned.
bool InfoDialogs::TryShowInfoDialogForSupportedTypes(const std::shared_ptr<IProgressData>& data,
                                                     UserDataContent contentMode) {
    std::shared_ptr<IUpgradeable> item = GetUpgradable(data, contentMode);
    if (item == nullptr)
        return false;
    ShowUpgradablePreview(std::move(item));
    return true;
}

std::shared_ptr<IUpgradeable> InfoDialogs::GetUpgradable(const std::shared_ptr<IProgressData>& data,
                                                         UserDataContent /*contentMode*/) {
    if (data == nullptr)
        return nullptr;
    const UpgradeableType type = data->GetAssociatedUpgradeableType();
    // The owned item comes first so that the preview reflects the player's progress. With no
    // collection or no match, an item is built from the data alone.
    if (const PlayerCollection* collection = ScreenServices::Current().collection)
        if (std::shared_ptr<IUpgradeable> owned = collection->GetUpgradeableFromData(type, *data))
            return owned;
    switch (type) {
        case UpgradeableType::Repeater:
            return std::make_shared<Repeater>(std::dynamic_pointer_cast<AbstractCharacterData>(data));
        case UpgradeableType::Costume:
            return std::make_shared<Costume>(std::dynamic_pointer_cast<CostumeData>(data));
        case UpgradeableType::Character:
            return std::make_shared<Character>(std::dynamic_pointer_cast<AbstractCharacterData>(data));
        default:
            // The exception is logged, not thrown, so callers see a null item;
            // TryShowInfoDialogForSupportedTypes turns that into false.
            Debug::LogException(
                std::runtime_error("Upgradeable Type matches neither Character nor Repeater."));
            return nullptr;
    }
}

void InfoDialogs::ShowUpgradablePreview(std::shared_ptr<IUpgradeable> item) {
    if (item == nullptr)
        return;
    // The callback holds a shared pointer, which keeps an item made just for this preview alive
    // until the dialog is filled.
    Open<UpgradeCardDialog::UpgradableInfoDialog>(
        "UpgradableInfoDialog", false,
        [item = std::move(item)](UpgradeCardDialog::UpgradableInfoDialog& dialog) {
            dialog.SetupDialog(item);
        });
}

void InfoDialogs::ShowAbstractCharacterInfoDialog(std::shared_ptr<AbstractCharacterData> data) {
    if (data == nullptr)
        return;
    Open<CharacterInfoDialog>(CharacterInfoDialog::kLookupKey, true,
                              [data = std::move(data)](CharacterInfoDialog& dialog) { dialog.Setup(data); });
}

void InfoDialogs::ShowCostumeInfoDialog(std::shared_ptr<CostumeData> costume) {
    if (costume == nullptr)
        return;
    // Same key and dialog class as the character info; the pointer's type picks the Setup overload
    // and so what is shown.
    Open<CharacterInfoDialog>(
        CharacterInfoDialog::kLookupKey, true,
        [costume = std::move(costume)](CharacterInfoDialog& dialog) { dialog.Setup(costume); });
}

void InfoDialogs::ShowShardInfoDialog(std::shared_ptr<ShardData> shard, UserDataContent contentMode) {
    if (shard == nullptr)
        return;
    // contentMode is copied into the callback beside the shard, because the dialog is filled after
    // this call's parameters may be gone.
    Open<ShardInfoDialog>(ShardInfoDialog::DIALOG_NAME, true,
                          [shard = std::move(shard), contentMode](ShardInfoDialog& dialog) {
                              dialog.Setup(shard, contentMode);
                          });
}

}  // namespace Features::Screens::CharacterScreen
