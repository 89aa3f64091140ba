/*
 * Gives event reward cards the permanent game's look and opens the shard info dialog. The
 * character and costume cards override GetBackingImage, and both go through PermanentBacking with
 * their own card type and shown rarity. The business card adds no behaviour and is only registered
 * here.
 */
#include "characters/cards/EventRewardCardDisplays.h"

#include "characters/cards/CardPorts.h"
#include "characters/screens/ShardInfoDialog.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/ports/ScreenManager.h"

namespace {

// Asks for the Permanent mode with a null theme, so neither the current mode nor an event theme
// affects the backing. Without configuration data the result is null.
std::shared_ptr<Engine::Sprite> PermanentBacking(UpgradeableType type, ItemRarity rarity) {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    return core != nullptr ? core->GetCardBackingForRarity(type, rarity, UserDataContent::Permanent, nullptr)
                           : nullptr;
}

}  // namespace

void EventRewardCharacterCardDisplay::ShowNewBadge(bool shown) {
    if (Engine::Node* badge = _newBadge.Get())
        badge->SetActive(shown);
}

// The mode argument is left unnamed because it is ignored: a card set up for an event still gets
// the permanent backing.
std::shared_ptr<Engine::Sprite> EventRewardCharacterCardDisplay::GetBackingImage(UserDataContent) {
    return PermanentBacking(UpgradeableType::Character, ShownRarity());
}

std::shared_ptr<Engine::Sprite> EventRewardCostumeCardDisplay::GetBackingImage(UserDataContent) {
    return PermanentBacking(UpgradeableType::Costume, ShownRarity());
}

void OpenShardInfoDialog(ScreenManager* screens, std::shared_ptr<ShardData> shard,
                         UserDataContent contentMode) {
    if (screens == nullptr || shard == nullptr)
        return;
    // The dialog arrives later through the callback, so the lambda owns a reference to the shard
    // and a copy of the mode; the caller may drop its own by then. The cast skips Setup if the
    // component is null or of another type.
    screens->ShowDialogAsync("ShardInfoDialog", true, false,
                             [shard = std::move(shard), contentMode](Engine::Component* component) {
                                 if (auto* dialog = dynamic_cast<ShardInfoDialog*>(component))
                                     dialog->Setup(shard, contentMode);
                             });
}

// The three parents are registered before the views that name them. The field lists are empty
// because the views add no blueprint fields of their own.
void RegisterEventRewardCardDisplays() {
    static const bool once = [] {
        NonInteractableBusinessCardDisplay::RegisterType();
        NonInteractableCharacterCardDisplay::RegisterType();
        NonInteractableCostumeCardDisplay::RegisterType();
        Engine::Fields::Register<EventRewardBusinessCardDisplay, NonInteractableBusinessCardDisplay>(
            "EventRewardBusinessCardDisplay", {});
        Engine::Fields::Register<EventRewardCharacterCardDisplay, NonInteractableCharacterCardDisplay>(
            "EventRewardCharacterCardDisplay", {});
        Engine::Fields::Register<EventRewardCostumeCardDisplay, NonInteractableCostumeCardDisplay>(
            "EventRewardCostumeCardDisplay", {});
        return true;
    }();
    (void)once;
}
