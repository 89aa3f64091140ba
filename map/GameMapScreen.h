#pragma once
// GameMapScreen: the home screen (ScreenID Map). A vertical scroll view whose
// content holds one business panel and one background piece per active
// business of the current season, the spacers of the character section and
// the map's HUD elements. It builds itself at its first entry, rebuilds at a
// new season and at a content-mode switch (then jumps to the starting
// position at once; the first entry scrolls there with motion), hosts the
// panels' presentations (the build of a business, the smoke and sparkle
// effects) and holds the flags the interruption gates read.
//
// What comes from subsystems not built yet reaches it through `hooks`: the
// season's active businesses, the trade refresh and the character panels.
// The goal panel and the liquor ad are its scene references. The running
// services it works with (map/MapServices.h) come in SetUp, before its first
// entry; it hands them on to its panels.
//
// Register with RegisterMapTypes; the screen manager makes it from the map
// screen blueprint ("MapScreen" in the prefabs bundle).
//
// Threading: main thread; the sequences are routines on this component.

#include <functional>
#include <memory>
#include <vector>

#include "data/records/UpgradePerkType.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "events/ui/EventButtonContainer.h"
#include "map/ports/MapPanelHost.h"
#include "map/ports/MapScreen.h"
#include "map/ports/MapServices.h"
#include "map/ports/TravellerStage.h"
#include "ui/ScreenBase.h"

class AbstractCharacterData;
class MainCharacterPanel;
class RepeaterData;
class Business;
class BusinessData;
class ICharacter;
class CharacterData;
class MainCharacterPanel;
class RepeaterData;
class UpgradeFloatingText;
class GoalDisplay;
class LiquorAdController;
class RewardTrackerDisplay;
class MapCharacterSlot;
class MapConfigurationData;
class MapNotificationsPanel;
class MapPanelBlueprintList;
class MapScreenPanelBGList;
class MapScreenPanelList;
class MapScroll;
namespace Engine {
class AudioClip;
class SoundHandle;
class Animator;
class LayoutElement;
class RectTransform;
}  // namespace Engine

class GameMapScreen final : public ScreenBase, public MapScreen, public MapPanelHost {
public:
    struct Hooks {
        // The current season's active businesses, in season order; none: the season service's.
        std::function<std::vector<std::shared_ptr<BusinessData>>()> activeBusinesses;
        // What stands in for the goal panel's Setup and Cleanup on a map without one.
        std::function<void()> setupGoalDisplay, cleanupGoalDisplay;
        // TradeService::UpdateTradeTimers and the character trades' refresh.
        std::function<void()> refreshTrades;
        // The main character panels' SetupCharacters / CleanupCharacters.
        std::function<void()> setupCharacters, cleanupCharacters;
        // The main character panels' UpdateAutomatedBusinessTraveller(useFade).
        std::function<void(bool)> refreshTraveller;
        // The looping map ambience; none: the audio configuration's.
        std::function<std::shared_ptr<Engine::AudioClip>()> mapScreenAmbience;
        // The permanent map configuration; none: the game data's.
        std::function<std::shared_ptr<const MapConfigurationData>()> mapConfiguration;
        // The player's character of the data; none: the player collection's.
        std::function<std::shared_ptr<ICharacter>(const CharacterData&)> playerCharacter;
        // A revealed repeater's upgrade display; none: its slot's own on the repeater panel.
        std::function<Engine::Routine(GameMapScreen&, const RepeaterData&)> upgradeRepeater;
    };

    // --- set in the scene ---
    Engine::ComponentReference<MapScroll> mapScroll;
    Engine::ComponentReference<MapScreenPanelList> mapBusinessList;
    Engine::ComponentReference<MapScreenPanelBGList> mapBusinessBGList;
    Engine::ComponentReference<MapNotificationsPanel> _notificationsPanel;
    Engine::ComponentReference<Engine::LayoutElement> mapBgExtension, mapExtension;
    Engine::NodeReference multiplier;
    Engine::ComponentReference<Engine::Animator> businessSmokeAnimator, characterSparkles;
    // Carries the floating bonus text; placed at a panel's floating-text location.
    Engine::NodeReference upgradeFloatingTextContainer;
    Engine::ComponentReference<UpgradeFloatingText> upgradeFloatingText;
    Engine::ComponentReference<GoalDisplay> goalDisplay;
    Engine::ComponentReference<LiquorAdController> liquorAdController;
    // The event's button slot on the HUD.
    Engine::ComponentReference<EventButtonContainer> eventButtonContainer;

