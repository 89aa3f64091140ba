/*
 * Joins the story scenes and the tutorial to the running game's screens, HUD, map, dialogs and
 * services. Install stores the screen manager, sets the hooks of the dim screen, the floating
 * finger and the plot-point dialog, makes the scenes object on its first run and publishes it; the
 * Play functions then hand that object loaded scenes. Tutorial steps reach the game through an
 * adapter without fields of its own, which looks up screens, HUD and map anew and copes when one
 * is not there. These objects sit in shared "boot" slots, so Install must come before a scene can
 * play. Reset stops what runs and leaves the installation in place.
 */
#include "boot/StorySetUp.h"

#include <algorithm>
#include <memory>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/GameTelvarEvents.h"
#include "app/SequenceService.h"
#include "boot/BaseGameController.h"
#include "characters/ShardUtilities.h"
#include "characters/ports/ICardDisplay.h"
#include "characters/screens/CardRewardDialog.h"
#include "characters/screens/NewCostumeDialog.h"
#include "characters/screens/RenovationDialogs.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "characters/screens/UpgradeCardDialogEvents.h"
#include "characters/screens/UpgradeComponent.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UpgradeableType.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "goals/GoalService.h"
#include "goals/finale/BossFight.h"
#include "goals/finale/EndSeasonDialog.h"
#include "goals/finale/FinaleBongoBattleDialog.h"
#include "goals/ports/SeasonService.h"
#include "goals/ports/TrackedGoals.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "map/BusinessUpgradePanelItem.h"
#include "map/BusinessUpgradeScreen.h"
#include "map/BuyAutoCollectDialog.h"
#include "map/CharacterScreen.h"
#include "map/CurrencyBars.h"
#include "map/GameMapScreen.h"
#include "map/GoalDisplay.h"
#include "map/GoalDisplayItem.h"
#include "map/HudManager.h"
#include "map/MapCharacterReveals.h"
#include "map/MapCharacterSlot.h"
#include "map/MapPanelItem.h"
#include "map/MapRepeaterCharacterSlot.h"
#include "map/ScreenButton.h"
#include "map/ScrollLink.h"
#include "map/ports/MapServices.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "store/screens/StoreScreen.h"
#include "story/PlotPointDialog.h"
#include "story/ports/TutorialTargets.h"
#include "story/scenes/StoryScenes.h"
#include "story/steps/SceneSteps.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"
#include "story/tutorial/StoryTutorialDim.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/FTUEDialog.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"
#include "ui/NotificationPermissionsDialog.h"
#include "ui/RateGameDialog.h"
#include "ui/RateLaterDialog.h"
#include "ui/ScreenBase.h"
#include "ui/UiTexts.h"
#include "ui/YesNoDialog.h"

