/*
 * Runs the map screen: it fills the map with business panels from the season's data, scrolls it,
 * and plays the cinematics shown when a business is built, boosted or renovated. Initialize has to
 * come first, since it registers the instance, settles the configuration and records the
 * traveller's home; screen entry and exit then start and stop sound, goals and characters. The
 * cinematics are coroutines that wait on shared state: the delay flag in the sequence service, the
 * dim-ready flag, the smoke flag and the handle of the floating text routine. A missing service or
 * hook usually means a skipped step, not a failure.
 */
#include "map/GameMapScreen.h"

#include <algorithm>
#include <exception>

#include "app/SequenceService.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/MapPanelData.h"
#include "economy/business/Business.h"
#include "economy/ports/ILootSequenceOwner.h"
#include "economy/ports/LootService.h"
#include "economy/records/BreakpointSequenceData.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Layout.h"
#include "goals/ports/SeasonService.h"
#include "goals/ports/TrackedGoals.h"
#include "goals/records/SeasonData.h"
#include "map/AutomatedBusinessTravellerPlacement.h"
#include "map/BusinessTimer.h"
#include "map/GameBadgeNotificationService.h"
#include "map/GoalDisplay.h"
#include "map/HudManager.h"
#include "map/LiquorAdController.h"
#include "map/MainCharacterPanel.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/MapBottomCap.h"
#include "map/MapCharacterSlot.h"
#include "map/MapNotificationsPanel.h"
#include "map/MapPanelBusinessUpgradeController.h"
#include "map/MapPanelItem.h"
#include "map/MapScreenPanelBGList.h"
#include "map/MapScreenPanelList.h"
#include "map/MapScreenTopCap.h"
#include "map/MapScroll.h"
#include "map/MultiBuyButton.h"
#include "map/RewardTrackerDisplay.h"
#include "map/Sparkle.h"
#include "map/UpgradeFloatingText.h"
#include "map/VideoAdButton.h"
#include "map/ports/AutomatedBusinessTraveller.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/ports/SeasonProgress.h"
#include "player/records/UserData.h"
#include "rewards/loot/GameLootService.h"
#include "rewards/loot/LootPresentation.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"

using Moorfield::Core::Debug;

namespace {

// Slot behind instance(), handed out by reference so that Initialize can fill it and OnDestroy can
// empty it. The hooks use the same "map" key; the type given to Wired tells the two apart.
GameMapScreen*& StoredGameMapScreen() {
    return Engine::Wired<GameMapScreen*>("map");
}

// The first placement under the node that is shown, depth first in sibling order.
AutomatedBusinessTravellerPlacement* ShownPlacement(Engine::Node* node) {
    // activeInHierarchy is also false below a hidden ancestor, so a hidden node ends the search
    // for its whole subtree and a placement inside a switched-off variant is not picked.
    if (node == nullptr || !node->activeInHierarchy())
        return nullptr;
    if (auto* placement = node->GetComponent<AutomatedBusinessTravellerPlacement>())
        return placement;
    for (Engine::Node* child : node->children())
        if (AutomatedBusinessTravellerPlacement* found = ShownPlacement(child))
            return found;
    return nullptr;
}

// A missing animator counts as being in no state, so callers may pass an unset reference.
bool InState(const Engine::Animator* animator, std::string_view state) {
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo().IsName(state);
}

}  // namespace

// The strings are the registered names and are independent of the C++ ones: the type goes by
// "MapScreen" and _notificationsPanel by "notificationsPanel". Renaming a member therefore needs
// no change to its string, while changing a string changes the name the field is registered under.
void GameMapScreen::RegisterType() {
    Engine::Fields::Register<GameMapScreen, Engine::SerializableComponent>(
        "MapScreen", {Engine::Fields::Field("mapScroll", &GameMapScreen::mapScroll),
                      Engine::Fields::Field("mapBusinessList", &GameMapScreen::mapBusinessList),
                      Engine::Fields::Field("mapBusinessBGList", &GameMapScreen::mapBusinessBGList),
                      Engine::Fields::Field("notificationsPanel", &GameMapScreen::_notificationsPanel),
                      Engine::Fields::Field("mapBgExtension", &GameMapScreen::mapBgExtension),
                      Engine::Fields::Field("mapExtension", &GameMapScreen::mapExtension),
                      Engine::Fields::Field("multiplier", &GameMapScreen::multiplier),
                      Engine::Fields::Field("businessSmokeAnimator", &GameMapScreen::businessSmokeAnimator),
                      Engine::Fields::Field("characterSparkles", &GameMapScreen::characterSparkles),
                      Engine::Fields::Field("goalDisplay", &GameMapScreen::goalDisplay),
                      Engine::Fields::Field("liquorAdController", &GameMapScreen::liquorAdController),
                      Engine::Fields::Field("eventButtonContainer", &GameMapScreen::eventButtonContainer)});
}

// Without a sequence service the answer is false, so the cinematics that loop on this flag pass
// straight through instead of waiting for a signal nobody can give. SetDelaySequence matches this
// by doing nothing in that case.
bool GameMapScreen::DelaySequence() const {
    const SequenceService* sequences = _services.sequences.Get();
    return sequences != nullptr && sequences->delaySequence;
}

void GameMapScreen::SetDelaySequence(bool delay) {
    if (SequenceService* sequences = _services.sequences.Get())
        sequences->delaySequence = delay;
}

void GameMapScreen::SetSparkleSequence(bool on) {
    if (GameScreenManager* screens = _services.screens.Get())
        screens->inBusinessSparkleSequence = on;
}

// Static and wired, so hooks can be set without a screen at hand. Each hook may be empty and is
// tested before it is called; some replace a data source, such as the configuration or the
// business list, others add a step.
GameMapScreen::Hooks& GameMapScreen::hooks() {
    return Engine::Wired<Hooks>("map");
}

// The slot can still hold a screen that is on its way out, so a pointer whose object is no longer
// alive or is already marked for destruction is reported as null. Callers need to test the result.
GameMapScreen* GameMapScreen::instance() {
    GameMapScreen* stored = StoredGameMapScreen();
    return stored != nullptr && stored->IsAlive() && !stored->IsDestroyRequested() ? stored : nullptr;
}

// Takes the first source that applies: the configuration already set on this screen, then the
// hook, then the data manager. A hook that is set has the last word, so if it returns null the
// data manager is not asked. Initialize stores the result, which keeps later calls on the same
// configuration.
std::shared_ptr<const MapConfigurationData> GameMapScreen::Configuration() const {
    if (mapConfigurationData)
        return mapConfigurationData;
    if (hooks().mapConfiguration)
        return hooks().mapConfiguration();
    DataManager* data = DataManager::instance();
    return data != nullptr ? data->permanentMapConfigurationData : nullptr;
}

