/*
 * Tells the player that an item can be unlocked and passes the choice on. Setup settles the item,
 * fills its card and keeps the name that Report later sends along with either choice. The unlock
 * button leads to OnUnlock and leaves the closing to the subscriber, while the close and back
 * buttons close the dialog here. Both handlers do nothing once the dialog is closed.
 */
#include "characters/screens/UnlockReadyDialog.h"

#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/ShardUtilities.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "player/records/Shards.h"
#include "ui/DialogParts.h"

// Returns a reference to the shared slot, so assigning to the result installs the reporter. The
// tag type keeps this instantiation apart from others with the same function type.
std::function<void(const std::string&, const std::string&)>& UnlockReadyDialog::actionReporter() {
    return Engine::Wired<std::function<void(const std::string&, const std::string&)>,
                         struct ActionReporterTable>("characters");
}

void UnlockReadyDialog::Awake() {
    _unlockClick = DialogParts::OnClick(_unlockButton, [this] { HandleUnlockClicked(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleClosedClicked(); });
}

void UnlockReadyDialog::Setup(std::shared_ptr<Shard> shard, std::shared_ptr<AbstractCharacterData> item) {
    _shard = std::move(shard);
    // A passed item wins; the shard's own unlock item is looked up only when none was given. If
    // that fails too, item stays null and the steps below show an empty card.
    if (item == nullptr && _shard != nullptr)
        if (const std::shared_ptr<ShardData> data = ShardUtilities::GetShardData(*_shard))
            item = data->unlockData().abstractCharacterData();
    // Reports carry the item's name field, not the displayName() shown on the card. It is set for
    // characters as well as repeaters, and is empty without an item.
    _repeaterName = item != nullptr ? item->name : std::string();
    if (item == nullptr)
        Moorfield::Core::Debug::LogError("UnlockReadyDialog: no item to unlock for the shards");

    // The item's card: its name and its picture.
    DialogParts::SetLabel(_cardName, item != nullptr ? item->displayName() : std::string());
    if (Engine::Image* picture = _cardPicture.Get()) {
        const std::shared_ptr<Engine::Sprite> sprite = item != nullptr ? item->GetDisplayIcon() : nullptr;
        picture->SetSprite(sprite);
        picture->node()->SetActive(sprite != nullptr);
    }

    // The cast gives null both for a missing item and for one that is no repeater, so either case
    // switches the repeater info off below.
    const auto repeater = std::dynamic_pointer_cast<RepeaterData>(item);
    if (repeater != nullptr) {
        DialogParts::SetLabel(
            _repeaterTypeDescription,
            RepeaterUtilities::GetRepeaterTypeShortName(*repeater, ShardUtilities::services().ContentMode()));
    }
    if (Engine::Node* info = _repeaterInfoContainer.Get())
        info->SetActive(repeater != nullptr);

    const DataManager* data = ShardUtilities::services().Data();
    if (const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr) {
        DialogParts::SetLabel(_buttonText, texts->Get(CharacterTexts::unlockReadyButton).GetLocalized());
        DialogParts::SetLabel(_titleText, texts->Get(CharacterTexts::unlockReadyDialogTitle).GetLocalized());
    }
}

void UnlockReadyDialog::Report(const std::string& action) const {
    if (actionReporter())
        actionReporter()(action, _repeaterName);
}

void UnlockReadyDialog::HandleUnlockClicked() {
    // Without a subscriber the click is dropped before the report, so no unlock is reported that
    // nobody would carry out.
    if (OnUnlock.empty() || isClosed())
        return;
    // Reported before the event, because the subscriber closes the dialog and the report still
    // reads a member of it.
    Report(TELVAR_EVENT_COLLECTOR_UNLOCK_READY);
    OnUnlock.Invoke();
}

void UnlockReadyDialog::HandleClosedClicked() {
    // Keeps a second press, by button or back key, from reporting and closing again.
    if (isClosed())
        return;
    Report(TELVAR_EVENT_COLLECTOR_UNLOCK_READY_CLOSED);
    CloseWithoutSound();
}

void UnlockReadyDialog::OnDestroy() {
    // The click callbacks capture this, so their subscriptions are given up before the base class
    // takes the dialog down.
    _unlockClick = {};
    _closeClick = {};
    DialogBase::OnDestroy();
}

void UnlockReadyDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = UnlockReadyDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "UnlockReadyDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_buttonText", &D::_buttonText),
             Fields::Field("_repeaterTypeDescription", &D::_repeaterTypeDescription),
             Fields::Field("_cardSlot", &D::_cardSlot),
             Fields::Field("_repeaterInfoContainer", &D::_repeaterInfoContainer),
             Fields::Field("_cardName", &D::_cardName), Fields::Field("_cardPicture", &D::_cardPicture),
             Fields::Field("_unlockButton", &D::_unlockButton),
             Fields::Field("_closeButton", &D::_closeButton)});
        return true;
    }();
    (void)once;
}