namespace BootStory {

namespace {

using Moorfield::Hollowmere::Features::PlotPoints::Actions::Dialogue;
using Moorfield::Hollowmere::Features::PlotPoints::Actions::DialogueViewed;

// Off for a scripted run that plays its own start (--no-tutorial).
struct ScenesSwitch {
    // Starts true, so stories play until SetSeasonIntrosEnabled turns them off. The play functions
    // test it before each scene, and the scenes object asks for it through unlockStoriesEnabled.
    bool enabled = true;
};

// Hands out a reference, because SetSeasonIntrosEnabled writes the switch through the same
// function that the play functions read it with.
bool& StoryScenesEnabled() {
    return Engine::Wired<ScenesSwitch>("boot").enabled;
}

// Owns the scenes object. It is null until the first Install, and the play functions take that
// null as "the story is not installed" and answer false.
std::unique_ptr<StoryScenes>& Installed() {
    return Engine::Wired<std::unique_ptr<StoryScenes>, struct InstalledTable>("boot");
}

// The screens the story was installed over.
Engine::Ref<GameScreenManager>& Screens() {
    // Held as a Ref, so users ask Get() at the moment of use and test the answer for null instead
    // of keeping a pointer to the screens.
    return Engine::Wired<Engine::Ref<GameScreenManager>, struct ScreensTable>("boot");
}

// Null while the design data or its core configuration is not there. Each caller picks its own
// fallback: a delay of 0, a null blueprint or an empty store page text.
const CoreConfigurationData* Core() {
    const DataManager* data = ShardUtilities::services().Data();
    return data ? data->coreConfigurationData() : nullptr;
}

// Install passes this function itself to the scenes' settings, not its result, so the delay comes
// from the configuration present when a scene asks for it.
double SceneSetupInputDelay() {
    const CoreConfigurationData* core = Core();
    return core ? core->sceneSetupInputDelay() : 0;
}

// Searches the tree below the screen manager's node on each call, so a HUD built after Install is
// found and nothing has to be told about it. Null when there are no screens or no HUD below them.
HudManager* Hud() {
    const GameScreenManager* screens = Screens().Get();
    return screens ? screens->node()->GetComponentInChildren<HudManager>() : nullptr;
}

// The cast gives null both when no map screen exists and when the map screen is of another type,
// so callers need one null test for either case.
GameMapScreen* Map() {
    const GameScreenManager* screens = Screens().Get();
    return screens ? dynamic_cast<GameMapScreen*>(screens->mapScreen()) : nullptr;
}

// A blueprint the core configuration names; null when it names none.
using BlueprintOf =
    const Moorfield::Services::AssetManagement::AssetReferenceBlueprint* (CoreConfigurationData::*)() const;
// Takes the getter as a member pointer, so the dim screen and the finger share one set of checks:
// no configuration, no reference or an empty path ends in null before a load is tried.
std::shared_ptr<Engine::Blueprint> CoreBlueprint(BlueprintOf member) {
    const CoreConfigurationData* core = Core();
    const auto* reference = core ? (core->*member)() : nullptr;
    if (reference == nullptr || reference->path().empty())
        return nullptr;
    return Moorfield::Services::AssetManagement::LoadedAsset(*reference);
}

// Turns a component reference into the node the tutorial works with; an unset reference gives
// null, which saves the button and bar lookups below a test of their own.
template <class T>
Engine::Node* NodeOf(const Engine::ComponentReference<T>& reference) {
    const T* component = reference.Get();
    return component ? component->node() : nullptr;
}

// Prefers the HUD's effects container and falls back to the screen manager's own when there is no
// HUD or the HUD has none set. The dim screen, the finger and the tutorial targets share this
// choice, so their effects land in the same place.
Engine::Node* Effects() {
    if (const HudManager* hud = Hud())
        if (Engine::Node* effects = hud->effectsContainer.Get())
            return effects;
    const GameScreenManager* screens = Screens().Get();
    return screens ? screens->_effectsContainer.Get() : nullptr;
}

namespace UpgradeCard = Features::Screens::CharacterScreen::UpgradeCardDialog;

// The tutorial's pop-ups, opened with the dialog overlay, not full screen,
// on the default layer; loaded gets the filled dialog (null when none came).
bool ShowPopup(const TutorialTargets::PopupRequest& request, std::function<void(Engine::Node*)> loaded) {
    using Popup = TutorialTargets::Popup;
    GameScreenManager* screens = Screens().Get();
    if (screens == nullptr)
        return false;
    // The handlers below call this last, after any filling of the dialog, so the tutorial receives
    // a node that is ready to use. A null dialog is passed on as a null node, which is how a
    // failed open reaches the caller.
    const auto done = [loaded](DialogBase* dialog) { loaded(dialog ? dialog->node() : nullptr); };
    switch (request.popup) {
        case Popup::Message: {
            // The handler can run after this function has returned, so it works from its own
            // copies of the strings and not from the caller's request. The other cases copy what
            // they need for the same reason.
            const std::string title = request.title, content = request.content, button = request.button;
            const float seconds = request.buttonShowSeconds;
            screens->ShowDialogAsync<FTUEDialog>("FTUEDialog", true, false, [=](FTUEDialog* dialog) {
                if (dialog)
                    dialog->Initialize(title, content, button, seconds);
                done(dialog);
            });
            return true;
        }
        case Popup::Notification: {
            const DataManager* data = ShardUtilities::services().Data();
            const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
            // Without loaded UI texts the content is empty and the dialog still opens; missing
            // texts do not make this case answer false.
            const std::string content =
                texts ? texts->Get(UiTexts::notificationDialogContent).GetLocalized() : std::string();
            const std::string name = request.name;
            screens->ShowDialogAsync<NotificationPermissionsDialog>(
                "NotificationPermissionsDialog", true, false, [=](NotificationPermissionsDialog* dialog) {
                    if (dialog)
                        dialog->Initialize(content, name, {});
                    done(dialog);
                });
            return true;
        }
        case Popup::ShardReward: {
            // The request carries its asset as a general pointer. A missing asset or one of
            // another type is refused here, before the open, so on false the loaded callback is
            // not called and the caller has to go on by itself.
            const auto shard = std::dynamic_pointer_cast<ShardData>(request.asset);
            if (!shard)
                return false;
            const double amount = request.amount;
            screens->ShowDialogAsync<Features::Screens::CharacterScreen::CardRewardDialog>(
                "CardRewardDialog", true, false,
                [=](Features::Screens::CharacterScreen::CardRewardDialog* dialog) {
                    if (dialog)
                        dialog->Initialize(shard, amount);
                    done(dialog);
                });
            return true;
        }
        case Popup::NewCostume: {
            const auto costume = std::dynamic_pointer_cast<CostumeData>(request.asset);
            if (!costume)
                return false;
            screens->ShowDialogAsync<NewCostumeDialog>(NewCostumeDialog::DIALOG_NAME, true, false,
                                                       [=](NewCostumeDialog* dialog) {
                                                           if (dialog)
                                                               dialog->Show(costume);
                                                           done(dialog);
                                                       });
            return true;
        }
        case Popup::UnlockReady: {
            const auto shardData = std::dynamic_pointer_cast<ShardData>(request.asset);
            // The dialog works with the player's shard and not with its design data, so the data
            // is translated first. When either is missing there is nothing to unlock and no dialog
            // opens.
            const std::shared_ptr<Shard> shard = shardData ? ShardUtilities::GetShard(*shardData) : nullptr;
            if (!shard)
                return false;
            screens->ShowDialogAsync<UnlockReadyDialog>(
                UnlockReadyDialog::DIALOG_NAME, true, false, [=](UnlockReadyDialog* dialog) {
                    if (dialog) {
                        dialog->Setup(shard, nullptr);
                        // A Ref, because the dialog may be gone when the handler runs: Get() then
                        // gives null, the close is skipped and the award still goes through. The
                        // shard data is captured as a shared pointer, so it outlives the dialog
                        // too.
                        const Engine::Ref<UnlockReadyDialog> open(dialog);
                        // The handler stays with the dialog (its event goes with it).
                        (void)dialog->OnUnlock
                            .Subscribe([open, shardData] {
                                if (UnlockReadyDialog* alive = open.Get())
                                    alive->Close();
                                ShardUtilities::AwardUnlock(shardData, UserDataContent::Permanent, nullptr,
                                                            {});
                            })
                            .Release();
                    }
                    done(dialog);
                });
            return true;
        }
        case Popup::UpgradeCharacter: {
            const auto character = std::dynamic_pointer_cast<AbstractCharacterData>(request.asset);
            const std::shared_ptr<UserData> user = UserData::current();
            if (!character || !user)
                return false;
            // The dialog upgrades the player's own item, so the character's design data is looked
            // up in the current player data first. That is why this case also needs a loaded
            // player and answers false without one.
            const std::shared_ptr<IUpgradeable> item =
                user->GetUpgradeableFromData(character->GetAssociatedUpgradeableType(), character.get());
            screens->keepOverlayActive = true;
            screens->ShowDialogAsync<UpgradeCard::UpgradeCardDialogController>(
                "UpgradeCardDialog", true, false, [=](UpgradeCard::UpgradeCardDialogController* dialog) {
                    if (dialog)
                        dialog->SetupDialog(item);
                    done(dialog);
                });
            return true;
        }
        case Popup::Question: {
            // The request's name selects which yes/no dialog to open. An empty name gives
            // "YesNoDialog"; any other name is used as the key as it stands, and the dialog behind
            // it must be a YesNoDialog to be filled.
            const std::string key = request.name.empty() ? std::string("YesNoDialog") : request.name;
            const std::string title = request.title, content = request.content, yes = request.button,
                              no = request.noButton;
            const std::function<void()> onYes = request.onYes, onNo = request.onNo;
            screens->ShowDialogAsync<YesNoDialog>(key, true, false, [=](YesNoDialog* dialog) {
                if (dialog)
                    dialog->Initialize(title, content, yes, no, onYes, onNo);
                done(dialog);
            });
            return true;
        }
        case Popup::RateGame:
            screens->ShowDialogAsync<RateGameDialog>("RateGameDialog", true, false,
                                                     [=](RateGameDialog* dialog) {
                                                         if (dialog)
                                                             dialog->Setup(true);
                                                         done(dialog);
                                                     });
            return true;
        case Popup::RateLater:
            screens->ShowDialogAsync<RateLaterDialog>("RateLaterDialog", true, false,
                                                      [=](RateLaterDialog* dialog) { done(dialog); });
            return true;
        // Not in this game yet: the new-goal dialog.
        case Popup::NewGoal:
            return false;
    }
    // Every case above returns, so this is reached only by a value outside the enumeration. The
    // switch has no default, which lets the compiler warn when a new popup kind is added without a
    // case.
    return false;
}

// The tutorial's targets in the HUD, on the map and among the player's businesses.
class GameTutorialTargets final : public TutorialTargets {
public:
    Engine::Node* BottomHudButton(HudButton button) override {
        const HudManager* hud = Hud();
        if (hud == nullptr)
            return nullptr;
        switch (button) {
            case HudButton::BusinessScreen:
                return NodeOf(hud->businessScreenButton);
            case HudButton::CharacterScreen:
                return NodeOf(hud->characterScreenButton);
            case HudButton::StoreScreen:
                return NodeOf(hud->storeScreenButton);
        }
        return nullptr;
    }
    // Gives the node of the bar, for pointing at it. SetCurrencyBarPress needs the bar component
    // itself and goes through Bar instead; a new currency needs a case in both.
    Engine::Node* CurrencyBarNode(CurrencyBar bar) override {
        const HudManager* hud = Hud();
        if (hud == nullptr)
            return nullptr;
        switch (bar) {
            case CurrencyBar::Cash:
                return NodeOf(hud->cashBar);
            case CurrencyBar::Liquor:
                return NodeOf(hud->liquorBar);
            case CurrencyBar::ZoltCoins:
                return NodeOf(hud->zoltCoinBar);
        }
        return nullptr;
    }
    Engine::Node* MapPanelButton(const BusinessData& business, MapButton button) override {
        const GameMapScreen* map = Map();
        // Finds the business's panel first and then the button of the kind asked for. Null covers
        // no map, no panel, no such button and a hidden button alike, so a caller that gets null
        // can just ask again later.
        const MapPanelItem* panel = map ? map->GetMapPanel(&business) : nullptr;
        if (panel == nullptr)
            return nullptr;
        Engine::Node* node = nullptr;
        switch (button) {
            case MapButton::AddCustomer:
                node = panel->upgradeButton() ? panel->upgradeButton()->node() : nullptr;
                break;
            case MapButton::BuyBusiness:
                node = NodeOf(panel->buyButton);
                break;
            case MapButton::AutomateBusiness:
                node = NodeOf(panel->autoCollectBuyButton);
                break;
            case MapButton::CollectBubble:
                node = panel->collectButton.Get();
                // While a scene plays the panel shows its collect bubble only
                // as a tutorial button: it counts as one from the moment a
                // step looks for it, and shows once cash waits.
                if (node != nullptr)
                    AddPlotPointButton(node);
                break;
        }
        // Only a control the player can see counts.
        return node != nullptr && node->activeInHierarchy() ? node : nullptr;
    }
    bool ScrollToBusiness(const BusinessData& business, std::function<void()> done) override {
        GameMapScreen* map = Map();
        // The panel is checked before the scroll starts, so false means that nothing moves and
        // done is not called. On true the map has taken over done.
        if (map == nullptr || map->GetMapPanel(&business) == nullptr)
            return false;
        map->ScrollToBusiness(&business, std::move(done));
        return true;
    }
    void AddPlotPointButton(Engine::Node* button) override {
        if (GameMapScreen* map = Map()) {
            // MapPanelButton comes here on each lookup of a collect bubble, so the search keeps a
            // button from being listed twice. The entry leaves the list again through the dim
            // screen's putBack hook.
            auto& buttons = map->activePlotPointButtons;
            if (std::find(buttons.begin(), buttons.end(), button) == buttons.end())
                buttons.push_back(button);
        }
    }
    Engine::Node* EffectsContainer() override { return Effects(); }
    // Says whether a dim may open now. The tests run from the screen manager's own state (a dialog
    // still loading, a presentation or reveal running) to the current screen and then to the open
    // dialogs; the first that blocks ends the question. With no screens there is nothing in the
    // way and the answer is true.
    bool FreeForDim(bool onMap) override {
        const GameScreenManager* screens = Screens().Get();
        if (screens == nullptr)
            return true;
        if (screens->isLoadingAsyncDialog() || screens->inNewBusinessPresentationSequence ||
            screens->inCharacterRevealSequence || screens->inCharacterPlotPoint ||
            screens->inNewCharacterPresentation || screens->inBusinessSparkleSequence)
            return false;
        // Matters only to steps that point at something on the map; for the others the dim may
        // open over whichever screen is current.
        if (onMap && screens->currentScreenID() != ScreenID::Map)
            return false;
        // A listed dialog blocks unless it is already closed or lets taps through. The hook is set
        // in Install and is true for a plot-point dialog that does not catch taps; without it a
        // tutorial's own dialog would hold back the dim that the same tutorial asks for. While no
        // hook is set, any dialog still open blocks.
        for (const DialogBase* dialog : screens->openDialogs())
            if (dialog != nullptr && !dialog->isClosed() &&
                !(screens->hooks.passesTapsThrough && screens->hooks.passesTapsThrough(*dialog)))
                return false;
        // The exit dialog goes above everything, outside the dialogs' container.
        const Engine::Node* effects = screens->_effectsContainer.Get();
        return effects == nullptr || effects->GetComponentInChildren<ExitConfirmDialog>() == nullptr;
    }
    bool CanAfford(const BusinessData& business, MapButton button) override {
        const GameMapScreen* map = Map();
        const MapPanelItem* panel = map ? map->GetMapPanel(&business) : nullptr;
        // Answers true whenever there is nothing to judge by: no map, no panel or no button. Only
        // a control that exists and says no makes this false, so a missing panel is not mistaken
        // for a lack of cash.
        if (panel == nullptr)
            return true;
        switch (button) {
            // The panel greys its buy and level-up buttons while the cash falls short.
            case MapButton::BuyBusiness:
                return panel->buyButton.Get() == nullptr || panel->buyButton->interactable();
            case MapButton::AddCustomer:
                return panel->upgradeButton() == nullptr || panel->upgradeButton()->interactable();
            case MapButton::AutomateBusiness:
                return panel->automationAffordable();
            case MapButton::CollectBubble:
                return true;
        }
        return true;
    }
    Business* PlayerBusiness(const BusinessData& business) override {
        const std::shared_ptr<UserData> user = UserData::current();
        if (!user)
            return nullptr;
        // The shared pointer ends with this function, so the returned pointer is good only while
        // the player's data keeps the item. Ask again instead of storing it. An item that is not a
        // Business gives null.
        const auto item = user->GetUpgradeableFromData(UpgradeableType::Business, &business);
        return dynamic_cast<Business*>(item.get());
    }

