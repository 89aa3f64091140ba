#pragma once
// UnlockReadyDialog (lookup key "UnlockReadyDialog"): the player holds enough
// shards to unlock a character or repeater. The dialog shows the item's card
// (its name and picture in the card slot) and, for a repeater, its short type
// name; the unlock button raises OnUnlock (the subscriber closes the dialog
// and grants the unlock), the close control closes it without the close
// sound. Both report the player's choice through the installed action
// reporter ("CollectorUnlockReady", "CollectorUnlockReadyClosed").
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;
class Shard;

class UnlockReadyDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "UnlockReadyDialog";
    static constexpr const char* TELVAR_EVENT_COLLECTOR_UNLOCK_READY = "CollectorUnlockReady";
    static constexpr const char* TELVAR_EVENT_COLLECTOR_UNLOCK_READY_CLOSED = "CollectorUnlockReadyClosed";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _buttonText, _repeaterTypeDescription;
    Engine::NodeReference _cardSlot, _repeaterInfoContainer;
    Engine::ComponentReference<Engine::RichText> _cardName;
    Engine::ComponentReference<Engine::Image> _cardPicture;
    Engine::ComponentReference<Engine::Button> _unlockButton, _closeButton;

    Engine::Event<> OnUnlock;

    // The held entry and the item it unlocks (none: the entry's own unlock item).
    void Setup(std::shared_ptr<Shard> shard, std::shared_ptr<AbstractCharacterData> item);
    void HandleUnlockClicked();
    void HandleClosedClicked();
    void HandleBackButtonPressed() override { HandleClosedClicked(); }

    Engine::Button* unlockButton() const { return _unlockButton.Get(); }
    const std::shared_ptr<Shard>& shard() const { return _shard; }
    const std::string& repeaterName() const { return _repeaterName; }

    // (action, source): the game's analytics; none: nothing is sent.
    static std::function<void(const std::string&, const std::string&)>& actionReporter();

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Report(const std::string& action) const;

    std::shared_ptr<Shard> _shard;
    std::string _repeaterName;
    Engine::Subscription _unlockClick, _closeClick;
};
