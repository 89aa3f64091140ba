#pragma once
// The time-limited event's dialogs. The event controller opens each (the
// start dialog by its lookup key "EventStartDialog", the others from the
// event UI settings' blueprints), fills it with Initialize in the screen
// manager's ready callback and answers what it raises:
// - EventComingSoonDialog: the teaser of the next event.
// - EventStartDialog: the event's story name and description, its featured
//   rewards and (when given) the leaderboard's rewards; its confirm button
//   runs the start action and closes.
// - EventInfoDialog: the event's rules and every milestone's reward card,
//   ticked below the milestone the player reached, locked from it on.
// - EventLeaveDialog: asks before leaving the event's world; its confirm
//   button closes it (the controller's own leave runs after).
// - EventLoadingDialog: the switch between the event's world and the town:
//   loads the event's content bundle when entering, switches the content mode
//   and shows two seconds of progress before it closes and runs its
//   completion; a failed load tells the player (the content stays as it was).
//   The back key does nothing here.
// - EventCompleteDialog, PreviousEventCompleteDialog (AbstractEventCompleteDialog):
//   the rewards of an ended event (the scheduled one, or an earlier one
//   still owed) and the liquor it converts to; collect raises onCollect once,
//   with the positions the rewards fly from, and closes.
// Texts come from the shared event texts and the UI texts (EventUiSources).
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class EventMilestoneThreshold;
class EventUISettings;

// The buttons the tutorial points at in an event dialog.
class IEventDialog {
public:
    virtual ~IEventDialog() = default;
    virtual Engine::Node* GetConfirmButton() = 0;
    virtual Engine::Node* GetCancelButton() = 0;
    virtual Engine::Node* GetCloseButton() = 0;
};

// A dialog whose parts the tutorial copies over its dim.
class IDuplicatable {
public:
    virtual ~IDuplicatable() = default;
    virtual bool IsReadyToDuplicate() = 0;
    virtual Engine::Node* CreateVisualDuplicate(Engine::Node* parent) = 0;
};

// A dialog whose button an animation turns on when it ends.
class IEnableButtonAfterAnimation {
public:
    virtual ~IEnableButtonAfterAnimation() = default;
    virtual void EnableButton() = 0;
};

class EventComingSoonDialog : public DialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _titleText, _contentText, _buttonText;
    Engine::ComponentReference<Engine::Button> _button;

    void Initialize();

protected:
    void Awake() override;

private:
    Engine::Subscription _click;
};

class EventStartDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "EventStartDialog";

    Engine::ComponentReference<Engine::RichText> _titleText, _contentText, _leaderboardRewardsText,
        _cancelButtonText, _okButtonText;
    // Where the featured and the leaderboard's reward cards go.
    Engine::NodeReference _cardGroupRenderer, _leaderboardCardGroupRenderer;
    float _heightWithoutLeaderboardRewards = 0;
    float _heightWithLeaderboardRewards = 0;
    Engine::ComponentReference<Engine::RectTransform> _dialogLayoutRect;
    Engine::ComponentReference<Engine::Button> _okButton, _cancelButton;

    // Fills the dialog; `leaderboardRewards` none: the event has no leaderboard rewards.
    void Initialize(std::function<void()> startCallback,
                    std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>> leaderboardRewards);
    // Runs the start action and closes.
    void OnEventButtonClicked();

protected:
    void Awake() override;

private:
    std::function<void()> _startCallback;
    Engine::Subscription _okClick, _cancelClick;
};

class EventInfoDialog : public DialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _titleText, _rulesHeaderText, _rulesContentText,
        _okButtonText;
    Engine::NodeReference _rewardsContainer;
    Engine::ComponentReference<Engine::Image> _backgroundImage;
    Engine::ComponentReference<Engine::Button> _okButton;

    void Initialize();

protected:
    void Awake() override;

private:
    Engine::Subscription _click;
};

class EventLeaveDialog : public DialogBase, public IEventDialog, public IDuplicatable {
public:
    Engine::ComponentReference<Engine::RichText> _titleText, _contentText, _cancelButtonText, _okButtonText;
    Engine::NodeReference _okButton, _cancelButton;

    void Initialize();