    Engine::Node* ControlNode(Control control) override { return FindControl(control); }
    // The key is cast to the record type that the control needs, so a key of another kind ends in
    // null. The business and character cards also need their screen to be the current one; the map
    // controls do not check which screen is shown.
    Engine::Node* KeyedControlNode(KeyedControl control, const IProgressData& key) override {
        const GameScreenManager* screens = Screens().Get();
        if (screens == nullptr)
            return nullptr;
        switch (control) {
            case KeyedControl::BusinessCard:
            case KeyedControl::BusinessCardButton: {
                const auto* screen = screens->currentScreenID() == ScreenID::BusinessUpgrade
                                         ? dynamic_cast<const BusinessUpgradeScreen*>(
                                               screens->ExistingScreen(ScreenID::BusinessUpgrade))
                                         : nullptr;
                const auto* business = dynamic_cast<const AbstractBusinessData*>(&key);
                const BusinessUpgradePanelItem* item =
                    screen && business ? screen->GetBusinessPanelItemFromBusinessData(business) : nullptr;
                if (item == nullptr)
                    return nullptr;
                // The card and its button share the lookup above. The card answers with the whole
                // panel item, the button goes on to the renovate button inside it, which may be
                // missing even when the card is there.
                if (control == KeyedControl::BusinessCard)
                    return item->node();
                const RenovateButton* renovate = item->renovateButtons.Get();
                return renovate ? NodeOf(renovate->renovateButton) : nullptr;
            }
            case KeyedControl::CharacterCard: {
                const auto* screen =
                    screens->currentScreenID() == ScreenID::Character
                        ? dynamic_cast<const CharacterScreen*>(screens->ExistingScreen(ScreenID::Character))
                        : nullptr;
                const auto* character = dynamic_cast<const AbstractCharacterData*>(&key);
                ICardDisplay* card =
                    screen && character ? screen->GetCardDisplayFromAbstractCharacter(character) : nullptr;
                // The card comes back as an interface that has no node. The cross-cast reaches the
                // component behind it, and gives null when there is no card or when the card is
                // not a component.
                const auto* component = dynamic_cast<const Engine::Component*>(card);
                return component ? component->node() : nullptr;
            }
            case KeyedControl::MapCharacter: {
                const GameMapScreen* map = Map();
                const auto* character = dynamic_cast<const CharacterData*>(&key);
                // A character can show up in two places on the map. The upgrade button of a
                // business panel wins; with no panel, or a panel without that button, the search
                // goes on to the character's own slot.
                const MapPanelItem* panel =
                    map && character ? map->GetMapPanelForCharacter(character) : nullptr;
                if (const Engine::Button* button = panel ? panel->upgradeButton() : nullptr)
                    return button->node();
                // Not on a business panel: the character's own slot on the map.
                const MapCharacterSlot* slot = map ? Slot<MapCharacterSlot>(map->node(), key) : nullptr;
                return slot ? slot->node() : nullptr;
            }
            case KeyedControl::RepeaterCollectButton: {
                const GameMapScreen* map = Map();
                const MapRepeaterCharacterSlot* slot =
                    map ? Slot<MapRepeaterCharacterSlot>(map->node(), key) : nullptr;
                return slot ? NodeOf(slot->_repeaterCollectButton) : nullptr;
            }
            case KeyedControl::MapPanel: {
                const GameMapScreen* map = Map();
                const auto* business = dynamic_cast<const BusinessData*>(&key);
                const MapPanelItem* panel = map && business ? map->GetMapPanel(business) : nullptr;
                return panel ? panel->node() : nullptr;
            }
            case KeyedControl::CostumeUpgradeButton: {
                // The table of upgrade buttons is keyed by the player's item and not by the design
                // data, so the key is translated first. A costume the player data does not hold
                // has no entry to look for.
                const IUpgradeable* item = PlayerUpgradeable(UpgradeableType::Costume, key);
                if (item == nullptr)
                    return nullptr;
                auto& buttons = UpgradeCard::PlotPointReferencesUpgradeCardDialog::UpgradeButtons();
                // Uses find, because indexing the table would add an empty entry for each costume
                // that is merely asked about. The entry found may still hold a button that is
                // gone, hence the second null test.
                const auto it = buttons.find(item);
                const Engine::Button* button = it == buttons.end() ? nullptr : it->second.Get();
                return button ? button->node() : nullptr;
            }
        }
        return nullptr;
    }
    bool ForceMultiBuyState(int32_t state) override {
        const GameMapScreen* map = Map();
        MultiBuyService* multiBuy = map ? map->services().multiBuy.Get() : nullptr;
        if (multiBuy == nullptr)
            return false;
        if (static_cast<int32_t>(multiBuy->multiBuyState()) != state)
            multiBuy->Next();
        return true;
    }
    // One call both sets and clears: a filled function replaces what a press on the bar does, an
    // empty one gives the bar its normal press back. The leading :: in the body is needed, since
    // inside this class the plain name CurrencyBar means the tutorial's enumeration and not the
    // bar component.
    bool SetCurrencyBarPress(CurrencyBar bar, std::function<void()> pressed) override {
        ::CurrencyBar* node = Bar(bar);
        if (node == nullptr)
            return false;
        if (pressed)
            node->SetInteractionOverride(std::move(pressed));
        else
            node->RemoveInteractionOverride();
        return true;
    }

