#pragma once
// What the season-pass screen, its goal cards, its milestone bar and the pass's
// tutorial steps read of the game around them: the running pass's controller
// (the program holds one and hands it over here; nothing finds it by itself),
// the screen manager, the HUD's currency bars, the purchase dialog and its
// reminders, the design data's texts and art, the looks of crate items, and
// the tutorial's finger and the map's season-pass button. The boot fills the
// table; a hook left empty answers the safe default written beside it.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ScreenID.h"
#include "engine/Wiring.h"

class ArtConfigurationData;
class CrateItemDataBase;
class UILocalizationSettings;
namespace Engine {
class Component;
class Node;
class Sprite;
}  // namespace Engine

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassController;

struct SeasonPassScreenSources {
    // --- the pass ---
    // The program's controller of the running pass; empty or null: no pass runs
    // (the screen shows no goals, claims nothing).
    std::function<SeasonPassController*()> controller;

    // --- the screen manager ---
    // ScreenManager::currentScreenID; empty: None.
    std::function<ScreenID()> currentScreen;
    // ScreenManager::ShowScreen; empty: nothing changes.
    std::function<void(ScreenID)> showScreen;
    // The screen of that id when it exists now (never makes one); empty: none.
    std::function<Engine::Component*(ScreenID)> existingScreen;
    // ScreenManager::DestroySeasonPassScreen, so every visit builds a fresh screen; empty: kept.
    std::function<void()> destroySeasonPassScreen;
    // Whether the content's dialog list has the lookup key; empty: false.
    std::function<bool(const std::string& key)> hasDialog;
    // ScreenManager::ShowDialogSync (no overlay, not full screen, no layer):
    // onReady with the dialog's component, or onFailed when none is made.
    // Empty: no dialog opens (onFailed runs).
    std::function<void(const std::string& key, std::function<void(Engine::Component*)> onReady,
                       std::function<void()> onFailed)>
        showDialog;
    // ScreenManager::isPlotpointDialogOpen; IsSpecificDialogOpen<SeasonPassPurchaseDialog>;
    // isLoadingAsyncDialog. Empty: false.
    std::function<bool()> isPlotPointDialogOpen;
    std::function<bool()> isPurchaseDialogOpen;
    std::function<bool()> isLoadingAsyncDialog;
    // ScreenManager::WaitForDialog: calls back once with the first open dialog
    // of that blueprint name's node, as soon as there is one. Empty: never.
    std::function<void(const std::string& blueprintName, std::function<void(Engine::Node*)> onFound)>
        waitForDialog;
    // ScreenManager::inCharacterRevealSequence / inBusinessSparkleSequence; empty: false.
    std::function<bool()> inCharacterRevealSequence;
    std::function<bool()> inBusinessSparkleSequence;

    // --- the HUD ---
    // Moves the HUD's premium-currency and liquor bars under the anchor
    // (without keeping world positions) and makes their taps open the store
    // scrolled to that currency, coming back to the pass afterwards; empty: the bars stay.
    std::function<void(Engine::Node* anchor)> borrowCurrencyBars;
    // Puts both bars back where they were and gives them their own taps again.
    std::function<void()> returnCurrencyBars;
    // HudManager::HideTopHud and HideBottomHud.
    std::function<void()> hideHud;

    // --- the premium pass ---
    // SeasonPassUIController::OpenSeasonPassBuyScreen (nothing when the player owns the pass).
    std::function<void()> openPurchaseDialog;
    // SeasonPassUIController::ShowPassPurchaseReminder with the 0-based milestone reached.
    std::function<void(int32_t milestone)> showPurchaseReminder;
    // Opens "SeasonPassPurchaseDialog" (no overlay, not full screen) and sets
    // it up as a reminder or not; empty: nothing opens.
    std::function<void(bool isPurchaseReminder)> showPurchaseScreenDialog;
    // Opens "SeasonPassFTUEDialog", sets it up, marks the map button's
    // introduction as running, and calls `closed` once the dialog closed;
    // empty: nothing opens and `closed` runs at once.
    std::function<void(std::function<void()> closed)> showFtueDialog;

    // --- design data ---
    std::function<const UILocalizationSettings*()> texts;
    std::function<const ArtConfigurationData*()> art;

    // --- crate items ---
    // The item's own icon (CrateItemDataBase::GetRewardIcon); empty: none.
    std::function<std::shared_ptr<const Engine::Sprite>(const CrateItemDataBase& item)> rewardIcon;
    // DialogUtility::IsInfoDialogSupportedForType of the item's progress data; empty: false.
    std::function<bool(const CrateItemDataBase& item)> infoDialogSupported;
    // DialogUtility::TryShowInfoDialogForSupportedTypes (permanent content); empty: nothing.
    std::function<void(const CrateItemDataBase& item)> showInfoDialog;
    // Places the display card of the item's costume (a character's default
    // costume, or the costume itself) into the emptied container; false when
    // it has none. Empty: no card.
    std::function<bool(const CrateItemDataBase& item, Engine::Node* container)> placeCard;

    // --- the map and the tutorial ---
    // The tutorial dim (TutorialDim::CreateDuplicates): shows the dim and lifts
    // the nodes above it; onReady runs once the lifted copies exist. Empty:
    // nothing dims and onReady runs at once.
    std::function<void(const std::vector<Engine::Node*>& nodes, std::function<void()> onReady)> liftAboveDim;
    // TutorialDim::RemoveDim: the dim goes and every lifted node is put back.
    std::function<void()> removeDim;
    // The map's season-pass button node; null while it is not there. Whether it shows on screen.
    std::function<Engine::Node*()> mapSeasonPassButton;
    std::function<bool()> mapSeasonPassButtonShown;
    // MapScreen::businessSparkleSequenceActive; empty: false.
    std::function<bool()> mapBusinessSparkleActive;
    // The tutorial finger under the target with the step's local position, state and mirror.
    std::function<void(Engine::Node* target, float x, float y, int32_t state, bool flip)> showFinger;
    // Whether the finger is there; takes it down (PlotPointDialog::floatingFinger cleared).
    std::function<bool()> fingerShown;
    std::function<void()> hideFinger;
    // ScreenManager::MovePlotPointDialogUp.
    std::function<void()> movePlotPointDialogUp;

    static SeasonPassScreenSources& Get() { return Engine::Wired<SeasonPassScreenSources>("seasonpass"); }

    SeasonPassController* Controller() const { return controller ? controller() : nullptr; }
    ScreenID CurrentScreen() const { return currentScreen ? currentScreen() : ScreenID::None; }
    static bool Ask(const std::function<bool()>& hook) { return hook ? hook() : false; }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
