#pragma once
// The live controls and the player's objects the tutorial steps point at, as
// the screens and the player service answer for them. The boot hands one to
// the scenes service, which gives it to each scene's runner; the steps reach
// it through their runner (IPlotPointDelegate::tutorialTargets). Without one
// the steps that need a target end with their error line.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/CrateType.h"
#include "data/records/DataReferences.h"
#include "data/records/ScreenID.h"
#include "data/records/UiTextKey.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"

class Business;
class BusinessData;
class CrateData;
class IProgressData;
class IUpgradeable;

namespace Engine {
class Asset;
class Node;
}  // namespace Engine

class TutorialTargets {
public:
    // The stored values of the steps' fields.
    enum class HudButton : int32_t { BusinessScreen = 0, CharacterScreen = 1, StoreScreen = 2 };
    enum class CurrencyBar : int32_t { Cash = 0, Liquor = 1, ZoltCoins = 2 };
    enum class MapButton : int32_t {
        AddCustomer = 0,
        BuyBusiness = 1,
        AutomateBusiness = 2,
        CollectBubble = 3
    };

    virtual ~TutorialTargets() = default;

    // The HUD's screen button or currency bar; null when the HUD has none.
    virtual Engine::Node* BottomHudButton(HudButton button) = 0;
    virtual Engine::Node* CurrencyBarNode(CurrencyBar bar) = 0;
    // A button of the business's map panel; null without the map or the panel.
    virtual Engine::Node* MapPanelButton(const BusinessData& business, MapButton button) = 0;
    // Scrolls the map to the business's panel and calls done when there;
    // false, and no call, when the map shows no panel for it.
    virtual bool ScrollToBusiness(const BusinessData& business, std::function<void()> done) = 0;
    // The map keeps a control it counts as a tutorial button tappable.
    virtual void AddPlotPointButton(Engine::Node* button) { (void)button; }
    // The container the finger goes to when it has no target.
    virtual Engine::Node* EffectsContainer() = 0;
    // Whether a dim over the game would cover nothing the player is busy
    // with: no dialog is open or coming (but the ones that let every tap
    // through), no presentation plays, and, for a control on the map, the
    // map is the screen shown. True without screens.
    virtual bool FreeForDim(bool onMap) {
        (void)onMap;
        return true;
    }
    // Whether the player has the cash for what the business's button buys
    // (its building, its next level as its panel prices it, its automation);
    // true for the collect bubble and without a game.
    virtual bool CanAfford(const BusinessData& business, MapButton button) {
        (void)business;
        (void)button;
        return true;
    }
    // The player's business of the data; null when the player has none.
    virtual Business* PlayerBusiness(const BusinessData& business) = 0;

    // --- the other controls the steps point at ---
    // Each answers null while the control is not on screen (its screen or
    // dialog not open, its subsystem not in this game).
    enum class Control : int32_t {
        BossFightButton = 0,
        MultiplierButton = 1,
        EventButton = 2,
        EventTracker = 3,
        PromoButton = 4,
        BusinessUpgradeScreenClose = 5,
        StoreScreenClose = 6,
        CharacterScreenClose = 7,
        EndSeasonDialogButton = 8,
        UpgradeBusinessDialogButton = 9,
        UpgradeCharacterDialogButton = 10,
        UnlockWithShardsButton = 11,
    };
    virtual Engine::Node* ControlNode(Control control) {
        (void)control;
        return nullptr;
    }
    // The controls that belong to one business, character or costume: the
    // business's card on the business screen (its renovate button for the
    // highlight), the character's card on the character screen, the
    // character's upgrade button on its map panel, the upgrade button of the
    // costume in the open upgrade-card dialog, the business's map panel, the
    // collect button of the repeater's slot on the map.
    // Null while not on screen.
    enum class KeyedControl : int32_t {
        BusinessCard = 0,
        BusinessCardButton = 1,
        CharacterCard = 2,
        MapCharacter = 3,
        CostumeUpgradeButton = 4,
        MapPanel = 5,
        RepeaterCollectButton = 6,
    };
    virtual Engine::Node* KeyedControlNode(KeyedControl control, const IProgressData& key) {
        (void)control;
        (void)key;
        return nullptr;
    }
    // Scrolls the list of the screen that shows the card (a business card on
    // the business-upgrade screen, a character card on the character
    // screen) until the card is centred, and calls `done` once it is; false,
    // and no call, when no list shows it.
    virtual bool ScrollListToCard(KeyedControl control, Engine::Node* card, std::function<void()> done) {
        (void)control;
        (void)card;
        (void)done;
        return false;
    }
    // --- the store's cards ---
    // The kinds of card, as the steps store them.
    enum class StoreCard : int32_t { Trunks = 0, Liquor = 1, ZoltCoins = 2, TimeSkip = 3 };
    // The store's card: for Trunks the first shown card that stands for
    // the crate, for the others the card at `index` of the liquor, ZoltCoins
    // or time-skip list. Null while the store is not the current screen or
    // shows no such card.
    virtual Engine::Node* StoreCardNode(StoreCard card, const CrateData* crate, int32_t index) {
        (void)card;
        (void)crate;
        (void)index;
        return nullptr;
    }
    // Scrolls the store until the card is centred and calls `done` once the
    // scroll has ended; false, and no call, while the store is not shown.
    virtual bool ScrollStoreToCard(Engine::Node* card, std::function<void()> done) {
        (void)card;
        (void)done;
        return false;
    }
    // Moves the multi-buy state on once when it is not `state`; false
    // without the multi-buy service.
    virtual bool ForceMultiBuyState(int32_t state) {
        (void)state;
        return false;
    }
    // Makes a press on the currency bar call `pressed` instead of its own
    // action (an empty function gives the bar its action back); false when
    // the HUD has no such bar.
    virtual bool SetCurrencyBarPress(CurrencyBar bar, std::function<void()> pressed) {
        (void)bar;
        (void)pressed;
        return false;
    }

