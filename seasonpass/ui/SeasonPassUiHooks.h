#pragma once
// What the season pass's map button, its dialogs and the UI controller read of
// the game around them: the running pass (the one controller object of the
// program), the season-pass service's state, the screen manager, the sounds,
// the story sequences, the clock's resume, the UI texts, the art and the
// premium purchase. The boot fills the table; a hook left empty answers the
// safe default written beside it (nothing opens, the button stays hidden).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/records/ScreenID.h"
#include "engine/Async.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Wiring.h"
#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/records/ChallengeEnums.h"

class CrateItemDataBase;
class UILocalizationSettings;
namespace Engine {
class Component;
class Node;
class Sprite;
}  // namespace Engine

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassController;

// A background gradient with its pattern, as the dialogs and the screen draw it.
struct SeasonPassGradientLook {
    Engine::Color colorA{1, 1, 1, 1};
    Engine::Color colorB{1, 1, 1, 1};
    std::shared_ptr<const Engine::Sprite> pattern;
    float patternScale = 1;
    Engine::Color overlay{1, 1, 1, 1};
    float offset = 0;
};

struct SeasonPassUiHooks {
    // --- the running pass and its service ---
    // The program's season-pass controller; empty or null: no pass runs.
    std::function<SeasonPassController*()> controller;
    // The season-pass service exists; empty: false.
    std::function<bool()> serviceExists;
    // SeasonPassService::IsSeasonPassSettingsValid (an id, started, not ended); empty: false.
    std::function<bool()> isSettingsValid;
    // SeasonPassService::RunningDelayBeforeStartingNewSeasonPass; empty: false.
    std::function<bool()> runningDelayBeforeNewSeasonPass;
    // The service's premium A/B product source (GetPremiumAbResource); empty or null: none.
    std::function<PremiumSettingPtr()> premiumAbResource;
    // The service's default premium product id (GetDefaultSKU); empty: the purchase screen's product id.
    std::function<std::string()> defaultSku;

    // --- screens and dialogs ---
    // ScreenManager::currentScreenID; empty: None (the map button stays hidden).
    std::function<ScreenID()> currentScreen;
    // The screen manager's onScreenTransitionFinished (previous, current); null
    // while no screen manager exists. Empty: the button follows no screens
    // (it lies on the HUD, over every main screen, so it hides off the map).
    std::function<Engine::Subscribable<ScreenID, ScreenID>*()> screenTransitions;
    // ScreenManager::ShowScreen; empty: nothing opens.
    std::function<void(ScreenID)> showScreen;
    // ScreenManager::ShowDialogSync by lookup key (no layer); `ready` gets the
    // dialog's component. Empty: nothing opens.
    std::function<void(const std::string& key, bool overlay, bool fullScreen,
                       std::function<void(Engine::Component*)> ready)>
        showDialogSync;
    // The stock message dialog "BasicDialog" with overlay: title, text, one
    // button; `closed` runs when its button or its closing ends it. Empty: none shows.
    std::function<void(const std::string& title, const std::string& text, const std::string& button,
                       std::function<void()> closed)>
        showMessage;
    // ScreenManager::IsSafeForInterruption / IsSafeForPlotPoint; empty: false.
    std::function<bool()> isSafeForInterruption;
    std::function<bool()> isSafeForPlotPoint;
    // GoalService::goalPlotPointPending; empty: false.
    std::function<bool()> goalPlotPointPending;

    // --- sounds ---
    // The audio configuration's openMenu / closeMenu clip once at volume 1; empty: silent.
    std::function<void()> playOpenMenu;
    std::function<void()> playCloseMenu;

    // --- story sequences (the purchase reminders) ---
    // SequenceService::isSequenceActive; empty: false.
    std::function<bool()> isSequenceActive;
    // CoreConfigurationData::HasSeasonPassPlotPointWithName; empty: false.
    std::function<bool(const std::string& name)> hasPlotPoint;
    // Queues a UI sequence (time-out in seconds) that calls `start` with its
    // end when it starts; false when the story sequence of that name is not
    // found (nothing queued). Empty: false.
    std::function<bool(const std::string& name, double timeoutSeconds,
                       std::function<void(std::function<void()> end)> start)>
        queueSequence;
    // PlotPointDialog::ShowOverlaySequence of the named story sequence; `done` at its end. Empty: `done` at
    // once.
    std::function<void(const std::string& name, std::function<void()> done)> playPlotPoint;