    ScreenID CurrentScreen() override {
        const GameScreenManager* screens = Screens().Get();
        return screens ? screens->currentScreenID() : ScreenID::None;
    }
    bool ShowScreen(ScreenID screen) override {
        GameScreenManager* screens = Screens().Get();
        // The screen is asked for before it is shown, so a screen that cannot be had gives false
        // and the current one stays.
        if (screens == nullptr || screens->GetScreen(screen) == nullptr)
            return false;
        screens->ShowScreen(screen);
        return true;
    }
    bool InCharacterRevealSequence() override {
        const GameScreenManager* screens = Screens().Get();
        return screens != nullptr && screens->inCharacterRevealSequence;
    }
    bool CostumeUpgradeDialogOpen() override {
        return UpgradeCard::PlotPointReferencesUpgradeCardDialog::DialogOpenedForCostumeUpgrade;
    }
    void ToggleTapBlocker(bool on) override {
        if (GameScreenManager* screens = Screens().Get())
            screens->ToggleTapBlocker(on);
    }
    Engine::Node* OpenDialog(DialogKind kind) override {
        const GameScreenManager* screens = Screens().Get();
        if (screens == nullptr)
            return nullptr;
        switch (kind) {
            case DialogKind::AutomateBusiness:
                return NodeOfDialog(screens->GetDialog<BuyAutoCollectDialog>());
        }
        return nullptr;
    }
    Engine::Node* OpenDialogNamed(const std::string& blueprintName) override {
        const GameScreenManager* screens = Screens().Get();
        return screens ? NodeOfDialog(screens->GetDialog(blueprintName)) : nullptr;
    }
    Engine::Subscription OnDialogClosed(Engine::Node* dialog, std::function<void()> closed) override {
        // The dialog is handed around as a node, so its DialogBase is looked up again here. A node
        // without one gives an empty subscription, and closed will not be called.
        DialogBase* base = dialog ? dialog->GetComponent<DialogBase>() : nullptr;
        if (base == nullptr)
            return {};
        // The event passes the dialog along while the tutorial's callback takes nothing, so a
        // small wrapper drops the argument.
        return base->onClosed.Subscribe([closed = std::move(closed)](DialogBase*) { closed(); });
    }

    Engine::Subscription OnCrateOpened(std::function<void(CrateType)> opened) override {
        // With no player service the answer is an empty subscription and the callback does not
        // run. The crate-closed and goal-ready subscriptions below follow the same rule.
        UserDataService* crates = Users();
        return crates ? crates->onCrateOpened().Subscribe(std::move(opened)) : Engine::Subscription{};
    }
    Engine::Subscription OnCrateClosed(std::function<void(CrateType)> closed) override {
        UserDataService* crates = Users();
        return crates ? crates->onCrateClosed().Subscribe(std::move(closed)) : Engine::Subscription{};
    }
    Engine::Subscription OnGoalReady(std::function<void()> ready) override {
        TrackedGoals* goals = Goals();
        return goals ? goals->onGoalReady().Subscribe(std::move(ready)) : Engine::Subscription{};
    }
    // --- the goal panel's claim button and the unlock-ready dialog ---
    Engine::Node* GoalClaimButton(const AssetReferenceGoalTargetData& goal) override {
        const GameMapScreen* map = Map();
        const GoalDisplay* display = map ? map->goalDisplay.Get() : nullptr;
        const auto* service = dynamic_cast<const GoalService*>(Goals());
        const std::shared_ptr<GoalTargetData> data = TrackedGoalOf(goal);
        // The goal display is keyed by the service's view of a goal, so the path runs from the
        // reference to the tracked goal, to its view, to the display item and at last to its claim
        // button. Any link that is missing ends in null; a goal that is not tracked now therefore
        // has no button.
        const GoalDisplayItem* item = display && service && data
                                          ? display->GetGoalDisplayFromData(service->ViewOf(data).get())
                                          : nullptr;
        const Engine::Button* button = item ? item->claimButton() : nullptr;
        return button ? button->node() : nullptr;
    }
    bool CanClaimGoal(const AssetReferenceGoalTargetData& goal) override {
        const auto* service = dynamic_cast<const GoalService*>(Goals());
        const std::shared_ptr<GoalTargetData> data =
            goal.IsAssetPathAssigned() ? Moorfield::Services::AssetManagement::LoadedAsset(goal) : nullptr;
        // Answers true when it cannot tell, that is without a goal service or when the goal does
        // not load. Unlike GoalClaimButton it does not ask whether the goal is one of the tracked
        // three.
        return service == nullptr || data == nullptr || data->CanClaimGoal(service->player());
    }
    bool PresentationsClear() override {
        const GameScreenManager* screens = Screens().Get();
        const GameMapScreen* map = Map();
        // Screens or a map that are not there count as clear, since neither can be running a
        // presentation. The sparkle sequence is asked of both, as each keeps its own flag for it.
        return !(screens && (screens->inCharacterRevealSequence || screens->inBusinessSparkleSequence)) &&
               !(map && map->businessSparkleSequenceActive());
    }
    Engine::Node* OpenUnlockReadyDialog() override {
        const GameScreenManager* screens = Screens().Get();
        const UnlockReadyDialog* dialog = screens ? screens->GetDialog<UnlockReadyDialog>() : nullptr;
        // The screen manager may still hand out a dialog that is already closed; that one does not
        // count as open.
        return dialog && !dialog->isClosed() ? dialog->node() : nullptr;
    }
    Engine::Subscription OnUnlockPressed(Engine::Node* dialog, std::function<void()> pressed) override {
        auto* unlock = dialog ? dialog->GetComponent<UnlockReadyDialog>() : nullptr;
        return unlock ? unlock->OnUnlock.Subscribe(std::move(pressed)) : Engine::Subscription{};
    }
    bool CloseAndAwardUnlock(Engine::Node* dialog) override {
        // Takes the shard out of the dialog, closes the dialog and then awards the unlock, in that
        // order. After the close the dialog is not touched again. True means that the award was
        // asked for, not that it was given.
        auto* unlock = dialog ? dialog->GetComponent<UnlockReadyDialog>() : nullptr;
        if (unlock == nullptr)
            return false;
        // Held across the close, which may destroy the dialog.
        const std::shared_ptr<Shard> shard = unlock->shard();
        const std::shared_ptr<ShardData> shardData = shard ? ShardUtilities::GetShardData(*shard) : nullptr;
        // The dialog's own unlock handler, set in ShowPopup, may have closed it already, so the
        // close is made only when it is still open.
        if (!unlock->isClosed())
            unlock->Close();
        // Tested after the close, so a dialog without shards does not stay on the screen even
        // though there is nothing to award.
        if (shardData == nullptr) {
            Engine::Log(Engine::LogType::Error,
                        "HighlightUnlockWithShardsButton: the unlock-ready dialog holds no shards");
            return false;
        }
        // An unlock already given (the dialog's own handler) is refused here.
        ShardUtilities::AwardUnlock(shardData, UserDataContent::Permanent, nullptr, {});
        return true;
    }