    // --- screens and dialogs ---
    virtual ScreenID CurrentScreen() { return ScreenID::None; }
    // Shows the screen; false when the game has no such screen.
    virtual bool ShowScreen(ScreenID screen) {
        (void)screen;
        return false;
    }
    virtual bool InCharacterRevealSequence() { return false; }
    // Whether the upgrade-card dialog is open for a costume upgrade.
    virtual bool CostumeUpgradeDialogOpen() { return false; }
    // The screen manager's blocker of every tap.
    virtual void ToggleTapBlocker(bool on) { (void)on; }
    // The dialogs the steps search for by kind.
    enum class DialogKind : int32_t { AutomateBusiness = 0 };
    // The first open dialog of the kind, or of the blueprint name; null when none.
    virtual Engine::Node* OpenDialog(DialogKind kind) {
        (void)kind;
        return nullptr;
    }
    virtual Engine::Node* OpenDialogNamed(const std::string& blueprintName) {
        (void)blueprintName;
        return nullptr;
    }
    // Calls closed when the dialog closes; empty when it cannot be watched.
    virtual Engine::Subscription OnDialogClosed(Engine::Node* dialog, std::function<void()> closed) {
        (void)dialog;
        (void)closed;
        return {};
    }

    // --- the player's events; each empty when the game cannot report it ---
    virtual Engine::Subscription OnCrateOpened(std::function<void(CrateType)> opened) {
        (void)opened;
        return {};
    }
    virtual Engine::Subscription OnCrateClosed(std::function<void(CrateType)> closed) {
        (void)closed;
        return {};
    }
    virtual Engine::Subscription OnGoalReady(std::function<void()> ready) {
        (void)ready;
        return {};
    }
    // Puts the store's timed-crate card into its tutorial mode (a failed or
    // early press opens the crate, no error dialogs) and back; false when
    // the store has no such card.
    virtual bool SetTimedCrateTutorialMode(bool on) {
        (void)on;
        return false;
    }
    // The player's item of the data in the current content mode; null when not owned.
    virtual IUpgradeable* PlayerUpgradeable(UpgradeableType type, const IProgressData& data) {
        (void)type;
        (void)data;
        return nullptr;
    }
    virtual UserDataContent ContentMode() { return UserDataContent::Permanent; }

    // --- the boss fight ---
    enum class BossFightControl : int32_t {
        PauseCountdown = 0,
        ResumeCountdown = 1,
        PauseFight = 2,
        ResumeFight = 3
    };
    // The open boss-fight dialog; null when none.
    virtual Engine::Node* BossFightDialog() { return nullptr; }
    virtual void ControlBossFight(Engine::Node* dialog, BossFightControl control) {
        (void)dialog;
        (void)control;
    }
    virtual bool BossFightCountdownComplete(Engine::Node* dialog) {
        (void)dialog;
        return false;
    }
    virtual bool BossFightComplete(Engine::Node* dialog) {
        (void)dialog;
        return false;
    }