void GameMapScreen::Initialize() {
    // Registered before the rest of the set-up, so code reached from the steps below can already
    // find this screen through instance().
    StoredGameMapScreen() = this;
    if (!mapConfigurationData)
        mapConfigurationData = Configuration();
    if (const auto config = mapConfigurationData) {
        // Only the panel list is tested: when it was supplied beforehand all four lists are left
        // as they are, otherwise all four are taken from the configuration together. With no
        // configuration they stay as they were and SetupBusinessDisplay passes them on like that.
        if (!blueprintLists.panels)
            blueprintLists = {const_cast<MapConfigurationData&>(*config).mapPanelItemBlueprints.asset(),
                              const_cast<MapConfigurationData&>(*config).mapPanelItemEndBlueprints.asset(),
                              const_cast<MapConfigurationData&>(*config).mapPanelBGBlueprints.asset(),
                              const_cast<MapConfigurationData&>(*config).mapPanelBGEndBlueprints.asset()};
        if (MapScroll* scroll = mapScroll.Get())
            scroll->mapCharacterSectionExtension = static_cast<float>(config->mapCharacterSectionExtension);
    }
    if (MapScroll* scroll = mapScroll.Get())
        scroll->SetUp(_services.sequences.Get());
    // The list learns its screen before SetupBusinessDisplay fills it further down.
    if (MapScreenPanelList* panels = mapBusinessList.Get())
        panels->mapScreen = this;
    if (ContentMode* mode = ContentMode::instance())
        InitializeBottomCap(mode->contentMode());
    UpdateBottomAreaPanel();
    if (hooks().refreshTrades)
        hooks().refreshTrades();
    // The handlers capture this, so their handles are kept in _subscriptions and dropped in
    // OnDestroy.
    if (SeasonProgress* seasons = SeasonProgress::instance())
        _subscriptions.push_back(seasons->onAscensionStarted().Subscribe([this] { HandleNewSeason(); }));
    if (ContentMode* content = ContentMode::instance())
        _subscriptions.push_back(content->onContentChanged().Subscribe(
            [this](UserDataContent now, UserDataContent old) { OnContentChangedHandler(now, old); }));
    // The opening scroll is left to the first OnScreenEnter, which clears this flag; later entries
    // keep the position the player left.
    _initialScrollPending = true;
    SetupBusinessDisplay();
    // The scene's traveller becomes the game's when the map hands itself in.
    MapAutomatedBusinessTraveller* sceneTraveller =
        node()->GetComponentInChildren<MapAutomatedBusinessTraveller>();
    // A traveller in the map's own tree wins over one already held by the services. Whichever is
    // found is written back to the services, where the other methods here look it up.
    if (sceneTraveller == nullptr)
        sceneTraveller = _services.traveller.Get();
    if (MapAutomatedBusinessTraveller* traveller = sceneTraveller) {
        // Recorded before anything can move the traveller, because MoveTo later puts it under a
        // panel. TravellerHome returns this node whenever the traveller has to go back.
        _initialTravellerParent = traveller->node()->parent();
        traveller->Initialize(traveller->node()->parent(), &_travellerStage);
        _services.traveller = traveller;
    } else {
        Debug::LogError(
            "Map does not have AutomatedBusinessTraveller: neither the scene nor the set-up gave one.");
    }
    if (LiquorAdController* liquorAd = liquorAdController.Get())
        liquorAd->Initialize();
}

// Gives both spacers the same height, taken from the configuration, or 0 when there is none. It
// runs again on a content change so that the space matches the bottom cap set up just before.
void GameMapScreen::UpdateBottomAreaPanel() {
    const auto config = Configuration();
    const float height = config != nullptr ? static_cast<float>(config->mapCharacterSectionExtension) : 0.0f;
    for (Engine::LayoutElement* spacer : {mapBgExtension.Get(), mapExtension.Get()})
        if (spacer != nullptr)
            spacer->SetPreferredHeight(height);
}

// Rebuilds backgrounds, panels and top cap from one list of businesses, so all three show the same
// set in the same order. Called by Initialize and again by HandleNewSeason.
void GameMapScreen::SetupBusinessDisplay() {
    std::vector<std::shared_ptr<BusinessData>> businesses;
    // A hook that is set replaces the season's list entirely; if it returns an empty list the
    // season is not consulted as a second choice.
    if (hooks().activeBusinesses) {
        businesses = hooks().activeBusinesses();
    } else if (SeasonService* seasons = SeasonService::instance()) {
        if (const std::shared_ptr<SeasonData> season = seasons->currentSeasonData())
            businesses = season->activeBusinessDatas();
    }
    // An empty list is logged but does not stop the build: backgrounds and panels are still set up
    // with it, and only the top cap is left out.
    if (businesses.empty())
        Debug::LogError("MapScreen: the season has no active business; the map is built without panels.");
    if (MapScreenPanelBGList* backgrounds = mapBusinessBGList.Get()) {
        backgrounds->Clear();
        backgrounds->Setup(businesses, blueprintLists.backgrounds.get(), blueprintLists.endBackgrounds.get());
    }
    if (MapScreenPanelList* panels = mapBusinessList.Get())
        panels->Setup(businesses, blueprintLists.panels.get(), blueprintLists.endPanels.get());
    if (MapScreenTopCap* cap = node()->GetComponentInChildren<MapScreenTopCap>();
        cap != nullptr && !businesses.empty())
        cap->Setup(businesses);
}

