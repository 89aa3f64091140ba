#pragma once
// CrateDialog (lookup key "CrateDialog"): a crate opened in front of the
// player. A closed trunk shows; the first tap opens it and turns over the
// first item; each later tap turns over the next; the tap on the last item
// closes the dialog. A tap while a card is turning only finishes it.
//
// The items were drawn and given before the dialog opened: closing or
// skipping changes nothing the player has. On its close the dialog counts
// the crate closed, asks for a remote save, reports the opening, and then
// plays the reveals of the characters and costumes the crate unlocked,
// characters first, one after the other; after a timer crate it shows the
// interstitial (the notification request needs a phone: the desktop counts
// as one that cannot ask).
//
// What it uses of the running game is read through services(), whose
// defaults reach the program's own services.
//
// Threading: main thread.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ChestArt.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/CrateType.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class CharacterData;
class CharacterReveals;
class CostumeData;
class CrateData;

namespace Features::Crates::Dialog {

class CrateCardReveal;
struct CrateUnlockReveals;

// Marks the dialogs that open crates.
class ICrateDialog {
public:
    virtual ~ICrateDialog() = default;
};

class CrateDialog : public DialogBase, public ICrateDialog {
public:
    static constexpr const char* kDialogKey = "CrateDialog";
    using ChestArt = CrateDialogChestArt;
    // The items as drawn and given, each with its quantity: what the reveal shows.
    using Items = DrawnCrateItems;

    // What the opening reports to analytics.
    struct CrateDialogTelvarData {
        std::string sourceForTelvar, subSourceForTelvar, itemTypeForTelvar, itemNameForTelvar;
        double idleCurrencyReward = 0;
        Items rewards;
        CrateDialogTelvarData() = default;
        CrateDialogTelvarData(std::string source, std::string subSource, std::string itemType,
                              std::string itemName, double idleCurrency, Items given = {})
            : sourceForTelvar(std::move(source)),
              subSourceForTelvar(std::move(subSource)),
              itemTypeForTelvar(std::move(itemType)),
              itemNameForTelvar(std::move(itemName)),
              idleCurrencyReward(idleCurrency),
              rewards(std::move(given)) {}
    };

    // What the dialog reaches of the game; empty members use the program's services.
    struct Services {
        std::function<CharacterReveals*()> reveals;
        std::function<void(CrateType)> closeCrate;
        std::function<void()> saveRemote;
        std::function<void(const CrateDialogTelvarData&)> reportOpened;
        std::function<void()> showInterstitial;
        std::function<void(bool)> setOpeningInProgress;
        // The card reveal's blueprint; by default the art configuration's.
        std::function<std::shared_ptr<Engine::Blueprint>()> revealBlueprint;
    };
    static Services& services();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _trunkIcon;
    Engine::ComponentReference<Engine::Animator> _trunkObject;
    Engine::NodeReference _remaining;
    Engine::ComponentReference<Engine::RichText> _remainingText;
    Engine::NodeReference _container;
    Engine::NodeReference _cardObject;
    Engine::ComponentReference<Engine::Button> _tapArea;
    Engine::NodeReference _helper;
    Engine::NodeReference _crateContinueButton;
    std::string _notificationName;

    // Opens the crate's showing: its art and type, the items in order.
    virtual void Show(const CrateData& crate, Items items, CrateDialogTelvarData telvar, bool sourceIsIAP);
    virtual void Show(Items items, ChestArt art, CrateType type, CrateDialogTelvarData telvar,
                      bool sourceIsIAP);

    // The tap area's action.
    virtual void HandleButtonTapped();
    // The animated trunk calls it when its opening ends.
    void FinishCrateOpen();
    void SkipToEndOfAnimation();
    virtual void HandleAnimationComplete();
    void HandleBackButtonPressed() override;

    void SetClosedCrateIconDelegate(std::function<std::shared_ptr<Engine::Sprite>()> icon) {
        _getClosedCrateIcon = std::move(icon);
    }
    void SetOpenCrateIconDelegate(std::function<std::shared_ptr<Engine::Sprite>()> icon) {
        _getOpenCrateIcon = std::move(icon);
    }

    // What the showing is at, for the dialog's tests and tools.
    int32_t index() const { return _index; }
    int32_t itemsRemaining() const { return _itemsRemaining; }
    bool isCrateOpen() const { return _isCrateOpen; }
    bool isAnimationPlaying() const { return _isAnimationPlaying; }
    bool readyForBackButton() const { return _readyForBackButton; }
    CrateCardReveal* crateCardReveal() const { return _crateCardReveal.Get(); }
    size_t itemCount() const { return _rewardItems.size(); }

    static void RegisterType();

protected:
    void Update() override;
    void OnDestroy() override;
    void OnClosed() override;

    virtual void OnShow();
    virtual void SetupInitialState();
    virtual Engine::Routine ShowItem();
    virtual void CloseSequence();
    virtual void HandleRemainingRewardReveal();

private:
    void SetTapInteractable(bool on);
    void StartShowItem();
    std::shared_ptr<Engine::Sprite> ChestIcon(bool closed) const;

    Engine::Ref<CrateCardReveal> _crateCardReveal;
    Engine::Subscription _revealDone;
    Engine::Subscription _tapClick;
    ChestArt _currentCrateArtType = ChestArt::None;
    CrateType _crateType = CrateType::None;
    Items _rewardItems;
    int32_t _index = 0;
    int32_t _itemsRemaining = 0;
    bool _isCrateOpen = false;
    bool _isAnimationPlaying = false;
    bool _readyForBackButton = false;
    float _helperTimer = 1;
    bool _isHelperShowing = false;
    bool _isTimerCrate = false;
    bool _sourceIsIAP = false;
    bool _closing = false;
    bool _showing = false;
    CrateDialogTelvarData _telvarData;
    std::function<std::shared_ptr<Engine::Sprite>()> _getClosedCrateIcon, _getOpenCrateIcon;
    Engine::RoutineHandle _showItem;
    std::shared_ptr<CrateUnlockReveals> _unlocks;
};

// The unlocks still to be revealed after a crate dialog has closed; each
// reveal starts the next when it is done, so they outlive the dialog.
struct CrateUnlockReveals {
    std::deque<std::shared_ptr<CharacterData>> characters;
    std::deque<std::shared_ptr<CostumeData>> costumes;
    std::function<CharacterReveals*()> reveals;
    // Starts the next reveal; false when none is left.
    static void PlayNext(const std::shared_ptr<CrateUnlockReveals>& queue);
};

}  // namespace Features::Crates::Dialog
