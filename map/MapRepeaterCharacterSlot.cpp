/*
 * Runs one repeater's place on the map, from binding its data to showing its lock state and
 * collecting its reward. Setup subscribes to the collection, timer, map, repeater and button
 * events, and Cleanup drops them before other data is bound. Outside event mode the display step
 * polls season, shards and state every frame, while the collect button, info areas and timer
 * switch when events arrive or the slot is enabled. A collect tap goes to RepeaterUtilities, whose
 * answer returns as an event. State, shard data, cast result and animator are cached, so they must
 * be reset together with the data.
 */
#include "map/MapRepeaterCharacterSlot.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapPanelData.h"
#include "data/records/ScreenID.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "map/GameMapScreen.h"
#include "map/MapNotificationsPanel.h"
#include "map/RepeaterTimer.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/SeasonProgress.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/AudioController.h"

namespace {

constexpr const char* kGenericShardType = "Generic";
// The reward flies out on the right of the timer.
constexpr int32_t kRewardOrientationRight = 2;

// With no content mode installed, the slot reads and writes permanent content.
UserDataContent CurrentContent() {
    const ContentMode* mode = ContentMode::instance();
    return mode ? mode->contentMode() : UserDataContent::Permanent;
}

bool InEventMode() {
    return CurrentContent() == UserDataContent::TimeLimitedEvent;
}

// The installed screen manager when it is the game's. Asked several times a
// frame: the game's own manager is recognised without a cast.
GameScreenManager* ScreensMapRepeaterCharacterSlot() {
    ScreenManager* installed = ScreenManager::instance();
    if (installed == nullptr)
        return nullptr;
    if (GameScreenManager* game = GameScreenManager::instance();
        game != nullptr && static_cast<ScreenManager*>(game) == installed)
        return game;
    // Reached when the game's own manager is absent or is not the installed one. The result is
    // null if the installed manager is of another kind.
    return dynamic_cast<GameScreenManager*>(installed);
}

// The map screen, asked of the screen manager first so that it exists.
GameMapScreen* MapScreenInstance() {
    if (ScreenManager* screens = ScreenManager::instance())
        screens->GetScreenFromScreenID(ScreenID::Map);
    return GameMapScreen::instance();
}

// The comparison matters because the display step calls this every frame: SetActive runs only on a
// real change.
void SetActiveMapRepeaterCharacterSlot(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

// Hides a control by its alpha and input flags alone. The node stays active, so hiding the timer
// this way does not deactivate it.
void SetCanvas(Engine::CanvasGroup* canvas, bool on) {
    if (canvas == nullptr)
        return;
    canvas->alpha = on ? 1.0f : 0.0f;
    canvas->interactable = on;
    canvas->blocksRaycasts = on;
}

// Reuses the control's canvas group or adds one, so calling it again does not stack groups. A null
// control gives null, which SetCanvas accepts.
Engine::CanvasGroup* CanvasOf(Engine::Component* control) {
    if (control == nullptr)
        return nullptr;
    Engine::Node* node = control->node();
    Engine::CanvasGroup* canvas = node->GetComponent<Engine::CanvasGroup>();
    return canvas ? canvas : node->AddComponent<Engine::CanvasGroup>();
}

const DataManager* Data() {
    return DataManager::instance();
}

// A linear search that returns the first match. An empty type is answered with null before any
// shard is compared.
std::shared_ptr<ShardData> ShardDataOfType(const std::string& type) {
    const DataManager* data = Data();
    if (data == nullptr || type.empty())
        return nullptr;
    for (const auto& shard : data->allShardDatas())
        if (shard != nullptr && shard->_shardType == type)
            return shard;
    return nullptr;
}

}  // namespace

// The hooks are shared by all slots and each may be unset, so test a hook before calling it, as
// the methods below do.
MapRepeaterCharacterSlot::Rules& MapRepeaterCharacterSlot::rules() {
    return Engine::Wired<Rules>("map");
}

MapRepeaterCharacterSlot::MapRepeaterCharacterSlot() {
    // The display steps late in every frame.
    SetLateUpdateEnabled(true);
}

MapRepeaterCharacterSlot::~MapRepeaterCharacterSlot() = default;

// Returns an owning pointer. For the slot's own data it shares ownership with the character data
// while pointing at the cast object, so no second owner is created. Otherwise the data comes from
// the bound repeater.
std::shared_ptr<RepeaterData> MapRepeaterCharacterSlot::_repeaterData() const {
    if (RepeaterData* own = OwnRepeaterData())
        return std::shared_ptr<RepeaterData>(abstractCharacterData(), own);
    return _repeater ? _repeater->repeaterData() : nullptr;
}

RepeaterData* MapRepeaterCharacterSlot::OwnRepeaterData() const {
    // The cast is redone only when the slot holds other data; the data cast
    // from is held, so its address cannot come back as another's.
    if (castFrom_ != abstractCharacterData()) {
        castFrom_ = abstractCharacterData();
        castTo_ = dynamic_cast<RepeaterData*>(castFrom_.get());
    }
    return castTo_;
}

// The borrowed form of _repeaterData(), for the per-frame path. Don't keep the pointer across a
// call that may set the slot up again, since that can release the data.
RepeaterData* MapRepeaterCharacterSlot::RepeaterDataNow() const {
    if (RepeaterData* own = OwnRepeaterData())
        return own;
    // Held by the repeater record as long as the record holds this slot's binding.
    return _repeater ? _repeater->repeaterData().get() : nullptr;
}

std::string MapRepeaterCharacterSlot::DataAssetName() const {
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (data == nullptr)
        return std::string();
    // The folder is cut before the extension, so a dot in a folder name does no harm:
    // "v1.2/Lamp.asset" becomes "Lamp.asset", then "Lamp". Only the last dot counts, so
    // "Lamp.big.asset" gives "Lamp.big".
    std::string name = data->name;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

void MapRepeaterCharacterSlot::Setup(std::shared_ptr<AbstractCharacterData> characterData,
                                     bool isAutomatedBusinessTraveler) {
    // A slot set up again lets go of what the last setup bound first.
    if (abstractCharacterData() != nullptr)
        Cleanup();
    // The base takes the data first, because every lookup below goes through
    // abstractCharacterData().
    MapCharacterSlot::Setup(std::move(characterData), isAutomatedBusinessTraveler);
    try {
        // An exception here costs only the refresh on added characters; it is logged and the rest
        // of the setup still runs.
        if (PlayerCollection* collection = PlayerCollection::instance())
            _subscriptions.push_back(
                collection->onCharacterAdded().Subscribe([this] { UpdateRepeaterDisplay(); }));
    } catch (const std::exception& error) {
        Moorfield::Core::Debug::LogWarning(std::string("There was an error displaying repeater: ") +
                                           error.what());
    }
    // Runs ahead of the repeater check, so a slot without repeater data has its node hidden before
    // the early return.
    UpdateRepeaterDisplay();
    TakeCanvases();

    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (!RepeaterUtilities::IsCharacterRepeater(abstractCharacterData().get()) || data == nullptr)
        return;

    // May be null. The map subscriptions and the unlock list are then skipped, and the rest of the
    // slot is still wired.
    GameMapScreen* map = MapScreenInstance();
    RegisterMapNotifier(this);
    // Remembers the registration so that Cleanup undoes it exactly once, and not at all for a
    // setup that returned earlier.
    registeredAsNotifier_ = true;

    // The leading :: is needed because inside this class the plain name finds the RepeaterTimer()
    // method instead of the type.
    if (::RepeaterTimer* timer = _repeaterTimer.Get()) {
        // A reward the timer cannot show is the content's fault: the slot still binds its controls.
        try {
            timer->Setup(data);
        } catch (const std::exception& error) {
            Moorfield::Core::Debug::LogException(error);
        }
        // Placed after the catch, so the completion event is bound even when the timer's setup
        // threw.
        _subscriptions.push_back(
            timer->onTimerComplete.Subscribe([this] { UpdateRepeaterCollectButtonVisibility(); }));
    }

    // In event mode the tap areas open the info and the visible buttons are hidden. Elsewhere it
    // is the reverse, and shard data is loaded as well.
    if (InEventMode()) {
        for (Engine::Button* tap :
             {_repeaterInfoButtonTopAreaTap.Get(), _repeaterInfoButtonBottomAreaTap.Get()})
            if (tap != nullptr)
                _buttonListeners.push_back(tap->onClick.Subscribe([this] { HandleRepeaterInfoButton(); }));
        SetActiveMapRepeaterCharacterSlot(_repeaterInfoButtonTop.Get(), false);
        SetActiveMapRepeaterCharacterSlot(_repeaterInfoButtonBottom.Get(), false);
    } else {
        for (Engine::Button* tap :
             {_repeaterInfoButtonTopAreaTap.Get(), _repeaterInfoButtonBottomAreaTap.Get()})
            if (tap != nullptr)
                SetActiveMapRepeaterCharacterSlot(tap->node(), false);
        // The visible info buttons open the repeater's upgrade card: wired when
        // the content ships the card and the game sets it up, hidden otherwise.
        const bool cardBuilt = rules().setupUpgradeCard != nullptr && ContentShipsDialog("UpgradeCardDialog");
        for (Engine::Node* info : {_repeaterInfoButtonTop.Get(), _repeaterInfoButtonBottom.Get()}) {
            // A missing node or one without a button falls into the hiding branch, and the helper
            // ignores null.
            Engine::Button* button = info != nullptr ? info->GetComponent<Engine::Button>() : nullptr;
            if (button != nullptr && cardBuilt)
                _buttonListeners.push_back(button->onClick.Subscribe([this] { HandleRepeaterInfoButton(); }));
            else
                SetActiveMapRepeaterCharacterSlot(info, false);
        }
        FillShardData();
    }
    // Wired in both modes. The listener lives in _buttonListeners, so clearing that list in
    // Cleanup detaches it.
    if (Engine::Button* collect = _repeaterCollectButton.Get())
        _buttonListeners.push_back(collect->onClick.Subscribe([this] { HandleRepeaterCollectButton(); }));

    if (map != nullptr) {
        _subscriptions.push_back(
            map->onMapScreenSequenceStarted.Subscribe([this] { HandleMapScreenRevealStarted(); }));
        _subscriptions.push_back(
            map->onMapScreenSequenceComplete.Subscribe([this] { HandleMapScreenRevealComplete(); }));
    }
    _subscriptions.push_back(
        RepeaterUtilities::onRepeaterStarted.Subscribe([this](const RepeaterData& started) {
            // The event reports any repeater, so the slot picks out its own by address. A copy
            // with equal contents would not match.
            if (&started == _repeaterData().get())
                UpdateRepeaterCollectButtonVisibility();
        }));
    _subscriptions.push_back(RepeaterUtilities::onRepeatedCollectAttempt.Subscribe(
        [this](const RepeaterData& attempted, RepeaterUtilities::RepeaterCollectResult) {
            if (&attempted != _repeaterData().get())
                return;
            // Cleared whatever the result was, so a failed attempt can be tapped again. Without
            // this the collect button would ignore further taps until Cleanup.
            _waitingOnRepeaterCollectResponse = false;
            UpdateRepeaterCollectButtonVisibility();
        }));

    if (!data->IsUnlocked() && data->_shardType == ShardData::RewardType::Generic &&
        ScreensMapRepeaterCharacterSlot() != nullptr && map != nullptr) {
        // Setup can run more than once for the same data, so the entry is added only if absent.
        // PresentState takes it out again once the state is Unlocked.
        const bool listed = std::find(map->repeatersToUnlock.begin(), map->repeatersToUnlock.end(), data) !=
                            map->repeatersToUnlock.end();
        if (!listed)
            map->repeatersToUnlock.push_back(data);
    }

    // Binding the repeater comes before the visibility update, which may start the repeater and
    // refresh the notification.
    SetRepeater();
    UpdateRepeaterCollectButtonVisibility();
}

void MapRepeaterCharacterSlot::SetRepeater() {
    // Dropped first, so that even when no new repeater is found the old one can no longer reset
    // this slot's timer.
    _repeaterUpgraded = Engine::Subscription();
    const auto data = std::dynamic_pointer_cast<RepeaterData>(abstractCharacterData());
    // Null when there is no repeater for this data in the current content. The slot then goes
    // without the level subscription, and OnEnable tries again.
    _repeater = data ? RepeaterUtilities::GetRepeater(*data, CurrentContent()) : nullptr;
    if (_repeater == nullptr)
        return;
    // The event is shared by all properties of the repeater. Filtering on the level key keeps
    // other changes from restarting the timer.
    _repeaterUpgraded = _repeater->PropertyChanged.Subscribe([this](const std::string& key) {
        if (key != Repeater::LEVEL_KEY)
            return;
        // The new level's cooldown and reward: the timer starts over from the data.
        if (::RepeaterTimer* timer = _repeaterTimer.Get()) {
            timer->Cleanup();
            timer->Setup(_repeaterData());
        }
    });
}

// Undoes Setup and empties every cache tied to the data. It may run twice in a row: the
// registration is guarded by a flag, and the remaining steps act on emptied lists and null
// pointers.
void MapRepeaterCharacterSlot::Cleanup() {
    MapCharacterSlot::Cleanup();
    // Ends a pending wait, which would otherwise show the collect button on a slot that has
    // already let go of its data.
    StopShowRoutine();
    _subscriptions.clear();
    _buttonListeners.clear();
    _repeaterUpgraded = Engine::Subscription();
    if (registeredAsNotifier_) {
        UnregisterMapNotifier(this);
        registeredAsNotifier_ = false;
    }
    // Takes away the entry keyed by this slot's icon, so the map's arrows no longer point at a
    // slot that shows nothing.
    SetNotificationEntry(false);
    if (::RepeaterTimer* timer = _repeaterTimer.Get())
        timer->Cleanup();
    _repeater.reset();
    _waitingOnRepeaterCollectResponse = false;
    // The next setup may bind another repeater: its own shards, states and figure.
    _repeaterState = RepeaterState::Locked;
    // Must be emptied here because FillShardData keeps whatever it finds. The animator below is
    // likewise looked up only while unset.
    _shardData.reset();
    _repeaterAnimator = Engine::Ref<Engine::Animator>();
    // Both halves of the cast cache go together. If only castFrom_ were cleared, it would equal
    // the null data of an empty slot and OwnRepeaterData would return the old pointer.
    castFrom_.reset();
    castTo_ = nullptr;
}

void MapRepeaterCharacterSlot::OnDestroy() {
    // The base runs Cleanup (this class's) and lets go of its notifiers.
    MapCharacterSlot::OnDestroy();
}

// Catches up on what changed while the slot was disabled. In particular, a repeater gained in the
// meantime is bound here if Setup found none.
void MapRepeaterCharacterSlot::OnEnable() {
    if (abstractCharacterData() == nullptr)
        return;
    UpdateRepeaterDisplay();
    TakeCanvases();
    UpdateRepeaterCollectButtonVisibility();
    FillShardData();
    if (_repeater == nullptr)
        SetRepeater();
}

// Polling each frame lets changes in season, shards or readiness show up without an event for each
// of them.
void MapRepeaterCharacterSlot::LateUpdate() {
    if (abstractCharacterData() != nullptr)
        UpdateRepeaterDisplay();
}

// The base draws first, so the repeater's own visibility and colour rules have the last word on
// the shared nodes.
void MapRepeaterCharacterSlot::UpdateCharacterDisplay() {
    MapCharacterSlot::UpdateCharacterDisplay();
    if (abstractCharacterData() != nullptr)
        UpdateRepeaterDisplay();
}

// Caches the four groups that ToggleRepeaterInteractableAreas switches. Until this has run they
// may be null, and toggling then does nothing.
void MapRepeaterCharacterSlot::TakeCanvases() {
    _repeaterCollectButtonCanvas = CanvasOf(_repeaterCollectButton.Get());
    _repeaterInfoTopButtonCanvas = CanvasOf(_repeaterInfoButtonTopAreaTap.Get());
    _repeaterInfoBottomButtonCanvas = CanvasOf(_repeaterInfoButtonBottomAreaTap.Get());
    _repeaterTimerCanvas = CanvasOf(_repeaterTimer.Get());
}

// Loads once and keeps the result until Cleanup; a null result is looked up again on the next
// call. A shardData hook takes precedence over the search by type, which uses the generic type or
// the legacy card type.
void MapRepeaterCharacterSlot::FillShardData() {
    if (_shardData != nullptr)
        return;
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (data == nullptr)
        return;
    if (rules().shardData)
        _shardData = rules().shardData(*data);
    else
        _shardData =
            ShardDataOfType(data->_shardType == ShardData::RewardType::Generic ? kGenericShardType
                                                                               : data->GetLegacyCardType());
}

// Decides in order: no data hides the whole node, event mode only switches the icon off, and
// otherwise the season gates everything else. The animator lookup at the end is shared by both
// modes.
void MapRepeaterCharacterSlot::UpdateRepeaterDisplay() {
    RepeaterData* data = RepeaterDataNow();
    if (abstractCharacterData() == nullptr || data == nullptr) {
        SetActiveMapRepeaterCharacterSlot(node(), false);
        return;
    }
    // Read before the node's enable callbacks run: they may set the slot up
    // again, and the data is not held here.
    const int32_t unlockSeason = data->unlockSeason();
    SetActiveMapRepeaterCharacterSlot(node(), true);
    if (InEventMode()) {
        if (_repeaterNotificationIcon)
            _repeaterNotificationIcon->SetEnabled(false);
    } else {
        const SeasonProgress* season = SeasonProgress::instance();
        // The index counts from zero, so index 2 is season 3 and reveals a repeater whose
        // unlockSeason is 3. Without season progress the player counts as being in season 1.
        // Widening before the addition keeps it from overflowing.
        const int64_t seasonNumber = season ? int64_t(season->currentSeasonIndex()) + 1 : 1;
        const bool seasonReached = seasonNumber >= unlockSeason;
        SetActiveMapRepeaterCharacterSlot(characterContainer.Get(), seasonReached);
        SetActiveMapRepeaterCharacterSlot(_repeaterTimerContainer ? _repeaterTimerContainer->node() : nullptr,
                                          seasonReached);
        // Before its season the node stays active but its figure and timer container are hidden,
        // and the state does not advance.
        if (!seasonReached)
            return;
        FillShardData();
        UpdateRepeaterState();
        // Called for its effect, not its result: PresentState reads GameMapScreen::instance()
        // directly and needs the screen to exist by then.
        MapScreenInstance();
        if (_shardData != nullptr)
            PresentState();
        else
            PresentWithoutShards();
    }
    // The figure is the container's first child and may not be there yet, so the search repeats
    // every frame until an animator is found. Locked repeaters are skipped.
    if (isUnlocked() && !_repeaterAnimator) {
        Engine::Node* container = characterContainer.Get();
        if (container != nullptr && container->childCount() > 0)
            _repeaterAnimator = container->GetChild(0)->GetComponent<Engine::Animator>();
    }
}

// Gathers the inputs and leaves the transition to RepeaterSlotStates. The previous state is an
// input too, so the result can depend on the path taken. Without shard data the state stays as it
// was.
void MapRepeaterCharacterSlot::UpdateRepeaterState() {
    RepeaterData* data = RepeaterDataNow();
    if (_shardData == nullptr || data == nullptr)
        return;
    RepeaterSlotStates::Inputs in;
    // With no hook the player counts as holding no shards.
    in.shardsHeld = rules().shardsHeld ? rules().shardsHeld(*_shardData) : 0;
    // Without a price the repeater cannot be unlocked by shards.
    in.shardsNeeded = rules().shardsNeeded ? rules().shardsNeeded(*_shardData, *data) : INT64_MAX;
    in.owned = isUnlocked();
    // Only a started repeater can be ready to collect: a ready one is not asked again.
    in.readyToCollect = RepeaterUtilities::IsRepeaterReadyToCollect(*data, CurrentContent());
    in.started = in.readyToCollect || RepeaterUtilities::IsRepeaterStarted(*data, CurrentContent());
    _repeaterState = RepeaterSlotStates::Next(_repeaterState, in);
}

// A repeater no shards unlock (one the player has from the start, or one a
// goal gives) has no unlock states: its silhouette stands only while it is
// not owned, so an owned one is never drawn as locked.
void MapRepeaterCharacterSlot::PresentWithoutShards() {
    if (Engine::Image* image = characterImage.Get()) {
        image->color = Engine::Color{0, 0, 0, 1};
        image->SetEnabled(!isUnlocked());
    }
}

// Runs every frame, so each step must be harmless when repeated: setting the same colour, flag or
// animator value, and adding or removing entries only when needed.
void MapRepeaterCharacterSlot::PresentState() {
    const bool locked =
        _repeaterState == RepeaterState::Locked || _repeaterState == RepeaterState::ReadyToUnlock;
    if (Engine::Image* image = characterImage.Get()) {
        if (locked) {
            // Opaque black tints the picture into a silhouette. Both locked states share it, and
            // only the notification icon tells them apart.
            image->color = Engine::Color{0, 0, 0, 1};
            image->SetEnabled(true);
        } else {
            image->SetEnabled(false);
        }
    }
    const bool notify = _repeaterState == RepeaterState::ReadyToUnlock;
    if (_repeaterNotificationIcon)
        _repeaterNotificationIcon->SetEnabled(notify);
    SetNotificationEntry(notify);
    switch (_repeaterState) {
        case RepeaterState::Unlocked:
            // Erasing a repeater that is not listed does nothing, so this can repeat for as long
            // as the state lasts.
            if (GameMapScreen* map = ScreensMapRepeaterCharacterSlot() ? GameMapScreen::instance() : nullptr)
                std::erase(map->repeatersToUnlock, _repeaterData());
            break;
        case RepeaterState::Collecting:
            UpdateRepeaterAnimation(READY_TO_IDLE);
            break;
        case RepeaterState::ReadyToCollect:
            UpdateRepeaterAnimation(READY_TO_COLLECT);
            break;
        default:
            break;
    }
}

// Brings the map's arrow entry in line with the wanted state. Without a game screen manager, icon
// or notifications panel there is nothing to change.
void MapRepeaterCharacterSlot::SetNotificationEntry(bool wanted) {
    if (ScreensMapRepeaterCharacterSlot() == nullptr || !_repeaterNotificationIcon)
        return;
    GameMapScreen* map = GameMapScreen::instance();
    MapNotificationsPanel* arrows = map ? map->notificationsPanel() : nullptr;
    if (arrows == nullptr)
        return;
    // The icon's address identifies the entry, so adding and removing must both use the same icon.
    const void* key = _repeaterNotificationIcon.Get();
    // Only a difference gets past this test. With wanted true and the entry present, the per-frame
    // call ends here and no duplicate is added.
    if (wanted == arrows->IsNotificationRegistered(key))
        return;
    if (wanted)
        arrows->AddNotification(key, node(),
                                _repeaterNotificationIcon->node()->GetComponent<Engine::RectTransform>());
    else
        arrows->RemoveNotification(key);
}

// Uses the cached animator, or else tries the container's first child and caches what it finds. A
// missing figure is logged; a figure without an animator is passed over silently.
void MapRepeaterCharacterSlot::UpdateRepeaterAnimation(bool readyToCollect) {
    if (Engine::Animator* animator = _repeaterAnimator.Get()) {
        animator->SetBool(READY_TO_COLLECT_STATE, readyToCollect);
        return;
    }
    Engine::Node* container = characterContainer.Get();
    if (container == nullptr || container->childCount() == 0) {
        Moorfield::Core::Debug::LogWarning(std::string("#Repeaters# animator is null for: ") +
                                           (container ? container->name() : std::string("(no container)")));
        return;
    }
    if (Engine::Animator* found = container->GetChild(0)->GetComponent<Engine::Animator>()) {
        _repeaterAnimator = found;
        found->SetBool(READY_TO_COLLECT_STATE, readyToCollect);
    }
}

// Follows readiness to collect, unlike the icon in PresentState, which is lit for readiness to
// unlock.
bool MapRepeaterCharacterSlot::ShouldShowNotification() {
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    return data != nullptr && RepeaterUtilities::IsRepeaterReadyToCollect(*data, CurrentContent());
}

// Any running reveal, plot point or sparkle sequence holds the button back. A missing screen
// manager or map does not count as a reason to wait.
bool MapRepeaterCharacterSlot::CanShowRepeaterCollectButton() {
    const GameMapScreen* map = MapScreenInstance();
    if (const GameScreenManager* screens = ScreensMapRepeaterCharacterSlot())
        if (screens->inCharacterRevealSequence || screens->inCharacterPlotPoint ||
            screens->inBusinessSparkleSequence)
            return false;
    return map == nullptr || !map->businessSparkleSequenceActive();
}

// Chooses between timer and collect button. An owned but idle repeater is started on the first
// pass and shown by the second. If it still does not count as started, the second pass ends in
// HideInteractableAreasIfNoRepeater and the loop stops.
void MapRepeaterCharacterSlot::UpdateRepeaterCollectButtonVisibility() {
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (data == nullptr)
        return;
    const UserDataContent content = CurrentContent();
    // A repeater owned but never started is started once, then shown as started.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (RepeaterUtilities::IsRepeaterStarted(*data, content)) {
            if (!RepeaterUtilities::IsRepeaterReadyToCollect(*data, content)) {
                ShowRepeaterCollectButton(false);
            } else if (CanShowRepeaterCollectButton()) {
                ShowRepeaterCollectButton(true);
            } else {
                // Hide first, start the wait second: hiding also stops the pending routine, so in
                // the other order it would cancel the new one.
                ShowRepeaterCollectButton(false);
                StopShowRoutine();
                _showRepeaterCollectRoutine = StartRoutine(ShowRepeaterCollectWhenPossible());
            }
            break;
        }
        const std::shared_ptr<Repeater> owned = RepeaterUtilities::GetRepeater(*data, content);
        if (owned == nullptr || attempt > 0) {
            HideInteractableAreasIfNoRepeater();
            break;
        }
        // No break follows, so the loop goes round once more and reads the started state afresh.
        RepeaterUtilities::StartRepeater(*owned);
    }
    // Sent on every path that had data, so listeners ask again even when the button did not
    // change.
    refreshNotification_.Invoke();
}