// Brings the map back to life on each entry: HUD, panels, goals, characters, ambience and
// traveller. What OnScreenExit tears down is set up again here, so a new step with a lasting
// effect usually needs a counterpart there.
void GameMapScreen::OnScreenEnter() {
    ScreenBase::OnScreenEnter();
    GameScreenManager* screens = _services.screens.Get();
    if (HudManager* hud = _services.hud.Get()) {
        // hideHudOnMap is raised by BusinessUpgradeSequence for the length of a renovation.
        // Without this test, entering the map during one would bring the HUD back over the
        // cinematic.
        if (screens != nullptr && screens->hideHudOnMap) {
            hud->HideTopHud();
            hud->HideBottomHud();
        } else {
            hud->ShowTopHud(true);
            hud->ShowBottomHud(true);
        }
        // The video button offers the map's bonus: it stands over the map only.
        if (VideoAdButton* video = hud->videoAdButton.Get())
            video->node()->SetActive(true);
    }
    if (Engine::Animator* sparkle = characterSparkles.Get())
        sparkle->node()->SetActive(false);
    if (LootService* loot = LootService::instance())
        loot->ClearExistingSequences();
    // Every panel is told whether an upgraded business is waiting, and only then is the pointer
    // cleared. Clearing it earlier would hide the upgrade from the panels; not clearing it would
    // announce the same upgrade on the next entry too.
    if (MapScreenPanelList* panels = mapBusinessList.Get())
        for (const MapScreenPanelList::Panel& panel : panels->mapPanelList())
            if (MapPanelItem* item = panel.item.Get())
                item->OnScreenEnter(upgradedBusiness != nullptr);
    upgradedBusiness = nullptr;
    // The badge service checks once the services' walk has initialised it.
    if (GameBadgeNotificationService* badges = _services.badges.Get(); badges && badges->isInitialized())
        badges->CheckNotifications();
    // A false flag skips the goal set-up for one entry only, because the other branch raises it
    // again. The bonus and renovation routines raise it themselves before they set up the goals.
    if (callGoalReadyOnScreenEnter) {
        SetupGoalDisplay();
    } else {
        callGoalReadyOnScreenEnter = true;
    }
    if (hooks().setupCharacters)
        hooks().setupCharacters();
    if (_initialScrollPending) {
        _initialScrollPending = false;
        ScrollToStartingPosition(false);
    }
    StartAmbience();
    if (MapAutomatedBusinessTraveller* traveller = _services.traveller.Get()) {
        traveller->PlayAnimation(MapAutomatedBusinessTraveller::Animation::Idle);
        _automatedBusinessTravellerAnimationReady = true;
        traveller->StartAutomationAnimation();
    }
    // Emptied before the handlers are added, so an entry that follows another without an exit in
    // between still leaves one set of handles.
    _soundSubscriptions.clear();
    if (const std::shared_ptr<UserData> player = UserData::current())
        _soundSubscriptions.push_back(
            player->onSfxChanged.Subscribe([this](bool on) { HandleSfxChanged(on); }));
    _soundSubscriptions.push_back(GameAudioController::shared().onPauseChanged.Subscribe(
        [this](bool paused) { HandlePauseChanged(paused); }));
    if (hooks().refreshTrades)
        hooks().refreshTrades();
}

// Starts the looped map sound from the hook's clip or, when that hook is not set, from the audio
// configuration. Without a clip it returns before touching a loop that is already playing.
void GameMapScreen::StartAmbience() {
    std::shared_ptr<Engine::AudioClip> clip;
    if (hooks().mapScreenAmbience) {
        clip = hooks().mapScreenAmbience();
    } else if (const DataManager* data = DataManager::instance();
               data != nullptr && data->audioConfigurationData) {
        clip = data->audioConfigurationData->mapScreenAmbience.asset();
    }
    if (clip == nullptr)
        return;
    // The old loop is stopped before its handle is replaced; afterwards nothing here could reach
    // it, and two loops would sound together.
    if (ambientSound != nullptr)
        ambientSound->Stop();
    // A random point, so the loop does not start the same way at every entry.
    const float start = Engine::SoundKit::LengthOf(*clip) * float(Engine::Random::value());
    // Playback starts at full volume even when effects are off, and the next call sets the volume
    // that fits. With a clip length of 20 and a random value of 0.25 the loop starts at 5.
    ambientSound = GameAudioController::shared().PlaySoundLooped(clip, 1, start);
    HandleSfxChanged(GameAudioController::shared().sfxOn());
}

// Mutes by volume and leaves the loop running, so switching effects back on continues the sound
// without a new start. It is audible only when effects are on and audio is not paused. A loop that
// is missing or has stopped is left alone.
void GameMapScreen::HandleSfxChanged(bool isOn) {
    if (ambientSound == nullptr || !ambientSound->isPlaying())
        return;
    GameAudioController& audio = GameAudioController::shared();
    if (isOn && !audio.isAudioPaused())
        ambientSound->SetVolume(1);
    else
        ambientSound->SetVolume(0);
}

// The argument is ignored because the volume depends on two states, and HandleSfxChanged reads the
// pause state itself. Ending a pause while effects are off therefore leaves the loop silent.
void GameMapScreen::HandlePauseChanged(bool) {
    HandleSfxChanged(GameAudioController::shared().sfxOn());
}

void GameMapScreen::OnScreenExit() {
    ScreenBase::OnScreenExit();
    if (HudManager* hud = _services.hud.Get())
        if (VideoAdButton* video = hud->videoAdButton.Get())
            video->node()->SetActive(false);
    // The handlers go before the sound does, so a change of setting while the map is not shown has
    // nothing to act on. OnScreenEnter adds them again.
    _soundSubscriptions.clear();
    if (ambientSound != nullptr) {
        if (ambientSound->isPlaying())
            ambientSound->Stop();
        ambientSound = nullptr;
    }
    if (hooks().cleanupCharacters)
        hooks().cleanupCharacters();
    // The goal display on the scene takes precedence and the hook is used only when there is none,
    // the same choice SetupGoalDisplay makes.
    if (GoalDisplay* goals = goalDisplay.Get())
        goals->Cleanup();
    else if (hooks().cleanupGoalDisplay)
        hooks().cleanupGoalDisplay();
    if (LootService* loot = LootService::instance())
        loot->InterruptBreakpointSequences();
}

// Shows the new season's businesses and jumps to the start without a visible scroll (true), unlike
// the first entry, which passes false. The content change handler reuses it for the same rebuild.
void GameMapScreen::HandleNewSeason() {
    SetupBusinessDisplay();
    if (hooks().refreshTrades)
        hooks().refreshTrades();
    ScrollToStartingPosition(true);
}