    // --- the clock ---
    // UserDataService::CacheBusinessesProductionStartingTime; empty: nothing.
    std::function<void()> cacheProductionStartingTimes;
    // UnixTimerService::isUsingUtc; empty: false.
    std::function<bool()> isUsingUtc;
    // UnixTimerService::TimeAway: `answered` once the time away is known. Empty: never answers.
    std::function<void(std::function<void()> answered)> timeAway;

    // --- texts, art, the player ---
    // The design data's UI text settings; empty or null: the blueprints' own texts stay.
    std::function<const UILocalizationSettings*()> texts;
    // Draws a background gradient on the node that holds it (the screen's
    // GradientWithPatternController). Empty: the node's image takes colour A.
    std::function<void(Engine::Node* background, const SeasonPassGradientLook& look)> applyGradient;
    // Sets up a goal card made from the quest-claim dialog's card blueprint
    // (GoalCard::Initialize, then SetProgressComplete); completes when the card
    // is ready. Empty: the dialog writes the goal's description and target on
    // the card's texts itself.
    std::function<Engine::Async<>(Engine::Node* card, ChallengeGoalType lane,
                                  const ChallengeGoals::ChallengeGoalPtr& goal)>
        setUpGoalCard;
    // The picture of a crate item for its reward card; empty or null: the card shows its text only.
    std::function<std::shared_ptr<const Engine::Sprite>(const CrateItemDataBase& item)> itemIcon;
    // The art configuration's generic season-pass icon of a reward kind
    // ("Character", "Repeater", "Costume", "Business", "Shard", "SoftCurrency",
    // "HardCurrency", "IdleCurrency", "TimeSkip"); empty or null: no icon.
    std::function<std::shared_ptr<const Engine::Sprite>(const std::string& rewardKey)> genericRewardIcon;
    // ConnectionTester::isConnected; empty: true.
    std::function<bool()> isConnected;
    // UserService::SaveData on the main thread; empty: nothing is saved.
    std::function<void()> saveData;

    // --- the premium purchase ---
    // SeasonPassPurchaseManager::PurchaseSeasonPassPremium of the running
    // pass; `finished` with the outcome. Empty: no purchase starts.
    std::function<void(std::shared_ptr<const SeasonPassProduct> product, std::function<void(bool)> finished)>
        purchasePremium;
    // The store's purchase data's reference name of a product id (the
    // original product an A/B product is sold like); empty: none.
    std::function<std::optional<std::string>(const std::string& productId)> originalReferenceName;

    static SeasonPassUiHooks& Get() { return Engine::Wired<SeasonPassUiHooks>("seasonpass"); }

    // The readers with their defaults.
    SeasonPassController* Controller() const { return controller ? controller() : nullptr; }
    bool ServiceExists() const { return serviceExists && serviceExists(); }
    ScreenID CurrentScreen() const { return currentScreen ? currentScreen() : ScreenID::None; }
    bool IsSafeForInterruption() const { return isSafeForInterruption && isSafeForInterruption(); }
    bool IsSafeForPlotPoint() const { return isSafeForPlotPoint && isSafeForPlotPoint(); }
    bool GoalPlotPointPending() const { return goalPlotPointPending && goalPlotPointPending(); }
    bool IsSequenceActive() const { return isSequenceActive && isSequenceActive(); }
    bool IsConnected() const { return !isConnected || isConnected(); }
    const UILocalizationSettings* Texts() const { return texts ? texts() : nullptr; }
    void PlayOpenMenu() const {
        if (playOpenMenu)
            playOpenMenu();
    }
    void PlayCloseMenu() const {
        if (playCloseMenu)
            playCloseMenu();
    }
    void SaveData() const {
        if (saveData)
            saveData();
    }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