Engine::Routine MapRepeaterCharacterSlot::ShowRepeaterCollectWhenPossible() {
    // The condition is tested before the first yield, so the button appears without delay if the
    // sequence has already ended.
    while (!CanShowRepeaterCollectButton())
        co_yield nullptr;
    // Cleared first: showing stops this routine's handle, which must not be the running one.
    _showRepeaterCollectRoutine = Engine::RoutineHandle();
    ShowRepeaterCollectButton(true);
    refreshNotification_.Invoke();
}

// Resets the handle even when the routine is already done, so no finished routine stays
// referenced.
void MapRepeaterCharacterSlot::StopShowRoutine() {
    if (!_showRepeaterCollectRoutine.IsDone())
        StopRoutine(_showRepeaterCollectRoutine);
    _showRepeaterCollectRoutine = Engine::RoutineHandle();
}

// The collect button and the info areas with the timer exclude each other: true gives (true,
// false, false, false), false gives the opposite. Hiding also cancels a reveal that is still
// waiting.
void MapRepeaterCharacterSlot::ShowRepeaterCollectButton(bool show) {
    ToggleRepeaterInteractableAreas(show, !show, !show, !show);
    if (show) {
        const std::shared_ptr<RepeaterData> data = _repeaterData();
        // Without a reward icon the button keeps its blueprint's picture.
        if (auto icon = _repeaterCollectButtonIcon && data != nullptr
                            ? RepeaterUtilities::GetRepeaterRewardIcon(*data, data->level())
                            : nullptr)
            _repeaterCollectButtonIcon->SetSprite(std::move(icon));
        UpdateRepeaterAnimation(READY_TO_COLLECT);
    } else {
        StopShowRoutine();
        UpdateRepeaterAnimation(READY_TO_IDLE);
    }
}