void GameMapScreen::InitializeBottomCap(UserDataContent content) {
    MapBottomCap* cap = node()->GetComponentInChildren<MapBottomCap>();
    if (cap == nullptr)
        return;
    // An exception from the cap is logged and goes no further, so the rest of Initialize or of the
    // content change still runs with the cap in whatever state it reached.
    try {
        cap->InitializeBottomCap(content);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

// Moves the map over to the new content in a fixed order: old characters out, cap and spacers
// refitted, new characters in, then the panels rebuilt. One try covers all of it, so an exception
// is logged but skips every step that follows the one that threw.
void GameMapScreen::OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent) {
    try {
        if (hooks().cleanupCharacters)
            hooks().cleanupCharacters();
        InitializeBottomCap(newContent);
        UpdateBottomAreaPanel();
        MapAutomatedBusinessTraveller* traveller = _services.traveller.Get();
        // The traveller may be standing inside a panel, where
        // SetAndPlayAutomatedBusinessTravellerAnimation put it. It goes home before
        // HandleNewSeason sets the panels up again, so that it does not depend on a panel of the
        // old content.
        if (Engine::Node* home = TravellerHome(); home != nullptr && traveller != nullptr)
            traveller->Reparent(home);
        if (hooks().setupCharacters)
            hooks().setupCharacters();
        _automatedBusinessTravellerAnimationReady = true;
        if (traveller != nullptr)
            traveller->StartAutomationAnimation();
        if (MultiBuyService* multiBuy = _services.multiBuy.Get())
            multiBuy->ClearCachedLevelUpPrices();
        if (CurrencyOffsets* offsets = CurrencyOffsets::instance())
            for (UserDataCurrency currency :
                 {UserDataCurrency::Cash, UserDataCurrency::Liquor, UserDataCurrency::ZoltCoins})
                offsets->ClearCurrencyOffset(currency, oldContent);
        HandleNewSeason();
        if (MapScreenPanelList* panels = mapBusinessList.Get())
            for (const MapScreenPanelList::Panel& panel : panels->mapPanelList())
                if (MapPanelItem* item = panel.item.Get())
                    item->UpdateAfterEventTransition();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void GameMapScreen::OnDestroy() {
    // A reveal cut short by the map's end leaves no dim over the next screen.
    RemoveDim();
    _offSeasonClosed = {};
    // This flag sits in the screen manager, not in the map, so a reveal still running at this
    // point has to lower it here; its own ending will not come.
    if (_reveal.running)
        if (GameScreenManager* screens = _services.screens.Get())
            screens->inCharacterRevealSequence = false;
    _subscriptions.clear();
    _soundSubscriptions.clear();
    if (ambientSound != nullptr)
        ambientSound->Stop();
    // PlayBusinessSmoke and ShowCharacterSparkle give these relays callbacks that capture this, so
    // the relays are cleaned up before the screen is gone.
    for (Engine::Animator* animator : {characterSparkles.Get(), businessSmokeAnimator.Get()})
        if (animator != nullptr)
            if (auto* relay = animator->node()->GetComponent<Sparkle>())
                relay->CleanUp();
    // The slot is emptied only when it still names this screen. If a newer map has initialised
    // before the old one is destroyed, its registration survives.
    if (StoredGameMapScreen() == this)
        StoredGameMapScreen() = nullptr;
}

void GameMapScreen::Update() {
    if (InState(characterSparkles.Get(), "Sparkle Idle") && businessSmokeAnimatorActive)
        businessSmokeAnimatorActive = false;
    if (InState(businessSmokeAnimator.Get(), "Sparkle Idle") && characterSparkleActive)
        SparkleDone();
    ScreenBase::Update();
}

void GameMapScreen::CreateBreakpointReward(const std::shared_ptr<BreakpointSequenceData>& sequence) {
    if (sequence == nullptr)
        return;
    // The owner ends the sequence; the presentation leaves the loot queue when
    // it reaches the HUD.
    Engine::Vector3 at{};
    Engine::Node* rewardParent = nullptr;
    // A position and a parent come only from a LootSequence whose owner offers a node. For any
    // other sequence the reward is presented at the zero position with a null parent.
    if (const auto* loot = dynamic_cast<const LootSequence*>(sequence.get()))
        if (ILootSequenceOwner* owner = loot->owner())
            if (Engine::Node* parent = owner->GetLootRewardParent()) {
                at = Engine::GetTransform(parent)->position();
                rewardParent = parent;
            }
    if (!PresentLootSequence(sequence, at, rewardParent))
        Debug::LogWarning("MapScreen: a reward presentation of no loot queue; nothing to show.");
}

// Returns null when there is no list, no panel for the business, or the panel's item is gone. The
// result is a plain pointer; the routines here keep it as an Engine::Ref, since the panel can
// disappear while they wait.
MapPanelItem* GameMapScreen::GetMapPanel(const BusinessData* business) const {
    const MapScreenPanelList* panels = mapBusinessList.Get();
    const MapScreenPanelList::Panel* panel = panels != nullptr ? panels->GetMapPanel(business) : nullptr;
    return panel != nullptr ? panel->item.Get() : nullptr;
}

// --- scroll ---

Engine::Subscribable<>& GameMapScreen::onScrollMap() {
    MapScroll* scroll = mapScroll.Get();
    return scroll != nullptr ? scroll->onScrollMap
                             : Engine::Wired<Engine::Event<>, struct NoMapScroll>("map");
}

void GameMapScreen::ScrollToFrame(Engine::Node* target) {
    ScrollToFrame(target, nullptr);
}

// The callback counts as a promise to go on: without a scroller it runs at once, before this
// method returns. Callers must therefore be ready for it to fire within the call.
void GameMapScreen::ScrollToFrame(Engine::Node* target, std::function<void()> onScrollComplete) {
    if (MapScroll* scroll = mapScroll.Get()) {
        scroll->ScrollToFrame(target, std::move(onScrollComplete));
        return;
    }
    if (onScrollComplete)
        onScrollComplete();
}

// Without a panel the callback still runs, but the screen is not switched. Otherwise the map is
// shown first and the scroll to the panel follows.
void GameMapScreen::ScrollToBusiness(const BusinessData* business, std::function<void()> doneScrolling) {
    MapPanelItem* panel = business != nullptr ? GetMapPanel(business) : nullptr;
    if (panel == nullptr) {
        if (doneScrolling)
            doneScrolling();
        return;
    }
    if (GameScreenManager* screens = _services.screens.Get())
        screens->ShowScreen(ScreenID::Map);
    ScrollToFrame(panel->node(), std::move(doneScrolling));
}

// Looks for the business panel of the character first and then for a slot in a main character
// panel. The cast gives null for a character that is not a CharacterData, so such a character is
// normally found by its slot. With no target the callback runs and the screen stays as it is.
void GameMapScreen::ScrollToCharacter(const AbstractCharacterData* character,
                                      std::function<void()> doneScrolling) {
    Engine::Node* target = nullptr;
    if (character != nullptr) {
        if (MapPanelItem* panel = GetMapPanelForCharacter(dynamic_cast<const CharacterData*>(character)))
            target = panel->node();
        else if (MapCharacterSlot* slot = GetMapMainCharacterContainerForCharacter(character))
            target = slot->node();
    }
    if (target == nullptr) {
        if (doneScrolling)
            doneScrolling();
        return;
    }
    if (GameScreenManager* screens = _services.screens.Get())
        screens->ShowScreen(ScreenID::Map);
    ScrollToFrame(target, std::move(doneScrolling));
}

MapCharacterSlot* GameMapScreen::GetMapMainCharacterContainerForCharacter(
    const AbstractCharacterData* data) const {
    if (data == nullptr)
        return nullptr;
    std::vector<const MainCharacterPanel*> panels;
    for (const Engine::Ref<MainCharacterPanel>& panel : {mainCharacterPanel, mainRepeaterPanel})
        if (const MainCharacterPanel* shown = panel.Get())
            panels.push_back(shown);
    // A map whose blueprint names neither panel: the one its tree holds.
    if (panels.empty())
        if (const MainCharacterPanel* held = node()->GetComponentInChildren<MainCharacterPanel>())
            panels.push_back(held);
    // The main character panel was added ahead of the repeater panel, so it wins when both have a
    // slot.
    for (const MainCharacterPanel* panel : panels)
        if (MapCharacterSlot* slot = panel->GetCharacterSlot(*data))
            return slot;
    return nullptr;
}

void GameMapScreen::ScrollToStartingPosition(bool instantMovement) {
    if (MapScroll* scroll = mapScroll.Get())
        scroll->ScrollToStartingPosition(instantMovement);
}

void GameMapScreen::HandleOnTouchScroller() {
    if (MapScroll* scroll = mapScroll.Get())
        scroll->HandleOnTouchScroller();
}

// --- host of the panels ---

bool GameMapScreen::IsActivePlotPointButton(const Engine::Node* button) const {
    return std::find(activePlotPointButtons.begin(), activePlotPointButtons.end(), button) !=
           activePlotPointButtons.end();
}

// With no HUD there is nothing to block the buttons, so they count as usable.
bool GameMapScreen::canUseScreenButtons() const {
    const HudManager* hud = _services.hud.Get();
    return hud == nullptr || hud->canUseScreenButtons();
}

void GameMapScreen::PlayBusinessSmoke(MapPanelItem& panel) {
    PlayBusinessSmoke(false, &panel);
}

// Starts the puff and raises businessSmokeAnimatorActive, which routines poll to learn when it is
// over. A null panel leaves the animator where it stands; the floating text routines rely on this
// after placing it themselves.
void GameMapScreen::PlayBusinessSmoke(bool playFast, MapPanelItem* panel) {
    Engine::Animator* smoke = businessSmokeAnimator.Get();
    // Returning before the flag is raised matters: with no animator nothing would report the end,
    // and a routine looping on the flag would wait for a puff that never plays.
    if (smoke == nullptr)
        return;
    if (panel != nullptr)
        if (Engine::Node* location = panel->businessSparkleLoc.Get())
            Engine::GetTransform(smoke->node())->SetPosition(Engine::GetTransform(location)->position());
    // The speed is set on each call, so one fast puff at 1.4 does not speed up the next normal
    // one.
    smoke->speed = playFast ? 1.4f : initialSmokeAnimationSpeed;
    PlayConfiguredSound(&AudioConfigurationData::smokeEffect, 2);
    businessSmokeAnimatorActive = true;
    if (auto* relay = smoke->node()->GetComponent<Sparkle>())
        relay->Setup([this] { BusinessSparkleDone(); });
    smoke->SetTrigger("SmokeUpgrade");
}

void GameMapScreen::ShowCharacterSparkle(const Engine::Vector3& worldPosition, Engine::RectTransform* rect) {
    Engine::Animator* sparkle = characterSparkles.Get();
    if (sparkle == nullptr)
        return;
    characterSparkleActive = true;
    Engine::Transform* transform = Engine::GetTransform(sparkle->node());
    Engine::Vector3 position = worldPosition;
    // Moves the sparkle by half the rect's height: with a height of 80 and a y of 300 it is placed
    // at 260. Without a rect the given point is used unchanged.
    if (rect != nullptr)
        position.y -= rect->rect().height * 0.5f;
    transform->SetPosition(position);
    sparkle->node()->SetActive(true);
    if (auto* relay = sparkle->node()->GetComponent<Sparkle>())
        relay->Setup([this] { SparkleDone(); });
    sparkle->SetTrigger("SparkleSmall");
    PlayConfiguredSound(&AudioConfigurationData::sparkleEffect, 1);
}

// Takes the sparkle back under the map node if it was parented elsewhere. The world position is
// read before the change of parent and written back after it, so the sparkle stays where it is on
// screen.
void GameMapScreen::SparkleDone() {
    if (Engine::Animator* sparkle = characterSparkles.Get())
        if (sparkle->node()->parent() != node()) {
            Engine::Transform* transform = Engine::GetTransform(sparkle->node());
            const Engine::Vector3 world = transform->position();
            sparkle->node()->SetParent(node());
            transform->SetPosition(world);
        }
    characterSparkleActive = false;
}

void GameMapScreen::ShowMultiBuy(bool show) {
    if (Engine::Node* button = multiplier.Get())
        if (auto* toggle = button->GetComponent<MultiBuyButton>())
            toggle->Show(show);
}

void GameMapScreen::ShowArrows(bool show) {
    if (MapNotificationsPanel* arrows = _notificationsPanel.Get())
        arrows->ShowArrows(show);
}

// --- the build of a business ---

void GameMapScreen::ShowBusinessBuild(Business& business) {
    SetSparkleSequence(true);
    if (!_businessBuildRoutine.IsDone()) {
        // The replaced build never reaches its end: put back what it hid.
        StopRoutine(_businessBuildRoutine);
        // The flag tells how far the stopped build had come. If it was still waiting for the
        // panel's own presentation it had hidden nothing, and showing the elements or removing a
        // dim would be uncalled for.
        if (_buildHidMapElements) {
            RemoveDim();
            ShowMultiBuy(true);
            ShowArrows(true);
            _buildHidMapElements = false;
        }
        // The stopped routine had announced its start, so its completion is sent here in its place
        // and listeners see each start matched before the new build announces its own.
        onMapScreenSequenceComplete.Invoke();
    }
    MapPanelItem* panel = GetMapPanel(business.businessData());
    _businessBuildRoutine = StartRoutine(BuildBusinessSequence(panel, business.cardUpgradeLevel()));
}

Engine::Routine GameMapScreen::BuildBusinessSequence(Engine::Ref<MapPanelItem> panel, int32_t level) {
    onMapScreenSequenceStarted.Invoke();
    co_yield nullptr;
    // Lets the panel finish presenting the new business before the map is dimmed. The panel is
    // tested on each pass, so the loop also ends when it is destroyed.
    while (panel && (panel->inNewBusinessPresentation() || panel->inNewBusinessPlotPoint()))
        co_yield nullptr;
    if (!panel) {
        // Nothing has been hidden or dimmed yet, so lowering the flag and sending the completion
        // is all the clean-up this exit needs.
        SetSparkleSequence(false);
        onMapScreenSequenceComplete.Invoke();
        co_return;
    }
    ShowArrows(false);
    ShowMultiBuy(false);
    _buildHidMapElements = true;
    SetDelaySequence(true);
    Engine::Ref<MapPanelBusinessUpgradeController> controller = panel->displayController();
    if (controller)
        controller->StartUpgrade(level);
    // Cleared before the dim routine is started: a started routine runs its first step at once,
    // and clearing the flag afterwards could wipe out its signal and leave the loop below waiting.
    _dimReady = false;
    StartRoutine(DimMapScreen({panel.Get()}, true, {}, {}));
    if (GameScreenManager* screens = _services.screens.Get()) {
        screens->keepOverlayActive = false;
        screens->HideOverlay();
    }
    while (!_dimReady)
        co_yield nullptr;
    // From here the flag stands only for a puff started later, so the wait after BuildBusiness is
    // not held up by an older one.
    businessSmokeAnimatorActive = false;
    ScrollToFrame(panel->node(), nullptr);
    // Both conditions have to clear: the controller's upgrade routine, if there is a controller,
    // and the delay flag. This routine raises the delay flag but does not lower it, so that signal
    // has to come from elsewhere.
    while ((controller && !controller->HasFinishedUpgradeRoutine()) || DelaySequence())
        co_yield nullptr;
    RemoveDim();
    if (panel) {
        if (controller)
            controller->FinishUpgrade(level);
        panel->BuildBusiness(level);
    }
    while (businessSmokeAnimatorActive)
        co_yield nullptr;
    ShowMultiBuy(true);
    if (panel)
        panel->HideHudElements(false);
    ShowArrows(true);
    // Lowered once everything hidden is back, so that a build started from now on does not restore
    // it a second time.
    _buildHidMapElements = false;
    SetSparkleSequence(false);
    onMapScreenSequenceComplete.Invoke();
}

// --- floating bonus texts ---

void GameMapScreen::PlaceAt(Engine::Node* moved, Engine::NodeReference& location) {
    // Copies the world position only, without changing the parent. A missing node or location
    // leaves things where they are.
    if (moved != nullptr && location)
        Engine::GetTransform(moved)->SetPosition(Engine::GetTransform(location.Get())->position());
}

// Keeps one floating text routine at a time: the newest request cuts off the running one.
void GameMapScreen::StartFloatingTextRoutine(Engine::Routine routine) {
    // The stopped routine's remaining steps, its completion among them, never run.
    if (!_upgradeFloatingTextRoutine.IsDone())
        StopRoutine(_upgradeFloatingTextRoutine);
    _upgradeFloatingTextRoutine = StartRoutine(std::move(routine));
}

void GameMapScreen::ShowUpgradeFloatingText(UpgradePerkType upgradePerkType, MapPanelItem& panel,
                                            double multiplier, double oldMultiplier, bool) {
    StartFloatingTextRoutine(UpgradeFloatingTextSequence(upgradePerkType, &panel, multiplier, oldMultiplier));
}

void GameMapScreen::ShowUpgradeFloatingText(std::vector<UpgradePerkType> upgradePerkTypes,
                                            MapPanelItem& panel, std::shared_ptr<ICharacter> character, bool,
                                            bool playSmokeAnim, bool playBonusAnimFast) {
    StartFloatingTextRoutine(UpgradeFloatingTextSequence(
        std::move(upgradePerkTypes), &panel, std::move(character), playSmokeAnim, playBonusAnimFast));
}

void GameMapScreen::ShowAllBusinessUpgradeFloatingText(const std::vector<UpgradePerkType>& upgradePerkTypes,
                                                       const std::shared_ptr<ICharacter>& character) {
    MapScreenPanelList* panels = mapBusinessList.Get();
    if (panels == nullptr)
        return;
    // Copied: a started routine may not change the list, but its first step runs at once.
    const std::vector<MapScreenPanelList::Panel> list = panels->mapPanelList();
    for (const MapScreenPanelList::Panel& panel : list)
        if (MapPanelItem* item = panel.item.Get())
            ShowUpgradeFloatingText(upgradePerkTypes, *item, character, true, true, false);
}

namespace {

// Plays one display on the timer and says whether one started: a perk the
// timer does not show leaves the flag as it found it, so the caller would
// otherwise wait on a display that never comes.
template <class Play>
bool PlayOnTimer(BusinessTimer* timer, Play play) {
    if (timer == nullptr)
        return false;
    // Set to true so that a false afterwards can only come from this play call. Had an earlier
    // display left the flag at false, a perk the timer does not show would otherwise be taken for
    // a started display. A display that is over before play returns also reads as not started, and
    // needs no wait.
    timer->permanentDisplayDone = true;
    play(*timer);
    return !timer->permanentDisplayDone;
}

}  // namespace

// Variant for one perk with known multipliers: the smoke plays out first and the text follows. The
// panel is held as a Ref and tested again after the waits; if it is gone the text is skipped, but
// the completion is still sent.
Engine::Routine GameMapScreen::UpgradeFloatingTextSequence(UpgradePerkType upgradePerkType,
                                                           Engine::Ref<MapPanelItem> panel, double multiplier,
                                                           double oldMultiplier) {
    onMapScreenSequenceStarted.Invoke();
    if (Engine::Animator* smoke = businessSmokeAnimator.Get(); smoke != nullptr && panel)
        PlaceAt(smoke->node(), panel->businessSparkleLoc);
    PlayBusinessSmoke(false, nullptr);
    while (businessSmokeAnimatorActive)
        co_yield nullptr;
    if (panel)
        PlaceAt(upgradeFloatingTextContainer.Get(), panel->upgradeFloatingTextLoc);
    co_yield nullptr;
    Engine::Ref<BusinessTimer> timer = panel ? panel->timer.Get() : nullptr;
    if (PlayOnTimer(timer.Get(), [&](BusinessTimer& shown) {
            // The loop below also ends when the timer itself is destroyed, since a vanished timer
            // will not set its flag.
            shown.PlayPermanentBonus(upgradePerkType, multiplier, oldMultiplier, false, false);
        }))
        while (timer && !timer->permanentDisplayDone)
            co_yield nullptr;
    co_yield nullptr;
    onMapScreenSequenceComplete.Invoke();
}

// Variant for a list of perks: the texts play one after another and the smoke, if wanted, comes
// last. The parameters are taken by value because the coroutine outlives the call that created it,
// and references to the caller's objects could dangle after the first yield.
Engine::Routine GameMapScreen::UpgradeFloatingTextSequence(std::vector<UpgradePerkType> upgradePerkTypes,
                                                           Engine::Ref<MapPanelItem> panel,
                                                           std::shared_ptr<ICharacter> character,
                                                           bool playSmokeAnim, bool playBonusAnimFast) {
    onMapScreenSequenceStarted.Invoke();
    if (Engine::Animator* smoke = businessSmokeAnimator.Get(); smoke != nullptr && panel)
        PlaceAt(smoke->node(), panel->businessSparkleLoc);
    for (const UpgradePerkType perk : upgradePerkTypes) {
        // The panel can vanish between two perks. The remaining texts are then dropped, while the
        // handle reset and the completion below still happen.
        if (!panel)
            break;
        PlaceAt(upgradeFloatingTextContainer.Get(), panel->upgradeFloatingTextLoc);
        co_yield nullptr;
        Engine::Ref<BusinessTimer> timer = panel ? panel->timer.Get() : nullptr;
        const bool playing = PlayOnTimer(timer.Get(), [&](BusinessTimer& shown) {
            // The bonus is read from the character when one is given, else from the timer's
            // business. With neither, nothing is played, PlayOnTimer returns false and the loop
            // moves on to the next perk.
            if (character != nullptr)
                shown.PlayPermanentBonus(*character, perk, playBonusAnimFast);
            else if (const std::shared_ptr<Business> business = shown.business())
                shown.PlayPermanentBonus(*business, perk, playBonusAnimFast);
        });
        while (playing && timer && !timer->permanentDisplayDone)
            co_yield nullptr;
    }
    // This yield also covers an empty perk list. A started routine runs its first step at once, so
    // without it the reset below would happen before StartFloatingTextRoutine had stored the
    // handle, which would then be left pointing at this routine.
    co_yield nullptr;
    // Callers waiting on the routine go on while the last puff plays.
    _upgradeFloatingTextRoutine = {};
    onMapScreenSequenceComplete.Invoke();
    if (playSmokeAnim) {
        // The handle no longer names this routine, so a new floating text started during the puff
        // does not cut it off.
        PlayBusinessSmoke(playBonusAnimFast, nullptr);
        while (businessSmokeAnimatorActive)
            co_yield nullptr;
        co_yield nullptr;
    }
}

// --- the business bonus ---

void GameMapScreen::ShowBusinessBonus(Business& business, UpgradePerkType upgradePerkType, double multiplier,
                                      double oldMultiplier) {
    MapPanelItem* panel = GetMapPanel(business.businessData());
    if (panel == nullptr) {
        Debug::LogWarning("MapScreen: no panel for the business bonus; nothing is shown.");
        return;
    }
    if (!_businessBonusRoutine.IsDone())
        StopRoutine(_businessBonusRoutine);
    _businessBonusRoutine =
        StartRoutine(BusinessBonusSequence(panel, upgradePerkType, multiplier, oldMultiplier));
}

// Hides the map's surroundings, scrolls to the panel, waits for the delay flag, shows the bonus
// text and then restores the goals, panels and liquor ad. The delay flag is only read here, so
// when it is already down the text follows the start of the scroll without a pause.
Engine::Routine GameMapScreen::BusinessBonusSequence(Engine::Ref<MapPanelItem> panel,
                                                     UpgradePerkType upgradePerkType, double multiplier,
                                                     double oldMultiplier) {
    onMapScreenSequenceStarted.Invoke();
    _businessSparkleSequenceActive = true;
    co_yield nullptr;
    if (panel) {
        panel->StartBusinessSparkle();
        HideNonCinematicMapElements();
        ScrollToFrame(panel->node(), nullptr);
    }
    while (DelaySequence())
        co_yield nullptr;
    if (panel)
        ShowUpgradeFloatingText(upgradePerkType, *panel, multiplier, oldMultiplier, false);
    while (isFloatingTextActive())
        co_yield nullptr;
    callGoalReadyOnScreenEnter = true;
    SetupGoalDisplay();
    co_yield nullptr;
    HideAllMapPanelHudElements(false, false);
    ShowArrows(true);
    if (LiquorAdController* liquorAd = liquorAdController.Get())
        liquorAd->Show();
    _businessSparkleSequenceActive = false;
    onMapScreenSequenceComplete.Invoke();
}

// Moves the floating text and the smoke into the HUD's effects container for the renovation, and
// back under the map node afterwards. With no HUD or container the lift does nothing and the
// effects stay on the map.
void GameMapScreen::LiftEffects(bool lift) {
    Engine::Node* effects = nullptr;
    if (lift) {
        const HudManager* hud = _services.hud.Get();
        effects = hud != nullptr ? hud->effectsContainer.Get() : nullptr;
    } else {
        effects = node();
    }
    if (effects == nullptr)
        return;
    Engine::Animator* smoke = businessSmokeAnimator.Get();
    for (Engine::Node* moved :
         {upgradeFloatingTextContainer.Get(), smoke != nullptr ? smoke->node() : nullptr}) {
        if (moved == nullptr)
            continue;
        Engine::Transform* transform = Engine::GetTransform(moved);
        // Read before the change of parent and written back after it, so a text or puff that is
        // still playing does not jump.
        const Engine::Vector3 world = transform->position();
        moved->SetParent(effects);
        moved->SetSiblingIndex(int(effects->children().size()));
        transform->SetPosition(world);
    }
}

// --- the renovation of a business ---

void GameMapScreen::ShowBusinessUpgrade(Business& business) {
    MapPanelItem* panel = GetMapPanel(business.businessData());
    if (panel == nullptr) {
        Debug::LogWarning("MapScreen: no panel for the business upgrade; nothing is shown.");
        return;
    }
    if (!_businessUpgradeRoutine.IsDone()) {
        // The stopped renovation never takes its dim down.
        StopRoutine(_businessUpgradeRoutine);
        RemoveDim();
    }
    // Read now: the routine keeps no hold on the business.
    _businessUpgradeRoutine = StartRoutine(
        BusinessUpgradeSequence(panel, business.cardUpgradeLevel(), business.GetUpgradePerkTypes()));
}

// The renovation: hide the surroundings, dim the map around the panel, let the upgrade play, show
// the perk texts, then restore everything. Each element hidden in the first half has its
// counterpart after RemoveDim, so an added hiding step needs one there as well.
Engine::Routine GameMapScreen::BusinessUpgradeSequence(Engine::Ref<MapPanelItem> panel, int32_t level,
                                                       std::vector<UpgradePerkType> perkTypes) {
    onMapScreenSequenceStarted.Invoke();
    _businessSparkleSequenceActive = true;
    co_yield nullptr;
    Engine::Ref<MapPanelBusinessUpgradeController> controller = panel ? panel->displayController() : nullptr;
    GameScreenManager* screens = _services.screens.Get();
    if (panel)
        panel->StartBusinessSparkle();
    ShowMultiBuy(false);
    HideNonCinematicMapElements();
    ShowArrows(false);
    if (HudManager* hud = _services.hud.Get()) {
        hud->HideTopHud();
        hud->HideBottomHud();
    }
    // Hiding the HUD once is not enough, as OnScreenEnter would show it again; this flag makes an
    // entry during the renovation keep it hidden. It is lowered at the end, just before the HUD
    // returns.
    if (screens != nullptr)
        screens->hideHudOnMap = true;
    SetDelaySequence(true);
    MapAutomatedBusinessTraveller* traveller = _services.traveller.Get();
    // The traveller leaves the panel before its upgrade starts and is then sent home, so it is not
    // standing there while the display changes.
    if (traveller != nullptr && panel)
        traveller->LeaveNode(panel->node());
    if (controller)
        controller->StartUpgrade(level);
    if (traveller != nullptr)
        traveller->MoveTo(TravellerHome());
    _dimReady = false;
    StartRoutine(DimMapScreen({panel.Get()}, true, {}, {}));
    while (!_dimReady)
        co_yield nullptr;
    PlayConfiguredSound(&AudioConfigurationData::businessUpgrade, 1);
    if (panel)
        ScrollToFrame(panel->node(), nullptr);
    while (DelaySequence())
        co_yield nullptr;
    // Two timed steps follow the release of the delay flag: after 0.3 seconds all panels may play
    // their upgrade animation, and 1.3 seconds later the texts begin, 1.6 seconds in total.
    // Changing one shifts the texts against the animation.
    co_yield Engine::WaitForSeconds{0.3};
    if (MapScreenPanelList* panels = mapBusinessList.Get())
        for (const MapScreenPanelList::Panel& each : panels->mapPanelList())
            if (MapPanelItem* item = each.item.Get())
                item->AllowUpgradeAnimation(true);
    co_yield Engine::WaitForSeconds{1.3};
    // Lifted before the texts start, so they and the puff play in the HUD's effects container from
    // the beginning.
    LiftEffects(true);
    if (panel)
        ShowUpgradeFloatingText(perkTypes, *panel, nullptr, false, true, false);
    // This wait ends when the last text is done, before the closing puff is over, as the text
    // routine gives up its handle first. The effects can therefore go back to the map in mid-puff,
    // which LiftEffects allows for by keeping their world position.
    while (isFloatingTextActive())
        co_yield nullptr;
    RemoveDim();
    if (controller)
        controller->FinishUpgrade(level);
    callGoalReadyOnScreenEnter = true;
    SetupGoalDisplay();
    co_yield nullptr;
    LiftEffects(false);
    HideAllMapPanelHudElements(false, false);
    ShowArrows(true);
    ShowMultiBuy(true);
    // Fetched again because several waits lie between this line and the first lookup, and the
    // screen manager may be gone by now.
    if (screens = _services.screens.Get(); screens != nullptr)
        screens->hideHudOnMap = false;
    if (HudManager* hud = _services.hud.Get()) {
        hud->ShowTopHud(true);
        hud->ShowBottomHud(true);
    }
    if (LiquorAdController* liquorAd = liquorAdController.Get())
        liquorAd->Show();
    _businessSparkleSequenceActive = false;
    onMapScreenSequenceComplete.Invoke();
}

// Switches all panels between the cinematic and the normal state. hideTimer counts only when
// hiding; on the way back each panel refreshes itself through UpdateAfterBusinessSparkle and the
// argument is not used.
void GameMapScreen::HideAllMapPanelHudElements(bool hide, bool hideTimer) {
    MapScreenPanelList* panels = mapBusinessList.Get();
    if (panels == nullptr)
        return;
    for (const MapScreenPanelList::Panel& each : panels->mapPanelList()) {
        MapPanelItem* item = each.item.Get();
        if (item == nullptr)
            continue;
        if (hide) {
            item->StartBusinessSparkle();
            item->HideHudElements(hideTimer);
        } else {
            item->UpdateAfterBusinessSparkle();
        }
    }
}

// Clears the map of goals, panel HUD elements, traveller movement and liquor ad for a cinematic.
// There is no single method to undo it: the bonus and renovation routines end with
// SetupGoalDisplay, HideAllMapPanelHudElements(false, false) and the ad's Show.
void GameMapScreen::HideNonCinematicMapElements() {
    if (TrackedGoals* goals = TrackedGoals::instance())
        goals->HideGoal();
    HideAllMapPanelHudElements(true, false);
    StopAutomatedBusinessTravellerAnimation();
    if (LiquorAdController* liquorAd = liquorAdController.Get())
        liquorAd->Hide();
}

void GameMapScreen::SetupGoalDisplay() {
    if (GoalDisplay* goals = goalDisplay.Get())
        goals->Setup();
    else if (hooks().setupGoalDisplay)
        hooks().setupGoalDisplay();
}

void GameMapScreen::ToggleMapHudElements(bool state) {
    if (GoalDisplay* goals = goalDisplay.Get())
        goals->SetGoalActive(state);
    SetEventButtonActive(state);
}

void GameMapScreen::SetEventButtonActive(bool state) {
    if (EventButtonContainer* slot = eventButtonContainer.Get())
        slot->node()->SetActive(state);
}

void GameMapScreen::RestartAllPanelsProduction() {
    // A std::function, because the lambda has to call itself by name. It captures itself by
    // reference, which holds only as long as it is used inside this method. The walk covers the
    // whole tree, hidden nodes included.
    const std::function<void(Engine::Node*)> restart = [&restart](Engine::Node* node) {
        if (auto* panel = node->GetComponent<MapPanelItem>())
            panel->StartBusinessProduction();
        for (Engine::Node* child : node->children())
            restart(child);
    };
    if (MapScreenPanelList* list = mapBusinessList.Get())
        restart(list->node());
}

RewardTrackerDisplay* GameMapScreen::rewardTrackerDisplay() const {
    const GoalDisplay* goals = goalDisplay.Get();
    return goals ? goals->rewardTracker() : nullptr;
}

bool GameMapScreen::isRewardTrackerAnimating() const {
    const RewardTrackerDisplay* tracker = rewardTrackerDisplay();
    return tracker != nullptr && tracker->isProgressRoutineRunning();
}

// --- the automation traveller ---

bool GameMapScreen::Stage::mapScreenActive() const {
    // The traveller receives this stage in Initialize and can ask through it whether the map is
    // active, without knowing the screen class.
    return _map.isActiveAndEnabled();
}

// Null until Initialize has found a traveller, and null again once that node is gone.
Engine::Node* GameMapScreen::TravellerHome() const {
    return _initialTravellerParent.Get();
}

// Puts the traveller at the business and turns it to face the opposite way: a business oriented
// Left gets the Right animation, any other the Left one. If the panel or a visible placement is
// missing it goes home and no animation is started.
void GameMapScreen::SetAndPlayAutomatedBusinessTravellerAnimation(const BusinessData& business) {
    // Lowered until the animation is reported done. AutomatedBusinessTravellerAnimationDone, a
    // screen entry and a content change each raise it again.
    _automatedBusinessTravellerAnimationReady = false;
    MapPanelItem* panel = GetMapPanel(&business);
    MapAutomatedBusinessTraveller* traveller = _services.traveller.Get();
    AutomatedBusinessTravellerPlacement* placement =
        panel != nullptr ? ShownPlacement(panel->node()) : nullptr;
    if (traveller == nullptr)
        return;
    if (placement != nullptr) {
        traveller->MoveTo(placement->automatedBusinessTravallerContainer.Get());
        traveller->PlayAnimation(panel->businessOrientation() == MapPanelItem::BusinessOrientation::Left
                                     ? MapAutomatedBusinessTraveller::Animation::Right
                                     : MapAutomatedBusinessTraveller::Animation::Left);
    } else {
        traveller->MoveTo(TravellerHome());
    }
}

void GameMapScreen::AutomatedBusinessTravellerAnimationDone() {
    _automatedBusinessTravellerAnimationReady = true;
    if (MapAutomatedBusinessTraveller* traveller = _services.traveller.Get())
        traveller->StartAutomationAnimation();
}

// Only switches the traveller to its idle animation; it stays where it is and the ready flag is
// not touched.
void GameMapScreen::StopAutomatedBusinessTravellerAnimation() {
    if (MapAutomatedBusinessTraveller* traveller = _services.traveller.Get())
        traveller->PlayAnimation(MapAutomatedBusinessTraveller::Animation::Idle);
}