    Engine::Node* GetConfirmButton() override { return _okButton.Get(); }
    Engine::Node* GetCancelButton() override { return _cancelButton.Get(); }
    Engine::Node* GetCloseButton() override { return _cancelButton.Get(); }
    bool IsReadyToDuplicate() override;
    Engine::Node* CreateVisualDuplicate(Engine::Node* parent) override;

private:
    Engine::Subscription _okClick, _cancelClick;
};

class EventLoadingDialog : public DialogBase {
public:
    // How long the progress shows, in seconds of frame time.
    static constexpr double kFakeLoadSeconds = 2;

    Engine::ComponentReference<Engine::Image> _posterImage, _backingImage;
    Engine::ComponentReference<Engine::RichText> _titleText, _loadingText, _loadingMessageText,
        _loadingProgressText;
    Engine::ComponentReference<Engine::Image> _loadingProgressImage;

    // Fills the dialog and starts the switch; `onComplete` runs once it is done (not after a failed load).
    void Initialize(const std::string& loadingMessage, std::function<void()> onComplete);
    void HandleBackButtonPressed() override {}

    bool isLoading() const { return static_cast<bool>(_fakeLoad); }
    bool loadFailed() const { return _loadFailed; }

private:
    Engine::Routine FakeLoad(UserDataContent target);
    void ShowProgress(double timer);

    std::function<void()> _onComplete;
    Engine::RoutineHandle _fakeLoad;
    bool _loadFailed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class AbstractEventCompleteDialog : public DialogBase, public IEnableButtonAfterAnimation {
public:
    struct EventResult {
        std::vector<std::shared_ptr<CrateItemDataBase>> unlockedRewards;
        std::vector<EventMilestoneThreshold*> milestoneThresholds;
    };

    // Raised once, at the collect, with the points the rewards fly from.
    Engine::Event<const std::vector<Engine::Vector2>&> onCollect;

    Engine::ComponentReference<Engine::RichText> _titleText, _eventLiquorCountText, _permanentLiquorCountText,
        _collectButtonText;
    Engine::NodeReference _rewardsContainer;
    Engine::ComponentReference<Engine::Button> _collectButton;
    std::vector<Engine::NodeReference> _rewardExplosionTransforms;

    // Fills the texts and the cards; the collect button waits for EnableButton, which the dialog's
    // conversion animation calls when it ends (a dialog without one enables it at once). Throws what
    // the event's data throws (the controller then closes the dialog).
    void Initialize();
    void EnableButton() override;
    void Collect();

    bool hasCollected() const { return _hasCollected; }
    // The reward cards made, in milestone order.
    const std::vector<Engine::Ref<Engine::Node>>& cards() const { return _cards; }

protected:
    virtual void UpdateUI() = 0;
    virtual EventResult CreateEventResult() = 0;
    void OnClosed() override;
    void OnDestroy() override;

    bool _hasCollected = false;
    bool _collectingRewards = false;

private:
    std::vector<Engine::Ref<Engine::Node>> _cards;
    Engine::Subscription _collectClick;
};

class EventCompleteDialog : public AbstractEventCompleteDialog {
public:
    Engine::ComponentReference<Engine::Image> _backgroundImage, _eventLiquorImage;

    void SetBackgroundImage(std::shared_ptr<const Engine::Sprite> sprite);
    void SetEventLiquorImage(std::shared_ptr<const Engine::Sprite> sprite);

protected:
    void UpdateUI() override;
    EventResult CreateEventResult() override;
};

class PreviousEventCompleteDialog : public AbstractEventCompleteDialog {
public:
    Engine::ComponentReference<Engine::RichText> _bonusLiquorText;

protected:
    void UpdateUI() override;
    EventResult CreateEventResult() override;
};

// The state behaviour of a complete dialog's conversion animation: when its state ends it enables the
// collect button of the dialog on the animated node (any IEnableButtonAfterAnimation there) and freezes
// the animation on its last frame. Registered by RegisterEventUiTypes as "EventCurrenyConversionAnimation".
class EventCurrenyConversionAnimation : public Engine::StateMachineBehaviour {
public:
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
};

// Makes a reward card for the item in `container` from the settings' blueprint of the item's class,
// initialised with the lock and tick; null (nothing made) without a blueprint.
Engine::Node* MakeEventRewardCard(const EventUISettings& settings, Engine::Node* container,
                                  const DrawnCrateItem& item, bool locked, bool ticked);

// Registers the dialogs and the event's other parts with the field registry. Idempotent.
void RegisterEventUiTypes();