void MapRepeaterCharacterSlot::ToggleRepeaterInteractableAreas(bool collect, bool infoTop, bool infoBottom,
                                                               bool timer) {
    SetCanvas(_repeaterCollectButtonCanvas, collect);
    SetCanvas(_repeaterInfoTopButtonCanvas, infoTop);
    SetCanvas(_repeaterInfoBottomButtonCanvas, infoBottom);
    SetCanvas(_repeaterTimerCanvas, timer);
}

// Ignored while a reward waits to be collected. An owned repeater opens its upgrade card, one with
// enough shards opens the unlock pop-up, and any other tap has no effect.
void MapRepeaterCharacterSlot::HandleRepeaterInfoButton() {
    if (_repeaterState == RepeaterState::ReadyToCollect)
        return;
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (data == nullptr)
        return;
    const std::shared_ptr<Repeater> owned = RepeaterUtilities::GetRepeater(*data, CurrentContent());
    if (owned != nullptr) {
        PlayConfiguredSound(&AudioConfigurationData::popupOpen);
        if (ScreenManager* screens = ScreenManager::instance())
            screens->ShowDialogAsync(
                "UpgradeCardDialog", true, false,
                [owned](Engine::Component* dialog) {
                    if (dialog != nullptr && rules().setupUpgradeCard)
                        rules().setupUpgradeCard(*dialog, owned);
                },
                -1);
        return;
    }
    if (_repeaterState == RepeaterState::ReadyToUnlock && rules().showUnlockPopUp)
        rules().showUnlockPopUp(_shardData, data);
}