    // Shared by every map screen: the boot installs them before the map is first shown.
    static Hooks& hooks();
    // The four blueprint lists; the map configuration's when unset.
    struct BlueprintLists {
        std::shared_ptr<MapPanelBlueprintList> panels, endPanels, backgrounds, endBackgrounds;
    } blueprintLists;
    // The map configuration; the game data's when unset.
    std::shared_ptr<const MapConfigurationData> mapConfigurationData;

    static void RegisterType();
    static GameMapScreen* instance();

    // The services the screen and its panels work with; given before the first entry.
    void SetUp(MapServices services) { _services = std::move(services); }

    // --- screen ---
    void OnScreenEnter() override;
    void OnScreenExit() override;
    void HandleNewSeason();
    // The ambience follows the effects setting and the pause (silent while either says so).
    void HandleSfxChanged(bool isOn);
    void HandlePauseChanged(bool isPaused);
    void OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent);
    void SetupBusinessDisplay();

    // --- MapScreen ---
    void CreateBreakpointReward(const std::shared_ptr<BreakpointSequenceData>& sequence) override;

    // --- MapPanelHost ---
    void PlayBusinessSmoke(MapPanelItem& panel) override;
    void ShowBusinessBuild(Business& business) override;
    void ShowCharacterSparkle(const Engine::Vector3& worldPosition, Engine::RectTransform* rect) override;
    bool IsActivePlotPointButton(const Engine::Node* button) const override;
    bool canUseScreenButtons() const override;
    bool businessSparkleSequenceActive() const override { return _businessSparkleSequenceActive; }
    MapNotificationsPanel* notificationsPanel() override { return _notificationsPanel.Get(); }
    Engine::Subscribable<>& onScrollMap() override;
    void ScrollToFrame(Engine::Node* target) override;
    void ToggleMapHudElements(bool state) override;
    // Shows or hides the event's button slot (when the HUD has one).
    void SetEventButtonActive(bool state);
    // Starts the production of every business panel again (after an event's rewards were collected).
    void RestartAllPanelsProduction();
    const MapServices& services() const override { return _services; }

    // --- the HUD elements ---
    RewardTrackerDisplay* rewardTrackerDisplay() const;
    // The goal panel's reward tracker runs its progress animation.
    bool isRewardTrackerAnimating() const;

    // --- scroll ---
    void ScrollToFrame(Engine::Node* target, std::function<void()> onScrollComplete);
    // Switches to the map and centres the business's panel; calls back at once when it has none.
    void ScrollToBusiness(const BusinessData* business, std::function<void()> doneScrolling);
    // Switches to the map and centres the panel of the business that shows
    // the character, else its slot in the main character or repeater panel;
    // calls back at once when it has neither (or without a character).
    void ScrollToCharacter(const AbstractCharacterData* character, std::function<void()> doneScrolling);
    void ScrollToStartingPosition(bool instantMovement);
    void HandleOnTouchScroller();

    // --- lookups ---
    MapPanelItem* GetMapPanel(const BusinessData* business) const;

    // --- sequences and effects ---
    void BusinessSparkleDone() { businessSmokeAnimatorActive = false; }
    void SparkleDone();
    void PlayBusinessSmoke(bool playFast, MapPanelItem* panel);

    // The bonus over a panel's timer: the smoke puff, then the timer's
    // "x<new>" against "x<old>". A newer request stops the running one.
    void ShowUpgradeFloatingText(UpgradePerkType upgradePerkType, MapPanelItem& panel, double multiplier,
                                 double oldMultiplier, bool playFast);
    // One timer display per perk in turn (the character's, else the panel's
    // business's), then the smoke puff when asked; the routine counts as
    // finished before that last puff.
    void ShowUpgradeFloatingText(std::vector<UpgradePerkType> upgradePerkTypes, MapPanelItem& panel,
                                 std::shared_ptr<ICharacter> character, bool playFast, bool playSmokeAnim,
                                 bool playBonusAnimFast);
    // Each panel of the season in turn; each stops the one before, so only the last runs to its end.
    void ShowAllBusinessUpgradeFloatingText(const std::vector<UpgradePerkType>& upgradePerkTypes,
                                            const std::shared_ptr<ICharacter>& character);
    bool isFloatingTextActive() const { return !_upgradeFloatingTextRoutine.IsDone(); }

    // A business bonus (the screen manager waits while businessSparkleSequenceActive).
    void ShowBusinessBonus(Business& business, UpgradePerkType upgradePerkType, double multiplier,
                           double oldMultiplier);

    // hide: every panel's sparkle start and HUD hide; else their restore after the sparkle.
    void HideAllMapPanelHudElements(bool hide, bool hideTimer);
    // The goal panel, the panels' HUD, the traveller's walk and the liquor ad make way for a presentation.
    void HideNonCinematicMapElements();

    // The renovation of a business on its panel (the screen manager waits while
    // businessSparkleSequenceActive).
    void ShowBusinessUpgrade(Business& business);

    // A repeater's upgrade on its timer in the character panel: the new reward,
    // then the shorter cooldown, each waited for. Fails (the error logged, the
    // routine over) when the panel has no repeater slot for the repeater.
    Engine::Routine UpgradeRepeaterSequence(Engine::Ref<MainCharacterPanel> mainCharacterPanel,
                                            std::shared_ptr<RepeaterData> repeaterData);
    // --- character reveals (map/MapRevealSequences.cpp) ---
    // The main character panel and the repeater panel the reveals look in.
    Engine::Ref<MainCharacterPanel> mainCharacterPanel, mainRepeaterPanel;
    // The story scene of the new level, then (when the map shows the
    // character) the dim, the scroll and the sparkle on it and its follow-up:
    // the sparkle over the businesses it improves, its tap power, or the
    // repeater's upgrade. A newer reveal stops this one and puts back what it
    // had hidden.
    void ShowCharacterReveal(std::shared_ptr<AbstractCharacterData> data) override;
    Engine::Routine SparkleBusinessesSequence(std::shared_ptr<CharacterData> charData);
    Engine::Routine UpgradeTapPowerSequence(std::shared_ptr<CharacterData> characterData);
    // Lifts the panels' and the slots' nodes above the tutorial dim; dimReady once they are.
    Engine::Routine DimMapScreen(std::vector<MapPanelItem*> highlightBusinesses,
                                 bool includeBusinessCharacters,
                                 std::vector<const AbstractCharacterData*> mainPanelCharacters,
                                 std::vector<const AbstractCharacterData*> mainPanelRepeaters);
    void OnOffSeasonDialogDone();
    bool dimReady() const { return _dimReady; }
    bool inOffSeasonDialog() const { return _inOffSeasonDialog; }
    MapPanelItem* GetMapPanelForCharacter(const CharacterData* characterData) const;
    // The character's slot in the main character panel, else in the repeater
    // panel; null when neither shows it.
    MapCharacterSlot* GetMapMainCharacterContainerForCharacter(const AbstractCharacterData* data) const;
    std::shared_ptr<ICharacter> PlayerCharacter(const CharacterData& data) const;

    // --- the automation traveller ---
    // Parents the traveller to the business panel's first shown placement and
    // plays its walk (home when the panel has none); the walk's end calls
    // AutomatedBusinessTravellerAnimationDone.
    void SetAndPlayAutomatedBusinessTravellerAnimation(const BusinessData& business);
    void AutomatedBusinessTravellerAnimationDone();
    void StopAutomatedBusinessTravellerAnimation();
    bool automatedBusinessTravellerAnimationReady() const {
        return _automatedBusinessTravellerAnimationReady;
    }
    TravellerStage& travellerStage() { return _travellerStage; }

    bool callGoalReadyOnScreenEnter = true;
    bool businessSmokeAnimatorActive = false;
    bool characterSparkleActive = false;
    float initialSmokeAnimationSpeed = 0.6f;
    std::vector<Engine::Node*> activePlotPointButtons;
    // Generic-shard repeaters on the map the player has not unlocked yet.
    std::vector<std::shared_ptr<AbstractCharacterData>> repeatersToUnlock;
    const Business* upgradedBusiness = nullptr;
    // The looping ambience while the map is shown.
    std::shared_ptr<Engine::SoundHandle> ambientSound;

    Engine::Event<> onMapScreenSequenceStarted;
    Engine::Event<> onMapScreenSequenceComplete;