    // --- game state; each false when the game has no such part ---
    virtual bool SetGoalDisplayAutomated(bool automate) {
        (void)automate;
        return false;
    }
    virtual bool HideGoal() { return false; }
    // Makes the open upgrade-card dialog's next upgrade free; false without one.
    virtual bool MakeUpgradeFree() { return false; }
    // Scrolls the map to the character's panel or slot; false when it has none.
    virtual bool ScrollToCharacter(const IProgressData& character) {
        (void)character;
        return false;
    }
    // Whether the sequences wait (the map sets it while it scrolls).
    virtual bool SequenceDelayed() { return false; }

    // --- pop-ups ---
    enum class Popup : int32_t {
        ShardReward = 0,       // "CardRewardDialog": asset = the shard item's shards, amount
        NewCostume = 1,        // "NewCostumeDialog": asset = the costume
        NewGoal = 2,           // "NewGoalDialog": name = the goal target's asset
        Notification = 3,      // "NotificationPermissionsDialog": name
        Message = 4,           // "FTUEDialog": title, content, button, buttonShowSeconds
        UnlockReady = 5,       // "UnlockReadyDialog": asset = the shard data
        UpgradeCharacter = 6,  // "UpgradeCardDialog": asset = the character
        Question = 7,          // a yes/no question: name = its dialog's key ("YesNoDialog" when empty),
                               // title, content, button (yes), noButton, onYes, onNo
        RateGame = 8,          // "RateGameDialog", set up as the tutorial's
        RateLater = 9          // "RateLaterDialog"
    };
    struct PopupRequest {
        Popup popup = Popup::Message;
        std::shared_ptr<Engine::Asset> asset;
        int32_t amount = 0;
        std::string name, title, content, button, noButton;
        float buttonShowSeconds = 0;
        // The question's answers; each may be empty. Either runs before the dialog closes.
        std::function<void()> onYes, onNo;
    };
    // Opens the pop-up and calls loaded with the dialog once it is filled;
    // false, and no call, when the game cannot open it.
    virtual bool ShowPopup(const PopupRequest& request, std::function<void(Engine::Node* dialog)> loaded) {
        (void)request;
        (void)loaded;
        return false;
    }

    // --- the goal panel's claim button and the unlock-ready dialog ---
    // The claim button of the goal panel's item that shows the goal (shown
    // or hidden: it shows while the goal can be claimed); null while the
    // panel does not show the goal, or the reference names no goal.
    virtual Engine::Node* GoalClaimButton(const AssetReferenceGoalTargetData& goal) {
        (void)goal;
        return nullptr;
    }
    // Whether the goal's requirement is met; true for a reference whose goal
    // cannot be loaded, and without goals.
    virtual bool CanClaimGoal(const AssetReferenceGoalTargetData& goal) {
        (void)goal;
        return true;
    }
    // Whether no character reveal or business sparkle plays on the map.
    virtual bool PresentationsClear() { return !InCharacterRevealSequence(); }
    // The open unlock-ready dialog; null when none.
    virtual Engine::Node* OpenUnlockReadyDialog() { return nullptr; }
    // Calls pressed when the player presses the dialog's unlock button; empty
    // when the node is not an unlock-ready dialog.
    virtual Engine::Subscription OnUnlockPressed(Engine::Node* dialog, std::function<void()> pressed) {
        (void)dialog;
        (void)pressed;
        return {};
    }
    // Closes the dialog and awards its unlock in the permanent content (the
    // award refuses an unlock already given); false when the node is not an
    // open unlock-ready dialog.
    virtual bool CloseAndAwardUnlock(Engine::Node* dialog) {
        (void)dialog;
        return false;
    }

    // --- the rate-the-game question ---
    // The player's reminder to ask for a rating: set until the player has
    // answered (rated, said no, or "never"); false without a player.
    virtual bool RateGameReminder() { return false; }
    virtual void SetRateGameReminder(bool remind) { (void)remind; }
    // Sends the game-action analytics event (no sub-source, no details).
    virtual void SendGameAction(const std::string& action, const std::string& source) {
        (void)action;
        (void)source;
    }
    // The localized UI text of the key; empty without the texts.
    virtual std::string UiText(UiTextKey key) {
        (void)key;
        return {};
    }
    // The game's page in the app store, as the design data names it; empty without one.
    virtual std::string StorePageUrl() { return {}; }
};