    IUpgradeable* PlayerUpgradeable(UpgradeableType type, const IProgressData& data) override {
        const std::shared_ptr<UserData> user = UserData::current();
        // As with PlayerBusiness, the pointer stays good only while the player's data holds the
        // item, so it is meant for use at once.
        return user ? user->GetUpgradeableFromData(type, &data).get() : nullptr;
    }
    UserDataContent ContentMode() override { return ShardUtilities::services().ContentMode(); }

    Engine::Node* BossFightDialog() override {
        const GameScreenManager* screens = Screens().Get();
        // The boss fight is looked for among the overlay dialogs, not with GetDialog as the
        // dialogs above are.
        return screens ? NodeOfDialog(screens->GetOverlayDialog<FinaleBongoBattleDialog>()) : nullptr;
    }
    void ControlBossFight(Engine::Node* dialog, BossFightControl control) override {
        // Finds the fight from the dialog's node on each call. When the dialog or its fight is
        // gone the request is dropped without a word. The countdown before the fight and the fight
        // itself have separate timers, so pausing one leaves the other as it is.
        BossFight* fight = FightOf(dialog);
        if (fight == nullptr)
            return;
        switch (control) {
            case BossFightControl::PauseCountdown:
                fight->PauseCountdownTimer();
                break;
            case BossFightControl::ResumeCountdown:
                fight->ResumeCountdownTimer();
                break;
            case BossFightControl::PauseFight:
                fight->PauseBossTimer();
                break;
            case BossFightControl::ResumeFight:
                fight->ResumeBossTimer();
                break;
        }
    }
    bool BossFightCountdownComplete(Engine::Node* dialog) override {
        const BossFight* fight = FightOf(dialog);
        // False covers both a countdown that still runs and a dialog without a fight, so a caller
        // that waits on this should also watch that the dialog is still there. BossFightComplete
        // answers the same way.
        return fight != nullptr && fight->countdownComplete();
    }
    bool BossFightComplete(Engine::Node* dialog) override {
        const BossFight* fight = FightOf(dialog);
        return fight != nullptr && fight->bossFightComplete();
    }

    bool SetGoalDisplayAutomated(bool automate) override {
        TrackedGoals* goals = Goals();
        if (goals == nullptr)
            return false;
        goals->SetAutomateDisplay(automate);
        return true;
    }
    bool HideGoal() override {
        TrackedGoals* goals = Goals();
        if (goals == nullptr)
            return false;
        goals->HideGoal();
        return true;
    }
    bool MakeUpgradeFree() override { return UpgradeCard::UpgradeCardDialogEvents::EnableUpgradeFree(); }
    bool ScrollListToCard(KeyedControl control, Engine::Node* card, std::function<void()> done) override {
        GameScreenManager* screens = Screens().Get();
        if (screens == nullptr || card == nullptr)
            return false;
        // Only the two card lists can scroll here, and only while their screen is the current one;
        // any other control gives false. On false done has not been handed on and will not be
        // called.
        if (control == KeyedControl::BusinessCard) {
            auto* screen =
                dynamic_cast<BusinessUpgradeScreen*>(screens->ExistingScreen(ScreenID::BusinessUpgrade));
            if (screen == nullptr || screens->currentScreenID() != ScreenID::BusinessUpgrade)
                return false;
            screen->ScrollToFrame(card, std::move(done));
            return true;
        }
        if (control == KeyedControl::CharacterCard) {
            auto* screen = dynamic_cast<CharacterScreen*>(screens->ExistingScreen(ScreenID::Character));
            if (screen == nullptr || screens->currentScreenID() != ScreenID::Character)
                return false;
            screen->ScrollToFrame(card, std::move(done));
            return true;
        }
        return false;
    }
    // --- the store's cards ---
    Engine::Node* StoreCardNode(StoreCard card, const CrateData* crate, int32_t index) override {
        const StoreScreen* store = ShownStore();
        if (store == nullptr)
            return nullptr;
        // The crate counts for trunks alone and the index for the other three. With Trunks and no
        // crate the answer is null whatever the index; with Liquor and index 0 the store is asked
        // for its liquor card 0 and the crate is ignored.
        switch (card) {
            case StoreCard::Trunks:
                return crate ? store->GetTrunkCard(crate) : nullptr;
            case StoreCard::Liquor:
                return store->GetLiquorCard(index);
            case StoreCard::ZoltCoins:
                return store->GetZoltCoinsCard(index);
            case StoreCard::TimeSkip:
                return store->GetTimeSkipCard(index);
        }
        return nullptr;
    }
    bool ScrollStoreToCard(Engine::Node* card, std::function<void()> done) override {
        StoreScreen* store = ShownStore();
        if (store == nullptr || card == nullptr)
            return false;
        // The store's scroll gives back a routine handle and takes no callback, so a second
        // routine waits for it and then calls done. It runs on the store component that does the
        // scrolling.
        store->StartRoutine(CallWhenEnded(store->ScrollToFrame(card), std::move(done)));
        return true;
    }
    // The store while it is the current screen.
    static StoreScreen* ShownStore() {
        const GameScreenManager* screens = Screens().Get();
        if (screens == nullptr || screens->currentScreenID() != ScreenID::Store)
            return nullptr;
        return dynamic_cast<StoreScreen*>(screens->ExistingScreen(ScreenID::Store));
    }
    // Both parameters are taken by value on purpose. The coroutine is suspended at its first yield
    // while the caller goes on, and a reference parameter would then point at something already
    // gone.
    static Engine::Routine CallWhenEnded(Engine::RoutineHandle routine, std::function<void()> done) {
        co_yield routine;
        if (done)
            done();
    }
    // --- end of the store's cards ---
    bool ScrollToCharacter(const IProgressData& character) override {
        GameMapScreen* map = Map();
        const auto* data = dynamic_cast<const AbstractCharacterData*>(&character);
        if (map == nullptr || data == nullptr)
            return false;
        // Some characters stand on a business panel and others in a main-character container, so
        // it takes both lookups failing to say that the map does not show the character.
        if (map->GetMapPanelForCharacter(dynamic_cast<const CharacterData*>(data)) == nullptr &&
            map->GetMapMainCharacterContainerForCharacter(data) == nullptr)
            return false;
        // Passes no callback: true tells that the scroll was started, not that it has ended.
        map->ScrollToCharacter(data, {});
        return true;
    }
    bool SequenceDelayed() override {
        const SequenceService* sequences = ShardUtilities::services().Sequences();
        return sequences != nullptr && sequences->delaySequence;
    }

    bool ShowPopup(const PopupRequest& request, std::function<void(Engine::Node* dialog)> loaded) override {
        // The namespace must be written out. A plain ShowPopup would find this method first and
        // call itself without end instead of the function above.
        return BootStory::ShowPopup(request, std::move(loaded));
    }

