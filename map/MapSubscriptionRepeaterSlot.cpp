/*
 * Works out one of three states from the repeater's data, the season and the player's progress,
 * and redraws the slot to match. Setup subscribes to the season and collection events; these, a
 * lock of the repeater and the end of the map's reveal lead to UpdateCharacterDisplay, which
 * derives the state afresh, so no handler sets it directly. Subscriptions sit in three lists by
 * lifetime: the slot's own, the tap areas' and the held repeater's, each emptied before it is
 * refilled. Once HideMapSlot has set _hidden, Setup, the display refresh and OnEnable return
 * early.
 */
#include "map/MapSubscriptionRepeaterSlot.h"

#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "map/RepeaterTimer.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/SeasonProgress.h"
#include "store/ports/SubscriptionEvents.h"
#include "ui/ConfiguredSounds.h"

using Moorfield::Subscriptions::Scripts::SubscriptionDialogStructure;
using Moorfield::Subscriptions::Scripts::Services::Event::SubscriptionEvents;

namespace {

// Falls back to Permanent twice over: when the hook is not installed and when it returns null.
UserDataContent ContentNow() {
    const auto& hooks = MapSubscriptionRepeaterSlot::hooks();
    const ContentMode* mode = hooks.content ? hooks.content() : nullptr;
    return mode ? mode->contentMode() : UserDataContent::Permanent;
}

SeasonProgress* Season() {
    const auto& hooks = MapSubscriptionRepeaterSlot::hooks();
    return hooks.season ? hooks.season() : nullptr;
}

// Accepts null, so callers can pass optional nodes unchecked, and skips a node already in the
// wanted state, so repeated refreshes do not call SetActive again.
void SetActiveOf(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

}  // namespace

// Returns the shared table by reference so that it can be filled in from outside. Any entry may be
// empty, and calling an empty std::function throws, so readers test an entry before they call it.
MapSubscriptionRepeaterSlot::Hooks& MapSubscriptionRepeaterSlot::hooks() {
    return Engine::Wired<Hooks>("map");
}

void MapSubscriptionRepeaterSlot::Setup(std::shared_ptr<AbstractCharacterData> characterData,
                                        bool isAutomatedBusinessTraveler) {
    // An empty hook counts as enabled. With the flag off, the slot returns before the base setup
    // and before it subscribes to anything.
    if (hooks().featureEnabled && !hooks().featureEnabled()) {
        SetActiveOf(node(), false);
        return;
    }
    if (_hidden)
        return;
    MapRepeaterCharacterSlot::Setup(std::move(characterData), isAutomatedBusinessTraveler);
    // Setup can run more than once; without this, each run would add another set of handlers to
    // the same events.
    _ownSubscriptions.clear();
    if (SeasonProgress* season = Season())
        _ownSubscriptions.push_back(
            season->onAscensionStarted().Subscribe([this] { UpdateCharacterDisplay(); }));
    _ownSubscriptions.push_back(RepeaterUtilities::onRepeaterStarted.Subscribe(
        [this](const RepeaterData& started) { HandleRepeaterStarted(started); }));
    // The subscription's unlock adds the repeater to the progress: the slot takes it and shows it running.
    if (PlayerCollection* collection = hooks().collection ? hooks().collection() : nullptr)
        _ownSubscriptions.push_back(collection->onCharacterAdded().Subscribe([this] {
            // Only a slot that holds no repeater looks it up again; for any other addition to the
            // collection, just the display and the collect button are refreshed.
            if (repeater() == nullptr) {
                SetRepeater();
                if (::RepeaterTimer* timer = _repeaterTimer.Get()) {
                    timer->Cleanup();
                    try {
                        timer->Setup(_repeaterData());
                    } catch (const std::exception& error) {
                        // A failed timer setup is logged and goes no further, so the two refreshes
                        // below still run.
                        Moorfield::Core::Debug::LogException(error);
                    }
                }
            }
            UpdateCharacterDisplay();
            UpdateRepeaterCollectButtonVisibility();
        }));
    UpdateCharacterDisplay();
}

// The base finds the repeater, then the listeners move to it. The old handles go first, even when
// nothing is held now, so that a former repeater can no longer drive this slot's timer.
void MapSubscriptionRepeaterSlot::SetRepeater() {
    MapRepeaterCharacterSlot::SetRepeater();
    _repeaterListeners.clear();
    const std::shared_ptr<Repeater> held = repeater();
    if (held == nullptr)
        return;
    // A new cooldown or reward from the backend refreshes the timer.
    _repeaterListeners.push_back(held->onBaseTimeOrRewardDataUpdated.Subscribe([this](IUpgradeable*) {
        if (::RepeaterTimer* timer = _repeaterTimer.Get()) {
            // Cleanup comes before Setup so the timer lets go of its previous run before it takes
            // the new values.
            timer->Cleanup();
            try {
                timer->Setup(_repeaterData());
            } catch (const std::exception& error) {
                Moorfield::Core::Debug::LogException(error);
            }
        }
    }));
    _repeaterListeners.push_back(held->OnLocked.Subscribe([this] { HandleRepeaterHasBeenLocked(); }));
}

// Season numbers start at 1 while the index starts at 0. With unlockSeason 3, index 1 gives season
// 2 and the slot stays hidden; index 2 gives season 3 and the check passes. Without season
// progress the number is 1. Missing data counts as requirements not met. Past that check, either
// isUnlocked or a repeater found for the current content mode makes the slot Activated.
void MapSubscriptionRepeaterSlot::UpdateSubscriptionRepeaterState() {
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    const SeasonProgress* season = Season();
    const int64_t seasonNumber = season ? int64_t(season->currentSeasonIndex()) + 1 : 1;
    if (data == nullptr || seasonNumber < data->unlockSeason()) {
        _subscriptionRepeaterState = SubscriptionRepeaterStates::RequirementsNotMetToDisplay;
        return;
    }
    _subscriptionRepeaterState =
        isUnlocked() || RepeaterUtilities::GetRepeater(*data, ContentNow()) != nullptr
            ? SubscriptionRepeaterStates::Activated
            : SubscriptionRepeaterStates::Deactivated;
}

void MapSubscriptionRepeaterSlot::UpdateCharacterDisplay() {
    if (_hidden) {
        SetActiveOf(node(), false);
        return;
    }
    // The base works out whether the player owns the repeater (and hides a slot it does not own).
    MapCharacterSlot::UpdateCharacterDisplay();
    // Must follow the base call, since isUnlocked is read here and the base has just worked out
    // ownership.
    UpdateSubscriptionRepeaterState();
    // The slot has no shards to unlock it: no arrow on the map.
    if (_repeaterNotificationIcon)
        _repeaterNotificationIcon->SetEnabled(false);
    Engine::Node* timer = _repeaterTimerContainer ? _repeaterTimerContainer->node() : nullptr;
    Engine::Node* bubble = _repeaterCollectBubble.Get();
    switch (_subscriptionRepeaterState) {
        case SubscriptionRepeaterStates::RequirementsNotMetToDisplay:
            // With character data, only the sign and the character are hidden and the slot's node
            // is left as the base set it; without data the whole node goes.
            if (abstractCharacterData() != nullptr) {
                ToggleInfoSign(false);
                SetActiveOf(characterContainer.Get(), false);
            } else {
                SetActiveOf(node(), false);
            }
            SetActiveOf(timer, false);
            SetActiveOf(bubble, false);
            return;
        case SubscriptionRepeaterStates::Deactivated:
            // The base has hidden a slot that is not owned, so this state has to switch the node
            // on again.
            SetActiveOf(node(), true);
            ToggleInfoSign(true);
            SetActiveOf(timer, false);
            SetActiveOf(bubble, false);
            TryToSpawnRepeaterInSlot();
            SetAnimatorBool(ACTIVATED_STATE, DEACTIVATED);
            SetAnimatorBool(READY_TO_COLLECT_STATE, READY_TO_IDLE);
            if (Engine::Image* image = characterImage.Get()) {
                // The character stands in its own colours, not as a locked silhouette.
                image->color = Engine::Color{1, 1, 1, 1};
                image->SetEnabled(true);
            }
            SetActiveOf(characterContainer.Get(), true);
            SetInfoBtnListener([this] { DisplaySubscriptionStoreBanner(); });
            ToggleRepeaterInteractableAreas(false, true, true, false);
            return;
        case SubscriptionRepeaterStates::Activated:
            SetActiveOf(node(), true);
            ToggleInfoSign(false);
            SetActiveOf(timer, true);
            SetActiveOf(bubble, true);
            TryToSpawnRepeaterInSlot();
            SetAnimatorBool(ACTIVATED_STATE, ACTIVATED);
            // The still image is for the Deactivated state only; here it is turned off while the
            // container stays visible.
            if (Engine::Image* image = characterImage.Get())
                image->SetEnabled(false);
            SetActiveOf(characterContainer.Get(), true);
            SetInfoBtnListener([this] { DisplayInfoDialog(); });
            return;
    }
}

void MapSubscriptionRepeaterSlot::ToggleInfoSign(bool state) {
    if (Engine::Image* sign = infoSign.Get()) {
        SetActiveOf(sign->node(), state);
        sign->SetEnabled(state);
    }
}

void MapSubscriptionRepeaterSlot::TryToSpawnRepeaterInSlot() {
    // The shipped slot carries the character's figure in its blueprint; a
    // costume's own small display would be spawned here when the slot has none.
}

// Replaces the tap action on both areas. Each display refresh in the Deactivated or Activated
// state comes through here, so without the clear one tap would run the action several times,
// including the one from the earlier state. Either area may be absent.
void MapSubscriptionRepeaterSlot::SetInfoBtnListener(std::function<void()> action) {
    _tapListeners.clear();
    for (Engine::Button* tap :
         {_repeaterInfoButtonTopAreaTap.Get(), _repeaterInfoButtonBottomAreaTap.Get()}) {
        if (tap == nullptr)
            continue;
        SetActiveOf(tap->node(), true);
        _tapListeners.push_back(tap->onClick.Subscribe(action));
    }
}

// Without data no event is raised, so a tap then does nothing. The number is cast back to
// SubscriptionDialogStructure for the listeners.
void MapSubscriptionRepeaterSlot::Raise(int32_t structure) {
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (data == nullptr)
        return;
    // The listeners may set the slot up again: the event gets its own handle on the data.
    SubscriptionEvents::onMapSubscriptionClicked.Invoke(data,
                                                        static_cast<SubscriptionDialogStructure>(structure));
}

void MapSubscriptionRepeaterSlot::DisplaySubscriptionStoreBanner() {
    Raise(static_cast<int32_t>(SubscriptionDialogStructure::Purchase));
}

void MapSubscriptionRepeaterSlot::DisplayInfoDialog() {
    if (repeater() != nullptr)
        Raise(static_cast<int32_t>(SubscriptionDialogStructure::Info));
}

// Reopens HandleRepeaterInfoButton for taps after kTapDebounceSeconds: a tap at 0 s blocks another
// dialog at 0.3 s, but one at 0.6 s goes through. OnEnable clears the flag as well, so a wait that
// was cut short cannot leave the button blocked.
Engine::Routine MapSubscriptionRepeaterSlot::ClearDebounceLater() {
    co_yield Engine::WaitForSeconds{kTapDebounceSeconds};
    _subscriptionMapButtonDisabledTemp = false;
}

void MapSubscriptionRepeaterSlot::HandleRepeaterInfoButton() {
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    if (data == nullptr)
        return;
    // Read before any Raise, because listeners may set the slot up again and change what is owned.
    const bool owned = RepeaterUtilities::GetRepeater(*data, ContentNow()) != nullptr;
    if (_subscriptionRepeaterState == SubscriptionRepeaterStates::Activated) {
        // A repeater that is ready to collect opens no info dialog from this button.
        if (!RepeaterUtilities::IsRepeaterReadyToCollect(*data, ContentNow()) &&
            !_subscriptionMapButtonDisabledTemp) {
            _subscriptionMapButtonDisabledTemp = true;
            StartRoutine(ClearDebounceLater());
            Raise(static_cast<int32_t>(SubscriptionDialogStructure::Info));
        }
    } else if (_subscriptionRepeaterState == SubscriptionRepeaterStates::Deactivated) {
        if (!_subscriptionMapButtonDisabledTemp) {
            _subscriptionMapButtonDisabledTemp = true;
            StartRoutine(ClearDebounceLater());
            Raise(static_cast<int32_t>(SubscriptionDialogStructure::Purchase));
        }
    }
    if (owned)
        PlayConfiguredSound(&AudioConfigurationData::popupOpen);
}

// The third argument stays true in both visible states, so a slot without a repeater still keeps
// that area; the other three are off.
void MapSubscriptionRepeaterSlot::HideInteractableAreasIfNoRepeater() {
    ToggleRepeaterInteractableAreas(
        false, false, _subscriptionRepeaterState != SubscriptionRepeaterStates::RequirementsNotMetToDisplay,
        false);
}

void MapSubscriptionRepeaterSlot::HandleRepeaterStarted(const RepeaterData& started) {
    // Compares addresses, not contents: the event must carry the same record object that this slot
    // holds, and an equal copy would be ignored.
    if (&started == _repeaterData().get())
        UpdateRepeaterCollectButtonVisibility();
}

void MapSubscriptionRepeaterSlot::HandleRepeaterHasBeenLocked() {
    // The repeater left the progress: forget it first, so the display reads the slot as not owned.
    _repeaterListeners.clear();
    // Calls the base version by name, because the override would attach listeners again. Once
    // repeater() is null, a later addition to the collection makes the slot look it up afresh.
    MapRepeaterCharacterSlot::SetRepeater();
    if (::RepeaterTimer* timer = _repeaterTimer.Get())
        timer->Cleanup();
    UpdateCharacterDisplay();
    UpdateRepeaterCollectButtonVisibility();
}

void MapSubscriptionRepeaterSlot::HandleMapScreenRevealComplete() {
    UpdateCharacterDisplay();
    UpdateRepeaterCollectButtonVisibility();
}

void MapSubscriptionRepeaterSlot::HideMapSlot() {
    // Set before Cleanup, so that a display refresh during the cleanup cannot show the slot again.
    // Nothing in this class resets the flag, so the slot stays hidden for the rest of its life.
    _hidden = true;
    Cleanup();
    SetActiveOf(node(), false);
}

// The handlers in these lists capture this, so the handles must not outlive the slot; OnDestroy
// empties the same three lists.
void MapSubscriptionRepeaterSlot::Cleanup() {
    MapRepeaterCharacterSlot::Cleanup();
    _ownSubscriptions.clear();
    _tapListeners.clear();
    _repeaterListeners.clear();
}

void MapSubscriptionRepeaterSlot::OnEnable() {
    if (_hidden) {
        SetActiveOf(node(), false);
        return;
    }
    _subscriptionMapButtonDisabledTemp = false;
    MapRepeaterCharacterSlot::OnEnable();
}

void MapSubscriptionRepeaterSlot::OnDestroy() {
    MapRepeaterCharacterSlot::OnDestroy();
    _ownSubscriptions.clear();
    _tapListeners.clear();
    _repeaterListeners.clear();
}

// The animator is looked for on the container's first child only. An empty container or a child
// without an animator is passed over silently.
void MapSubscriptionRepeaterSlot::SetAnimatorBool(const char* parameter, bool value) {
    Engine::Node* container = characterContainer.Get();
    if (container == nullptr || container->childCount() == 0)
        return;
    if (Engine::Animator* animator = container->GetChild(0)->GetComponent<Engine::Animator>())
        animator->SetBool(parameter, value);
}

std::string MapSubscriptionRepeaterSlot::GetSubSourceForTelvarEvent() {
    return hooks().initialSubscriptionOrderID ? hooks().initialSubscriptionOrderID() : std::string();
}

std::string MapSubscriptionRepeaterSlot::GetItemTypeForTelvarEvent() {
    return DataAssetName();
}

std::string MapSubscriptionRepeaterSlot::GetItemNameForTelvarCurrencyEvent() {
    const std::shared_ptr<RepeaterData> data = _repeaterData();
    return data != nullptr ? data->displayName() : std::string();
}

void MapSubscriptionRepeaterSlot::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using S = MapSubscriptionRepeaterSlot;
        // The base type is registered first because this registration names it as the parent. The
        // static's initialiser runs once, so further calls do nothing.
        MapRepeaterCharacterSlot::RegisterType();
        F::Register<S, MapRepeaterCharacterSlot>(
            "MapSubscriptionRepeaterSlot", {F::Field("_repeaterCollectBubble", &S::_repeaterCollectBubble),
                                            F::Field("infoSign", &S::infoSign)});
        return true;
    }();
    (void)once;
}
