#pragma once
// MapRepeaterCharacterSlot: a repeater's slot in the map's repeater panel. It
// shows the repeater (a black silhouette while it is locked, with an arrow on
// the map once enough shards are held), its ring timer counting the cooldown
// down, the collect button once the reward is ready (held back while a
// reveal, a story scene or a sparkle presentation runs) and the info buttons
// that open the repeater's card. A tap on the collect button asks the economy
// to collect, and no second request leaves before the first is answered.
//
// The controls are hidden by switching off the canvas group each carries
// (taken at setup, added when missing), so their nodes stay active.
//
// What it needs of the shards, the card dialog and the unlock pop-up comes
// through `rules()`, installed by the boot.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ports/ILootSequenceOwner.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "map/MapCharacterSlot.h"
#include "map/RepeaterUnlockStates.h"
#include "map/ports/IMapCharacterNotifier.h"
#include "map/ports/IRepeaterSlot.h"

class Repeater;
class RepeaterData;
class RepeaterTimer;
class ShardData;
namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

class MapRepeaterCharacterSlot : public MapCharacterSlot,
                                 public Features::Map::IRepeaterSlot,
                                 public IMapCharacterNotifier,
                                 public ILootSequenceOwner {
public:
    using RepeaterState = RepeaterSlotStates::RepeaterState;

    struct Rules {
        // The shard data whose shards unlock the repeater; none: the game
        // data's "Generic" shards for a generic repeater, else the shards of
        // the repeater's own card type.
        std::function<std::shared_ptr<ShardData>(const RepeaterData&)> shardData;
        // Shards the player holds of that shard data; none: none held.
        std::function<int64_t(const ShardData&)> shardsHeld;
        // Shards needed to unlock the repeater; none: it cannot be unlocked by shards.
        std::function<int64_t(const ShardData&, const RepeaterData&)> shardsNeeded;
        // Fills the opened "UpgradeCardDialog" with the player's repeater.
        std::function<void(Engine::Component& dialog, const std::shared_ptr<Repeater>&)> setupUpgradeCard;
        // The unlock pop-up of a repeater the player holds enough shards for.
        std::function<void(const std::shared_ptr<ShardData>&, const std::shared_ptr<RepeaterData>&)>
            showUnlockPopUp;
    };
    static Rules& rules();

    static constexpr const char* READY_TO_COLLECT_STATE = "State";
    static constexpr bool READY_TO_IDLE = false;
    static constexpr bool READY_TO_COLLECT = true;

    // --- set in the editor ---
    Engine::ComponentReference<Engine::RectTransform> _repeaterTimerContainer;
    Engine::ComponentReference<::RepeaterTimer> _repeaterTimer;
    Engine::ComponentReference<Engine::RectTransform> _repeaterRewardContainer;
    Engine::ComponentReference<Engine::Button> _repeaterInfoButtonTopAreaTap,
        _repeaterInfoButtonBottomAreaTap;
    Engine::NodeReference _repeaterInfoButtonTop, _repeaterInfoButtonBottom;
    Engine::ComponentReference<Engine::Button> _repeaterCollectButton;
    Engine::ComponentReference<Engine::Image> _repeaterCollectButtonIcon;
    Engine::ComponentReference<Engine::Image> _repeaterNotificationIcon;

    MapRepeaterCharacterSlot();
    ~MapRepeaterCharacterSlot() override;

    // --- MapCharacterSlot ---
    void Setup(std::shared_ptr<AbstractCharacterData> characterData,
               bool isAutomatedBusinessTraveler) override;
    void Cleanup() override;
    // The base display (which hides a character the player does not own),
    // then the repeater's, which shows the slot whenever it has data.
    void UpdateCharacterDisplay() override;

    // --- IRepeaterSlot ---
    Engine::Node* Node() override { return node(); }
    Engine::RectTransform* RepeaterTimerContainer() override;
    ::RepeaterTimer* RepeaterTimer() override;
    Engine::Button* CollectButton() override;
    void ForceShowRepeaterTimer() override { ShowRepeaterCollectButton(false); }

    // --- IMapCharacterNotifier ---
    Engine::Subscribable<>& RefreshNotification() override { return refreshNotification_; }
    bool ShouldShowNotification() override;

    // --- ILootSequenceOwner ---
    std::string GetSourceForTelvarEvent() override { return "Repeater"; }
    std::string GetSubSourceForTelvarEvent() override { return DataAssetName(); }
    std::string GetItemTypeForTelvarEvent() override { return "repeater"; }
    std::string GetItemNameForTelvarCurrencyEvent() override { return DataAssetName(); }
    std::string GetItemNameForTelvarCardEvent() override { return DataAssetName(); }
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) override;
    Engine::Node* GetLootRewardParent() override;
    void InterruptBreakpointSequence() override;

    // One step of the unlock states and their presentation; runs at setup,
    // when enabled, when a character is added and late in every frame.
    virtual void UpdateRepeaterDisplay();
    virtual void HandleRepeaterInfoButton();
    void HandleRepeaterCollectButton();
    virtual void HandleMapScreenRevealComplete() { UpdateRepeaterCollectButtonVisibility(); }
    void HandleMapScreenRevealStarted() { ToggleRepeaterInteractableAreas(false, false, false, false); }
    virtual void HideInteractableAreasIfNoRepeater() {
        ToggleRepeaterInteractableAreas(false, false, false, false);
    }
    virtual void SetRepeater();
    void UpdateRepeaterCollectButtonVisibility();
    void ToggleRepeaterInteractableAreas(bool collect, bool infoTop, bool infoBottom, bool timer);

    // The data when the slot's character is a repeater, else that of its repeater, else none.
    std::shared_ptr<RepeaterData> _repeaterData() const;
    RepeaterState repeaterState() const { return _repeaterState; }
    bool waitingOnRepeaterCollectResponse() const { return _waitingOnRepeaterCollectResponse; }
    const std::shared_ptr<Repeater>& repeater() const { return _repeater; }
    const std::shared_ptr<ShardData>& shardData() const { return _shardData; }

    static void RegisterType();