    bool RateGameReminder() override {
        // With no player data loaded the answer is false and the dialog's stored setting is not
        // asked for.
        return UserData::current() != nullptr && RateGameDialog::rateGameReminder();
    }
    void SetRateGameReminder(bool remind) override { RateGameDialog::SetRateGameReminder(remind); }
    void SendGameAction(const std::string& action, const std::string& source) override {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent(action, source));
    }
    std::string UiText(UiTextKey key) override {
        const DataManager* data = ShardUtilities::services().Data();
        const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
        return texts ? texts->Get(key).GetLocalized() : std::string();
    }
    std::string StorePageUrl() override {
        const CoreConfigurationData* core = Core();
        return core ? core->androidStoreUrl : std::string();
    }

private:
    // The player service (its crates) and the tracked goals, as they installed themselves.
    static UserDataService* Users() { return UserDataService::instance(); }
    static TrackedGoals* Goals() { return TrackedGoals::instance(); }
    // The tracked goal the reference names; null when it names none of the three.
    static std::shared_ptr<GoalTargetData> TrackedGoalOf(const AssetReferenceGoalTargetData& goal) {
        const auto* service = dynamic_cast<const GoalService*>(Goals());
        if (service == nullptr || !goal.IsAssetPathAssigned())
            return nullptr;
        // The path test above keeps an unassigned reference from being loaded at all; a reference
        // that does not load then gives null as well.
        const std::shared_ptr<GoalTargetData> data = Moorfield::Services::AssetManagement::LoadedAsset(goal);
        if (data == nullptr)
            return nullptr;
        // The match is by address, so it relies on the load giving the very object that the
        // service tracks. As data is not null here, a goal slot that is empty cannot match by
        // accident.
        for (const std::shared_ptr<GoalTargetData>& tracked :
             {service->easyGoal(), service->mediumGoal(), service->hardGoal()})
            if (tracked == data)
                return tracked;
        return nullptr;
    }
    // The map's slot of a character or repeater (the first in hierarchy order).
    template <class SlotType>
    static const SlotType* Slot(const Engine::Node* node, const IProgressData& key) {
        if (node == nullptr)
            return nullptr;
        // Compares addresses, with both sides seen as IProgressData so that they point at the same
        // base part of the object. The key must be the very record the slot holds; an equal copy
        // of it does not match.
        if (const auto* slot = node->GetComponent<SlotType>())
            if (static_cast<const IProgressData*>(slot->abstractCharacterData().get()) == &key)
                return slot;
        // Goes depth first: the node itself, then each child with everything below it before the
        // next child. The first slot found ends the search all the way up.
        for (const Engine::Node* child : node->children())
            if (const SlotType* found = Slot<SlotType>(child, key))
                return found;
        return nullptr;
    }
    static Engine::Node* NodeOfDialog(const DialogBase* dialog) { return dialog ? dialog->node() : nullptr; }
    static BossFight* FightOf(Engine::Node* dialog) {
        auto* fight = dialog ? dialog->GetComponent<FinaleBongoBattleDialog>() : nullptr;
        return fight ? fight->fight() : nullptr;
    }
    ::CurrencyBar* Bar(CurrencyBar bar) {
        const HudManager* hud = Hud();
        if (hud == nullptr)
            return nullptr;
        switch (bar) {
            case CurrencyBar::Cash:
                return hud->cashBar.Get();
            case CurrencyBar::Liquor:
                return hud->liquorBar.Get();
            case CurrencyBar::ZoltCoins:
                return hud->zoltCoinBar.Get();
        }
        return nullptr;
    }
    // A screen's close button while that screen is current and takes input.
    static Engine::Node* CloseButton(ScreenID id) {
        const GameScreenManager* screens = Screens().Get();
        if (screens == nullptr || screens->currentScreenID() != id)
            return nullptr;
        const ScreenBase* screen = screens->ExistingScreen(id);
        // A screen that takes no input just now has no close button as far as the tutorial is
        // concerned, so a step does not point at a button that would not answer.
        if (screen == nullptr || !screen->canInteract())
            return nullptr;
        const Engine::Button* button = nullptr;
        if (const auto* business = dynamic_cast<const BusinessUpgradeScreen*>(screen))
            button = business->closeButton();
        else if (const auto* characters = dynamic_cast<const CharacterScreen*>(screen))
            button = characters->closeButton();
        return button ? button->node() : nullptr;
    }
    static Engine::Node* FindControl(Control control) {
        // May be null. The dialog cases test it before use, and the map cases go through Map(),
        // which makes the same test.
        const GameScreenManager* screens = Screens().Get();
        switch (control) {
            case Control::BossFightButton: {
                const GameMapScreen* map = Map();
                const GoalDisplay* goals = map ? map->goalDisplay.Get() : nullptr;
                const Engine::Button* button = goals ? goals->bossFightButton() : nullptr;
                return button ? button->node() : nullptr;
            }
            case Control::MultiplierButton: {
                const GameMapScreen* map = Map();
                return map ? map->multiplier.Get() : nullptr;
            }
            case Control::BusinessUpgradeScreenClose:
                return CloseButton(ScreenID::BusinessUpgrade);
            case Control::CharacterScreenClose:
                return CloseButton(ScreenID::Character);
            case Control::StoreScreenClose:
                return CloseButton(ScreenID::Store);
            case Control::EndSeasonDialogButton: {
                const EndSeasonDialog* dialog = screens ? screens->GetDialog<EndSeasonDialog>() : nullptr;
                return dialog ? dialog->yesButton() : nullptr;
            }
            case Control::UpgradeBusinessDialogButton: {
                const auto* dialog =
                    screens ? screens->GetDialog<Features::Screens::CharacterScreen::UpgradeBusinessDialog>()
                            : nullptr;
                return dialog ? NodeOf(dialog->upgradeButton) : nullptr;
            }
            case Control::UpgradeCharacterDialogButton: {
                const auto* dialog =
                    screens ? screens->GetDialog<UpgradeCard::UpgradeCardDialogController>() : nullptr;
                const UpgradeCard::UpgradeComponent* upgrade =
                    dialog ? dialog->UpgradeComponentOf() : nullptr;
                return upgrade ? NodeOf(upgrade->button) : nullptr;
            }
            case Control::UnlockWithShardsButton: {
                const UnlockReadyDialog* dialog = screens ? screens->GetDialog<UnlockReadyDialog>() : nullptr;
                const Engine::Button* button = dialog ? dialog->unlockButton() : nullptr;
                return button ? button->node() : nullptr;
            }
            // Not in this game yet: the events' button and tracker, the season promos.
            case Control::EventButton:
            case Control::EventTracker:
            case Control::PromoButton:
                return nullptr;
        }
        return nullptr;
    }
};

// Install puts this object's address into the scenes' settings, so it has to stay in place for as
// long as the scenes exist. It has no fields, and a second Install can use the same one.
GameTutorialTargets& Targets() {
    return Engine::Wired<GameTutorialTargets>("boot");
}

// Install hands the address of this object to TutorialDim, which makes the same demand on its
// lifetime as the targets above.
StoryTutorialDim& Dim() {
    return Engine::Wired<StoryTutorialDim>("boot");
}

void InstallDimHooks() {
    Engine::Wiring::Installer installing("boot: BootStory::InstallDimHooks (StorySetUp)");
    DimScreen::Hooks hooks;
    hooks.effectsContainer = Effects;
    // A function and not a loaded blueprint, so the configuration is read when the dim asks for
    // it. Data that is loaded or replaced after Install is therefore picked up, and so it is for
    // the finger below.
    hooks.blueprint = [] { return CoreBlueprint(&CoreConfigurationData::dimScreenAssetReference); };
    // A lifted map element follows its placeholder while the map scrolls.
    hooks.lifted = [](Engine::Node* element, Engine::Node* duplicate) {
        if (auto* link = element->GetComponent<ScrollLink>())
            link->SetLinkedObject(duplicate);
    };
    // Undoes both things done for a highlighted element: the link to its placeholder is cut, and
    // the element leaves the list that AddPlotPointButton put it in. Without the second part the
    // map would go on treating it as a tutorial button.
    hooks.putBack = [](Engine::Node* element) {
        if (auto* link = element->GetComponent<ScrollLink>())
            link->SetLinkedObject(nullptr);
        if (GameMapScreen* map = Map()) {
            auto& buttons = map->activePlotPointButtons;
            // Does nothing when the element is not in the list, so elements that were lifted
            // without being added there can pass through here as well.
            buttons.erase(std::remove(buttons.begin(), buttons.end(), element), buttons.end());
        }
    };
    DimScreen::SetHooks(std::move(hooks));
    FloatingFinger::Hooks finger;
    finger.effectsContainer = Effects;
    finger.blueprint = [] { return CoreBlueprint(&CoreConfigurationData::floatingFingerAssetReference); };
    FloatingFinger::SetHooks(std::move(finger));
}

// The puppet a costume display blueprint names: the root's CostumeDisplay,
// read as the blueprint holds it (nothing is built); null when the root
// carries none, or its puppet is not named or does not load.
std::shared_ptr<Engine::Blueprint> CostumeDisplayPuppet(const Engine::Blueprint& display) {
    const Engine::Json& root = display.root;
    // The end iterator stands for "not found" here, also for a root that is not an object. The
    // test below checks for it first, because an end iterator must not be read.
    const auto components = root.is_object() ? root.find("components") : root.end();
    if (components == root.end() || !components->is_array())
        return nullptr;
    for (const Engine::Json& component : *components) {
        const auto type = component.is_object() ? component.find("$type") : component.end();
        // Passes over components of other types. With a list of some other component followed by a
        // CostumeDisplay, the first is skipped and the second is read. The first CostumeDisplay
        // settles the answer, since every path after this line returns, so a later one in the same
        // root is not looked at.
        if (type == component.end() || !type->is_string() || type->get<std::string>() != "CostumeDisplay")
            continue;
        const auto fields = component.find("fields");
        if (fields == component.end() || !fields->is_object())
            return nullptr;
        const auto named = fields->find("_puppetBlueprint");
        if (named == fields->end())
            return nullptr;
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint puppet;
        Engine::Fields::Overwrite(puppet, *named);
        std::shared_ptr<Engine::Blueprint> loaded = puppet.IsAssetPathAssigned() ? puppet.asset() : nullptr;
        // Warns only here, where the display does have a puppet entry but nothing comes of it. A
        // root without a CostumeDisplay, or one without the entry, gives null quietly, as other
        // blueprints may be asked about too.
        if (loaded == nullptr)
            Engine::Log(Engine::LogType::Warning,
                        "[Story] the costume display " + display.name + " names no puppet that loads");
        return loaded;
    }
    return nullptr;
}

// Opens the screens' plot-point dialog at once and hands it to onReady once:
// null when none was made (no list entry, the open refused, or the dialog
// made carries no PlotPointDialog); false when none can be opened now.
bool OpenPlotPointDialog(bool showOverlay, bool isFullScreen, std::function<void(PlotPointDialog*)> onReady) {
    // Keeps two kinds of failure apart. False means that the open was not tried and onReady is not
    // called; after true the outcome arrives through onReady, with null for a failure.
    GameScreenManager* shown = Screens().Get();
    // The list of dialogs is itself a function that may not be set, and calling an empty one would
    // throw, so it is tested before it is asked for the entry.
    if (shown == nullptr || !shown->dialogReferences ||
        shown->dialogReferences(PlotPointDialog::DIALOG_NAME) == nullptr)
        return false;
    // Whichever way the open ends (made, refused, or later when another
    // dialog loads first), onReady hears of it once: null when none was made.
    const auto answered = std::make_shared<bool>(false);
    const auto answer = [answered, onReady = std::move(onReady)](PlotPointDialog* dialog) {
        // If the open hands over a dialog and the refusal callback also runs later, that second
        // call stops here and onReady has heard of the dialog alone.
        if (*answered)
            return;
        *answered = true;
        // The flag is set before this call, so an end that is reported from inside onReady already
        // finds the question answered.
        onReady(dialog);
    };
    shown->ShowDialogSync(
        PlotPointDialog::DIALOG_NAME, showOverlay, isFullScreen,
        [answer](Engine::Component* component) {
            // The component handed over may be the plot-point dialog itself or another component
            // on the same node, so the node is searched when the cast fails.
            auto* dialog = dynamic_cast<PlotPointDialog*>(component);
            if (dialog == nullptr && component != nullptr)
                dialog = component->GetComponent<PlotPointDialog>();
            // A dialog that cannot run the scene does not stay open.
            if (dialog == nullptr)
                if (auto* other = dynamic_cast<DialogBase*>(component))
                    other->CloseWithoutSound();
            // Runs for a dialog that was just closed as unsuitable too, and then carries null, so
            // the scene waiting for it learns that it has none.
            answer(dialog);
        },
        DialogBase::UNDEFINED_DIALOG_LAYER, [answer] { answer(nullptr); });
    return true;
}

}  // namespace