// The waiting flag lets one attempt through at a time; later taps are dropped until the answer
// arrives or Cleanup resets it.
void MapRepeaterCharacterSlot::HandleRepeaterCollectButton() {
    if (_waitingOnRepeaterCollectResponse)
        return;
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (data == nullptr)
        return;
    PlayConfiguredSound(&AudioConfigurationData::breakpointReward);
    // Set before the request. If the answer came during the call, setting it afterwards would
    // overwrite the reset and block the button.
    _waitingOnRepeaterCollectResponse = true;
    RepeaterUtilities::TryCollectFromRepeater(data, CurrentContent(), this);
}

Engine::RectTransform* MapRepeaterCharacterSlot::RepeaterTimerContainer() {
    // A missing container is logged with the node's name and null is still returned, so callers
    // must test the result. The next two getters work alike.
    if (!_repeaterTimerContainer)
        Moorfield::Core::Debug::LogException(std::runtime_error(
            "#MapRepeaterCharacterSlot# _repeaterTimerContainer is null for " + node()->name()));
    return _repeaterTimerContainer.Get();
}

::RepeaterTimer* MapRepeaterCharacterSlot::RepeaterTimer() {
    if (!_repeaterTimer)
        Moorfield::Core::Debug::LogException(
            std::runtime_error("#MapRepeaterCharacterSlot# _repeaterTimer is null for " + node()->name()));
    return _repeaterTimer.Get();
}