protected:
    // The asset name of the slot's repeater data, without folder or extension.
    std::string DataAssetName() const;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static bool CanShowRepeaterCollectButton();
    void ShowRepeaterCollectButton(bool show);
    void UpdateRepeaterState();
    void PresentWithoutShards();
    void PresentState();
    void UpdateRepeaterAnimation(bool readyToCollect);
    void FillShardData();
    void TakeCanvases();
    void StopShowRoutine();
    Engine::Routine ShowRepeaterCollectWhenPossible();
    void SetNotificationEntry(bool wanted);
    // The slot's data as repeater data, else null; cast once for the data held.
    RepeaterData* OwnRepeaterData() const;
    // What _repeaterData() gives, without a copy of the handle: for the per-frame steps.
    RepeaterData* RepeaterDataNow() const;

    Engine::CanvasGroup* _repeaterCollectButtonCanvas = nullptr;
    Engine::CanvasGroup* _repeaterInfoTopButtonCanvas = nullptr;
    Engine::CanvasGroup* _repeaterInfoBottomButtonCanvas = nullptr;
    Engine::CanvasGroup* _repeaterTimerCanvas = nullptr;
    Engine::Ref<Engine::Animator> _repeaterAnimator;
    Engine::RoutineHandle _showRepeaterCollectRoutine;
    bool _waitingOnRepeaterCollectResponse = false;
    std::shared_ptr<Repeater> _repeater;
    RepeaterState _repeaterState = RepeaterState::Locked;
    std::shared_ptr<ShardData> _shardData;
    mutable std::shared_ptr<AbstractCharacterData> castFrom_;
    mutable RepeaterData* castTo_ = nullptr;

    Engine::Event<> refreshNotification_;
    bool registeredAsNotifier_ = false;
    std::vector<Engine::Subscription> _subscriptions;
    std::vector<Engine::Subscription> _buttonListeners;
    Engine::Subscription _repeaterUpgraded;
};