// May run again with other screens. The hooks are then set anew and the scenes object made the
// first time is kept.
void Install(GameScreenManager& screens) {
    Engine::Wiring::Installer installing("boot: BootStory::Install (StorySetUp)");
    // Set first, since the hooks and targets below find the screens through this slot when they
    // are called. The kept scenes follow to new screens the same way, because their settings hold
    // functions and no pointer to a screen manager.
    Screens() = &screens;
    // A costume display stands for its puppet in a scene's slot.
    Moorfield::Hollowmere::Features::PlotPoints::Actions::SetupSlot::SetDisplayPuppetHook(
        CostumeDisplayPuppet);
    InstallDimHooks();
    TutorialDim::SetInstance(&Dim());
    // The first function reads the save block and the second writes it, both on the settings that
    // are current at that moment. With no settings the read says "not blocked" and the write is
    // dropped.
    PlotPointDialog::SetSaveBlockHooks({[] {
                                            const auto settings = BaseGameController::currentSettings();
                                            return settings && settings->blockSaving.load();
                                        },
                                        [](bool blocked) {
                                            if (const auto settings = BaseGameController::currentSettings())
                                                settings->blockSaving = blocked;
                                        }});
    // The configuration goes out as a plain pointer that the design data owns, so it is fetched
    // for each use. Null tells the dialog that there is no audio configuration yet.
    PlotPointDialog::SetVoiceHooks({[]() -> AudioConfigurationData* {
                                        const DataManager* data = ShardUtilities::services().Data();
                                        return data ? data->audioConfigurationData.get() : nullptr;
                                    },
                                    [](const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
                                        GameAudioController::shared().PlayOneShot(clip, volume);
                                    }});
    // The dialogue action reports what was seen and the analytics event is built here. The event
    // takes its values by position, so the order of name, scene number, screen number, screen
    // total and seconds has to be kept.
    Dialogue::SetDialogueViewedHook([](const DialogueViewed& viewed) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::PlotPointDialogViewedEvent(
                viewed.plotPointName, viewed.plotPointNumber, viewed.dialogScreenNumber,
                viewed.totalDialogScreens, viewed.durationSeconds));
    });
    std::unique_ptr<StoryScenes>& scenes = Installed();
    // Built on the first Install only. Later ones keep the object, so the pointers to it that are
    // given out below and by Scenes() stay good.
    if (!scenes) {
        StoryScenes::Settings settings;
        settings.sceneSetupInputDelay = SceneSetupInputDelay;
        // The runners sit with the dialogs, above the screens.
        settings.container = [] {
            const GameScreenManager* screens = Screens().Get();
            return screens ? screens->_dialogContainer.Get() : nullptr;
        };
        settings.targets = &Targets();
        // Each scene opens the screens' plot-point dialog at once: the
        // asynchronous open has no failure path, and a scene whose dialog
        // never came would never call back.
        settings.openDialog = [](std::function<void(PlotPointDialog*)> onReady) {
            return OpenPlotPointDialog(false, false, std::move(onReady));
        };
        // A story followed by its reward plays over the overlay, full screen.
        settings.openRewardDialog = [](std::function<void(PlotPointDialog*)> onReady) {
            return OpenPlotPointDialog(true, true, std::move(onReady));
        };
        // Asks the switch each time instead of copying it, so a call of SetSeasonIntrosEnabled
        // after Install still takes effect.
        settings.unlockStoriesEnabled = [] { return StoryScenesEnabled(); };
        scenes = std::make_unique<StoryScenes>(std::move(settings));
    }
    // This and the next two hooks belong to the screen manager passed in, so they are set on each
    // Install and stand outside the block that runs once.
    screens.hooks.isPlotPointDialog = [](const DialogBase& dialog) {
        return dynamic_cast<const PlotPointDialog*>(&dialog) != nullptr;
    };
    // A tutorial's dialog sets up no stage and lets every tap through.
    screens.hooks.passesTapsThrough = [](const DialogBase& dialog) {
        // A dialog of another type fails the cast and counts as one that catches taps. FreeForDim
        // uses this answer to look past a tutorial's own dialog.
        const auto* runner = dynamic_cast<const PlotPointDialog*>(&dialog);
        return runner != nullptr && !runner->tapAreaCatchesTaps();
    };
    screens.hooks.activeStoryScenes = [] { return int(PlotPointDialog::activeStoryScenes()); };
    // Both receivers get a plain pointer while the slot stays the owner. Anyone who empties the
    // slot has to clear these two first.
    PlotPointScenes::SetInstance(scenes.get());
    MapCharacterReveals::SetStoryScenes(scenes.get());
}