Engine::Button* MapRepeaterCharacterSlot::CollectButton() {
    if (!_repeaterCollectButton)
        Moorfield::Core::Debug::LogException(std::runtime_error(
            "#MapRepeaterCharacterSlot# _repeaterCollectButton is null for " + node()->name()));
    return _repeaterCollectButton.Get();
}

// The timer plays the sequence and takes over the pointer. Without a timer the sequence is dropped
// and nothing plays.
void MapRepeaterCharacterSlot::PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) {
    if (::RepeaterTimer* timer = _repeaterTimer.Get())
        timer->PlayLootSequence(std::move(sequence), kRewardOrientationRight);
}

// Null when no reward container is wired, so the caller needs a parent of its own for that case.
Engine::Node* MapRepeaterCharacterSlot::GetLootRewardParent() {
    return _repeaterRewardContainer ? _repeaterRewardContainer->node() : nullptr;
}

void MapRepeaterCharacterSlot::InterruptBreakpointSequence() {
    if (::RepeaterTimer* timer = _repeaterTimer.Get())
        timer->InterruptBreakpointSequence();
}

void MapRepeaterCharacterSlot::RegisterType() {
    // A function-local static is initialised once, even with concurrent callers, so repeated calls
    // do not register the type again. The lambda's return value exists only to give the static
    // something to hold.
    static const bool once = [] {
        using F = Engine::Fields;
        using S = MapRepeaterCharacterSlot;
        F::Register<S, MapCharacterSlot>(
            "MapRepeaterCharacterSlot",
            {F::Field("_repeaterTimerContainer", &S::_repeaterTimerContainer),
             F::Field("_repeaterTimer", &S::_repeaterTimer),
             F::Field("_repeaterRewardContainer", &S::_repeaterRewardContainer),
             F::Field("_repeaterInfoButtonTopAreaTap", &S::_repeaterInfoButtonTopAreaTap),
             F::Field("_repeaterInfoButtonBottomAreaTap", &S::_repeaterInfoButtonBottomAreaTap),
             F::Field("_repeaterInfoButtonTop", &S::_repeaterInfoButtonTop),
             F::Field("_repeaterInfoButtonBottom", &S::_repeaterInfoButtonBottom),
             F::Field("_repeaterCollectButton", &S::_repeaterCollectButton),
             F::Field("_repeaterCollectButtonIcon", &S::_repeaterCollectButtonIcon),
             F::Field("_repeaterNotificationIcon", &S::_repeaterNotificationIcon)});
        return true;
    }();
    (void)once;
}