protected:
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine BuildBusinessSequence(Engine::Ref<MapPanelItem> panel, int32_t level);
    Engine::Routine UpgradeFloatingTextSequence(UpgradePerkType upgradePerkType,
                                                Engine::Ref<MapPanelItem> panel, double multiplier,
                                                double oldMultiplier);
    Engine::Routine UpgradeFloatingTextSequence(std::vector<UpgradePerkType> upgradePerkTypes,
                                                Engine::Ref<MapPanelItem> panel,
                                                std::shared_ptr<ICharacter> character, bool playSmokeAnim,
                                                bool playBonusAnimFast);
    Engine::Routine BusinessBonusSequence(Engine::Ref<MapPanelItem> panel, UpgradePerkType upgradePerkType,
                                          double multiplier, double oldMultiplier);
    Engine::Routine BusinessUpgradeSequence(Engine::Ref<MapPanelItem> panel, int32_t level,
                                            std::vector<UpgradePerkType> perkTypes);
    void StartFloatingTextRoutine(Engine::Routine routine);
    Engine::Routine RevealCharacterSequence(std::shared_ptr<AbstractCharacterData> data);
    Engine::Routine OffSeasonUpgradeSequence(std::shared_ptr<CharacterData> character);
    // Puts back what a stopped reveal had hidden, dimmed or lifted, and ends it.
    void RestoreReveal();
    void RemoveDim();
    // Lifts the floating text and the smoke above the panels (into the HUD's effects) and back.
    void LiftEffects(bool lift);
    void PlaceAt(Engine::Node* moved, Engine::NodeReference& location);
    Engine::Node* TravellerHome() const;

    // The map as the traveller sees it.
    class Stage final : public TravellerStage {
    public:
        explicit Stage(GameMapScreen& map) : _map(map) {}
        bool mapScreenActive() const override;
        bool automatedBusinessTravellerAnimationReady() const override {
            return _map._automatedBusinessTravellerAnimationReady;
        }
        bool characterSparkleActive() const override { return _map.characterSparkleActive; }
        bool businessSparkleSequenceActive() const override { return _map._businessSparkleSequenceActive; }
        void SetAndPlayAutomatedBusinessTravellerAnimation(const BusinessData& business) override {
            _map.SetAndPlayAutomatedBusinessTravellerAnimation(business);
        }
        void StopAutomatedBusinessTravellerAnimation() override {
            _map.StopAutomatedBusinessTravellerAnimation();
        }
        void RefreshMainPanelAutomatedBusinessTraveller(bool useFade) override {
            if (hooks().refreshTraveller)
                hooks().refreshTraveller(useFade);
        }
        Engine::Node* mapNode() override { return _map.node(); }

    private:
        GameMapScreen& _map;
    };
    void ShowMultiBuy(bool show);
    void ShowArrows(bool show);
    void UpdateBottomAreaPanel();
    // The map's bottom cap for the content shown (a cap the map has no blueprint for is logged).
    void InitializeBottomCap(UserDataContent content);
    void StartAmbience();
    void SetupGoalDisplay();
    std::shared_ptr<const MapConfigurationData> Configuration() const;
    // The UI sequences' delay holds the presentations back.
    bool DelaySequence() const;
    void SetDelaySequence(bool delay);
    void SetSparkleSequence(bool on);

    MapServices _services;
    bool _businessSparkleSequenceActive = false;
    bool _initialScrollPending = false;
    Engine::RoutineHandle _businessBuildRoutine;
    // What a running build has already done, so a build that replaces it can put it back.
    bool _buildHidMapElements = false;
    Engine::RoutineHandle _upgradeFloatingTextRoutine;
    Engine::RoutineHandle _businessBonusRoutine;
    Engine::RoutineHandle _businessUpgradeRoutine;
    Engine::RoutineHandle _revealCharacterRoutine;
    // What the running reveal has done that its end undoes.
    struct RevealProgress {
        bool running = false;
        bool hidMapElements = false;
        bool effectsLifted = false;
        bool sparkling = false;
        Engine::Ref<Engine::Node> tapPowerHolder, floatingTextParent;
    } _reveal;
    bool _dimReady = true;
    // The tutorial dim is up (one overlay for every presentation).
    bool _dimUp = false;
    bool _inOffSeasonDialog = false;
    Engine::Subscription _offSeasonClosed;
    bool _automatedBusinessTravellerAnimationReady = true;
    Engine::Ref<Engine::Node> _initialTravellerParent;
    Stage _travellerStage{*this};
    std::vector<Engine::Subscription> _subscriptions;
    std::vector<Engine::Subscription> _soundSubscriptions;
};