// Stops the scenes first, so that none is running while the dim and the finger are taken away and
// the dialog's shared state is cleared. The scenes object, the hooks and the on/off switch stay as
// they are, so stories can play again without another Install.
void Reset() {
    if (StoryScenes* scenes = Installed().get())
        scenes->Stop();
    if (DimScreen* dim = DimScreen::GetDimScreen())
        dim->removeDim();
    FloatingFinger::Hide();
    PlotPointDialog::ResetStatics();
}

// The slot keeps ownership. Null before the first Install.
StoryScenes* Scenes() {
    return Installed().get();
}

void SetSeasonIntrosEnabled(bool enabled) {
    // Reaches further than season intros: the same switch also holds back goal, end-of-season,
    // boss fight and leaderboard scenes, and it is what the scenes object reads for its unlock
    // stories.
    StoryScenesEnabled() = enabled;
}

namespace {

// Plays the scene of a season's reference over the live game; false when it
// names none, does not load (logged) or the story is not installed.
bool PlayReferenced(
    const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& reference,
    const std::string& what, std::function<void()> onComplete) {
    // The shared path of the scenes that are named by a reference; what serves the log text alone.
    // On false onComplete is not called, so the caller has to carry on by itself. The switch and
    // the installation are tested before the load, so nothing is loaded for a scene that cannot
    // play.
    StoryScenes* scenes = Installed().get();
    if (!StoryScenesEnabled() || scenes == nullptr || !reference.IsAssetPathAssigned())
        return false;
    std::shared_ptr<PlotPointSequenceData> scene =
        Moorfield::Services::AssetManagement::LoadedAsset(reference);
    if (!scene) {
        Engine::Log(Engine::LogType::Error,
                    "[Story] the " + what + " " + reference.path() + " does not load");
        return false;
    }
    // Written before Play, because the scene pointer is moved into that call and its name cannot
    // be read afterwards.
    Engine::Log(Engine::LogType::Log, "[Story] playing " + scene->name);
    scenes->Play(std::move(scene), std::move(onComplete));
    // Means that the scene was handed over to play. Its end is told later through onComplete.
    return true;
}

}  // namespace

bool PlayIntroScene(const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& scene,
                    std::function<void()> onComplete) {
    return PlayReferenced(scene, "intro scene", std::move(onComplete));
}

bool PlayGoalScene(const SeasonData& season, int32_t goalsCompleted, std::function<void()> onComplete) {
    // The event worlds play no goal scenes.
    if (ShardUtilities::services().ContentMode() != UserDataContent::Permanent)
        return false;
    // Null when the season gives no reference for this number of completed goals. The caller gets
    // false, the same answer as for a scene that does not load.
    const auto* reference = season.GetGoalPlotPointSequenceReference(goalsCompleted);
    return reference != nullptr && PlayReferenced(*reference, "goal scene", std::move(onComplete));
}

bool PlayEndSeasonScene(const SeasonData& season, std::function<void()> onComplete) {
    // Has no test of the content mode, unlike the goal scenes above; whether the season names such
    // a scene is what decides.
    return PlayReferenced(season.endSeasonPlotPointSequenceDataAssetReference(), "end-of-season scene",
                          std::move(onComplete));
}

bool PlayBossFightScene(
    const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& scene,
    std::function<void()> onComplete) {
    return PlayReferenced(scene, "boss fight scene", std::move(onComplete));
}

bool PlayLeaderboardIntroduction(const std::shared_ptr<PlotPointSequenceData>& scene,
                                 std::function<void()> onComplete) {
    // The scene arrives already loaded, so the reference and load steps of PlayReferenced fall
    // away and the same switch and installation tests remain. The caller keeps its own hold on the
    // scene, as the pointer is copied into Play.
    StoryScenes* scenes = Installed().get();
    if (!StoryScenesEnabled() || scenes == nullptr || !scene)
        return false;
    Engine::Log(Engine::LogType::Log, "[Story] playing " + scene->name);
    scenes->Play(scene, std::move(onComplete));
    return true;
}

bool PlaySeasonIntro(const std::shared_ptr<SeasonData>& season, std::function<void()> onComplete,
                     PlotPointDialog::RunOptions options) {
    StoryScenes* scenes = Installed().get();
    // A season that has no intro answers false without a log entry; an intro that is named but
    // does not load is logged below. Either way onComplete is not called.
    if (!StoryScenesEnabled() || scenes == nullptr || !season || !season->hasIntroPlotPoint())
        return false;
    std::shared_ptr<PlotPointSequenceData> scene =
        Moorfield::Services::AssetManagement::LoadedAsset(season->introPlotPointSequenceDataAssetReference());
    if (!scene) {
        Engine::Log(Engine::LogType::Error, "[Story] the intro scene of " + season->name + " does not load");
        return false;
    }
    // A step past the scene's end (a save from another content) starts it afresh.
    if (options.firstStep >= scene->actions().size() && options.firstStep > 0) {
        // With 5 actions the valid steps are 0 to 4: a first step of 4 is kept, while 5 is logged
        // and set to 0. The extra test for more than 0 keeps a scene without actions, asked to
        // start at 0, from being logged as an error.
        Engine::Log(Engine::LogType::Error, "[Story] " + scene->name + " has no step " +
                                                std::to_string(options.firstStep) +
                                                ": it plays from its start");
        options.firstStep = 0;
    }
    // Must come before Play, which takes over both the scene and the options that this text reads.
    // The step is named only when the scene does not start at its beginning.
    Engine::Log(
        Engine::LogType::Log,
        "[Story] playing " + scene->name +
            (options.firstStep > 0 ? " from step " + std::to_string(options.firstStep) : std::string()));
    scenes->Play(
        std::move(scene),
        [season, onComplete = std::move(onComplete)] {
            // Releases the intro before the caller goes on, so onComplete runs with the sequence
            // already unloaded. The handler holds the season by shared pointer, which keeps it
            // alive for this call even if the game has moved to another season. onComplete may be
            // empty and is tested for that.
            season->UnloadIntroSequence();
            if (onComplete)
                onComplete();
        },
        std::move(options));
    return true;
}

}  // namespace BootStory
