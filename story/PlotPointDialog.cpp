/*
 * Plays a story sequence: Run starts SequenceRoutine, which performs the steps one after another
 * and hands each of them this dialog, whose methods put up stages, characters, bubbles and shots.
 * Counts shared by all dialogs hold saving back while a story scene is up, and a RunScope ties
 * each run's share of them to the life of its routine. A tap or the back key ends in
 * HandlePlayerTap, which releases a routine waiting in WaitForInput. What catches taps and whether
 * the share button shows are worked out in ApplyTapArea from several flags, so a change to one of
 * those flags has to be followed by a call to it.
 */
#include "story/PlotPointDialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry/LayoutRectExtensions.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Curve.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "story/records/PlotPointActions.h"
#include "story/sharing/ShareButton.h"
#include "story/sharing/ShareButtonSlot.h"
#include "story/stage/PlotPointTemplate.h"

namespace {

// Shared by the dialogs instead of held in each, because saving may resume only when the last
// story scene in any of them has ended.
struct RunnerStatics {
    PlotPointDialog::SaveBlockHooks saveBlock;
    PlotPointDialog::VoiceHooks voice;
    std::shared_ptr<PlotPointSequenceData> lastSequence;
    // Runs started and not yet finished, with or without a stage.
    int32_t activeCount = 0;
    // Runs that have set up a stage: they hold saving back.
    int32_t blockingCount = 0;
    // Stage set-ups of dialogs that have not yet closed. Unlike the two counts above, it does not
    // fall when a run ends but when its dialog closes or is destroyed.
    int32_t totalSceneSetups = 0;
    // The save block found by the story scene that raised blockingCount from 0.
    bool savedBlockSetting = false;
    // Moves on at each game reset; runs of an older generation count no more.
    uint64_t generation = 0;
    // References, not owners: once the node is destroyed they read as null, which SequenceRoutine
    // takes as nothing of the tutorial standing on screen.
    Engine::Ref<Engine::Node> dimScreen;
    Engine::Ref<Engine::Node> floatingFinger;
};

RunnerStatics& Statics() {
    return Engine::Wired<RunnerStatics>("story");
}

// Without a read hook saving counts as not blocked, so false is what the last scene writes back.
bool ReadSaveBlock() {
    const auto& hooks = Statics().saveBlock;
    return hooks.read ? hooks.read() : false;
}

void WriteSaveBlock(bool blocked) {
    const auto& hooks = Statics().saveBlock;
    if (hooks.write)
        hooks.write(blocked);
}

}  // namespace

// One run's share of the bookkeeping: counted from its start, and blocking
// saving from its first stage set-up, until it finishes or its routine is
// dropped, whichever comes first.
class PlotPointDialog::RunScope {
public:
    // The sorting order is shared with the dialog, not pointed to, so Finish has a valid number to
    // write even if the scope outlives the dialog.
    explicit RunScope(std::shared_ptr<int32_t> sortingOrder)
        : _sortingOrder(std::move(sortingOrder)), _generation(Statics().generation) {
        *_sortingOrder = kRaisedSortingOrder;
        ++Statics().activeCount;
    }
    // A copy would finish as well and take the same run off the counts twice.
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    // Covers a routine that is dropped halfway and so does not reach its own Finish call.
    ~RunScope() { Finish(); }

    // The run is a story scene from here on: saving waits for its end.
    void BlockSaving() {
        RunnerStatics& s = Statics();
        // A run counts once however many stages it sets up, and a run from before a game reset no
        // longer touches the counts.
        if (_blocking || _finished || _generation != s.generation)
            return;
        _blocking = true;
        // Only the first scene reads the old setting. Say saving is free and runs A and B overlap:
        // A goes from 0 to 1, stores false and writes true; B goes from 1 to 2 and reads nothing.
        // Had B read too, it would have stored true, and saving would stay blocked after both had
        // ended.
        if (s.blockingCount == 0) {
            s.savedBlockSetting = ReadSaveBlock();
            WriteSaveBlock(true);
        }
        ++s.blockingCount;
    }

    // May be called more than once; only the first call acts. The sorting order belongs to the
    // dialog, so it is lowered even for a run from before a reset, while the shared counts are
    // left alone in that case. Only the number changes here: ShiftCanvasLayer carries it over to
    // the canvas.
    void Finish() {
        if (_finished)
            return;
        _finished = true;
        *_sortingOrder = kLoweredSortingOrder;
        RunnerStatics& s = Statics();
        if (_generation != s.generation)
            return;
        if (s.activeCount > 0)
            --s.activeCount;
        // The count falls only for a run that raised it. With two scenes, the first to end goes
        // from 2 to 1 and writes nothing; the second goes from 1 to 0 and puts the stored setting
        // back.
        if (_blocking && s.blockingCount > 0 && --s.blockingCount == 0)
            WriteSaveBlock(s.savedBlockSetting);
    }

private:
    std::shared_ptr<int32_t> _sortingOrder;
    uint64_t _generation;
    bool _blocking = false;
    bool _finished = false;
};

void PlotPointDialog::SetSaveBlockHooks(SaveBlockHooks hooks) {
    Statics().saveBlock = std::move(hooks);
}

void PlotPointDialog::SetVoiceHooks(VoiceHooks hooks) {
    Statics().voice = std::move(hooks);
}

int32_t PlotPointDialog::activePlotPointCount() {
    return Statics().activeCount;
}

// Counts runs that have set up a stage, not the single set-ups.
int32_t PlotPointDialog::activeStoryScenes() {
    return Statics().blockingCount;
}

int32_t PlotPointDialog::totalActiveSceneSetups() {
    return Statics().totalSceneSetups;
}

std::shared_ptr<PlotPointSequenceData> PlotPointDialog::lastPlotPointSequence() {
    return Statics().lastSequence;
}

void PlotPointDialog::SetLastPlotPointSequence(std::shared_ptr<PlotPointSequenceData> sequence) {
    Statics().lastSequence = std::move(sequence);
}

// Forgets the runs but keeps the save and voice hooks, which therefore need not be set again.
void PlotPointDialog::ResetStatics() {
    RunnerStatics& s = Statics();
    // The stored setting has to be put back now: the scopes still alive belong to the old
    // generation after this and will not do it.
    if (s.blockingCount > 0)
        WriteSaveBlock(s.savedBlockSetting);
    s.lastSequence = nullptr;
    s.activeCount = 0;
    s.blockingCount = 0;
    s.totalSceneSetups = 0;
    s.dimScreen = nullptr;
    s.floatingFinger = nullptr;
    // Without this step, a run started before the reset would, on finishing, lower the count of a
    // run started after it.
    ++s.generation;
}

Engine::Node* PlotPointDialog::dimScreen() {
    return Statics().dimScreen.Get();
}

void PlotPointDialog::SetDimScreen(Engine::Node* node) {
    Statics().dimScreen = node;
}

Engine::Node* PlotPointDialog::floatingFinger() {
    return Statics().floatingFinger.Get();
}

void PlotPointDialog::SetFloatingFinger(Engine::Node* node) {
    Statics().floatingFinger = node;
}

// Replaces a run that is still going, whose onComplete is then not called. Null data is allowed:
// no step is played, and the run ends and calls onComplete at once.
void PlotPointDialog::Run(std::shared_ptr<PlotPointSequenceData> data, std::function<void()> onComplete,
                          RunOptions options) {
    if (_runningRoutine) {
        // The stopped run's bookkeeping is done now, before the new run counts.
        if (const auto scope = _activeScope.lock())
            scope->Finish();
        StopRoutine(_runningRoutine);
        _runningRoutine = {};
        // The stopped routine does not reach its own ShiftCanvasLayer(false), so the canvas is
        // lowered for it here.
        ShiftCanvasLayer(false);
    }
    _activeScope.reset();
    // Has to come before the next two lines, because it empties both the voice clips and _data.
    ResetDialog();
    BuildVoiceBloops();
    _data = data;
    // The routine's first advance runs inside StartRoutine: an empty sequence
    // has ended, and called onComplete, by the time it returns.
    Engine::RoutineHandle handle =
        StartRoutine(SequenceRoutine(std::move(data), std::move(onComplete), std::move(options)));
    // A finished handle is not stored. If onComplete has already started a follow-up run,
    // _runningRoutine holds that run's handle by now and must not be overwritten.
    if (!handle.IsDone())
        _runningRoutine = handle;
}

Engine::Routine PlotPointDialog::SequenceRoutine(std::shared_ptr<PlotPointSequenceData> data,
                                                 std::function<void()> onComplete, RunOptions options) {
    const auto scope = std::make_shared<RunScope>(_sortingOrder);
    // Only a weak reference is kept here; the routine itself owns the scope, so dropping the
    // routine finishes the run.
    _activeScope = scope;
    ShiftCanvasLayer(true);
    if (data) {
        // Copied: the run plays the steps it started with.
        const std::vector<EconomyAssetLink<PlotPointAction>> steps = data->actions();
        // firstStep lets a run begin partway through. A value at or past the end plays nothing,
        // and the run completes straight away.
        for (size_t i = options.firstStep; i < steps.size(); ++i) {
            // Nothing of the tutorial stands on screen: the run could start here again.
            if (options.onResumePoint && dimScreen() == nullptr && floatingFinger() == nullptr)
                options.onResumePoint(i);
            const std::shared_ptr<PlotPointAction>& step = steps[i];
            if (!step) {
                Engine::Log(Engine::LogType::Error, "Plot point " + data->name + ": step " +
                                                        std::to_string(i) + " is missing, skipped");
                continue;
            }
            // Saving is held back before the step is performed, so it is already blocked when the
            // stage goes up.
            if (step->setsUpStage())
                scope->BlockSaving();
            Engine::Routine routine = step->Perform(*this);
            if (step->setsUpStage()) {
                // Counted before the step's routine is yielded, because SetTemplate compares the
                // shared total with 1 when it is called from there. _sceneSetupCount remembers
                // this dialog's own share for ReleaseSceneSetups to give back.
                ++_sceneSetupCount;
                ++Statics().totalSceneSetups;
            }
            co_yield std::move(routine);
        }
    }
    ResetDialog();
    // Cleared before the callback: a Run called from it would otherwise find this routine still
    // registered and stop it while it is executing.
    _runningRoutine = {};
    _activeScope.reset();
    // Finished by hand rather than left to the destructor, since the scope lives on in this
    // routine while the callback runs, and saving would stay blocked for that long.
    scope->Finish();
    ShiftCanvasLayer(false);
    // The callback may close this dialog: nothing of it is touched afterwards.
    const std::function<void()> done = std::move(onComplete);
    if (done)
        done();
}

// Holds back input for the given time. With zero or a negative number there is no yield, and the
// delay is over within the same advance.
Engine::Routine PlotPointDialog::InputDelayRoutine(double seconds) {
    _inputIsDelayed = true;
    ApplyTapArea();
    if (seconds > 0)
        co_yield Engine::WaitForSeconds{seconds};
    _inputIsDelayed = false;
    ApplyTapArea();
}

// Runs at the start of each run, because ResetDialog empties the list. Without a configuration or
// a playOneShot hook the list stays empty and PlayVoiceBloop does nothing.
void PlotPointDialog::BuildVoiceBloops() {
    _voiceBloops.clear();
    const VoiceHooks& hooks = Statics().voice;
    AudioConfigurationData* audio = hooks.configuration ? hooks.configuration() : nullptr;
    if (audio == nullptr || !hooks.playOneShot)
        return;
    using Clip = Moorfield::Services::AssetManagement::AssetReferenceAudioClip;
    for (Clip* voice :
         {&audio->voice2, &audio->voice3, &audio->voice4, &audio->voice5, &audio->voice6, &audio->voice7}) {
        std::shared_ptr<Engine::AudioClip> clip = voice->IsAssetPathAssigned() ? voice->asset() : nullptr;
        if (clip == nullptr && voice->IsAssetPathAssigned())
            Engine::Log(Engine::LogType::Error, "Plot point: the voice clip " + voice->path() +
                                                    " does not load; its bloop stays silent");
        // A voice without a clip still takes its place as a null entry, so the list keeps six
        // places. With two of them unset, about one bloop in three is silent.
        _voiceBloops.push_back(std::move(clip));
    }
}

void PlotPointDialog::PlayVoiceBloop() {
    if (_voiceBloops.empty())
        return;
    const int32_t index = Engine::Random::Range(0, int32_t(_voiceBloops.size()));
    const std::shared_ptr<Engine::AudioClip>& clip = _voiceBloops[size_t(index)];
    // Held: the hooks may be replaced while the clip plays.
    const auto play = Statics().voice.playOneShot;
    if (clip != nullptr && play)
        play(clip, 1.0f);
}

// Brings the dialog back to its idle state: before a run, after its last step, and when it is
// enabled with no run going.
void PlotPointDialog::ResetDialog() {
    _voiceBloops.clear();
    if (Engine::Node* result = _resultDisplay.Get())
        result->SetActive(false);
    DestroyStage();
    _slotsCharacterAliases.clear();
    _data = nullptr;
    // Tried again at each reset, because the slot may not have been able to give a button earlier.
    SetUpShareButton();
    // Renews the dialog's own request from what setShareAllowed last stored.
    SetShareButtonActive(_shareAllowed, this);
}

void PlotPointDialog::SetUpShareButton() {
    // The switch exists only once the set-up has gone through, so later calls return here and do
    // not subscribe a second time.
    if (_shareButtonSwitch)
        return;
    // The slot may not have woken yet: this dialog's node wakes before its children.
    if (!_shareButton)
        if (ShareButtonSlot* slot = _shareButtonSlot.Get())
            _shareButton.Set(slot->MakeButton());
    ShareButton* button = _shareButton.Get();
    // Nothing has been created yet at this point, so the next ResetDialog can try afresh.
    if (button == nullptr)
        return;
    _shareButtonSwitch = std::make_unique<Moorfield::Core::SwitchStack>(false);
    _shareSwitchSubscription = _shareButtonSwitch->onSwitch.Subscribe(
        [this](Moorfield::Core::SwitchStack&, bool) { ShowShareButtonPerSwitch(); });
    // Out of the picture, and no back key, from the moment the capture starts
    // until the share is over.
    _beforeScreenshot = button->OnBeforeScreenshot.Subscribe([this] {
        _isSharing = true;
        SetShareButtonActive(false, &_shareButton);
    });
    _afterScreenshot = button->OnAfterScreenshot.Subscribe([this] {
        SetShareButtonActive(true, &_shareButton);
        _isSharing = false;
    });
    // The requests that hold now; the switch tells only of changes after.
    ApplyTapArea();
    ShowShareButtonPerSwitch();
}

// The handlers capture this, so they have to be disconnected before the dialog is gone.
void PlotPointDialog::ReleaseShareButton() {
    _shareSwitchSubscription = {};
    _beforeScreenshot = {};
    _afterScreenshot = {};
}

void PlotPointDialog::ShowShareButtonPerSwitch() {
    if (ShareButton* button = _shareButton.Get())
        button->node()->SetActive(_shareButtonSwitch != nullptr && _shareButtonSwitch->Off());
}

ShareButton* PlotPointDialog::shareButton() const {
    return _shareButton.Get();
}

bool PlotPointDialog::shareButtonShown() const {
    const ShareButton* button = _shareButton.Get();
    return button != nullptr && button->node()->activeInHierarchy();
}

// The sense is turned round: the switch is on while somebody wants the button hidden. Three
// requesters are in use: this for the dialog's own permission, &_shareButton for a running capture
// and &_dialogGroup for the tap area. Their separate addresses keep one from withdrawing another's
// request.
void PlotPointDialog::SetShareButtonActive(bool state, const void* requester) {
    // Requests made before the set-up are lost, which is why SetUpShareButton calls ApplyTapArea
    // again at its end.
    if (!_shareButton || !_shareButtonSwitch)
        return;
    if (state)
        _shareButtonSwitch->SwitchOff(requester);
    else
        _shareButtonSwitch->SwitchOn(requester);
}

// While taps are ignored the dialog's group blocks no raycasts, except when a result is showing.
void PlotPointDialog::setIgnoreTaps(bool ignore) {
    _ignoreTaps = ignore;
    ApplyTapArea();
}

void PlotPointDialog::setShareAllowed(bool allowed) {
    _shareAllowed = allowed;
    SetShareButtonActive(allowed, this);
}

void PlotPointDialog::DestroyStage() {
    if (PlotPointTemplate* stage = _templateInstance.Get())
        Engine::Node::Destroy(stage->node());
    // Cleared before ApplyTapArea, which checks whether a stage stands: without one, and with no
    // result showing, the area lets taps through.
    _templateInstance = nullptr;
    ApplyTapArea();
}

void PlotPointDialog::ReleaseSceneSetups() {
    RunnerStatics& s = Statics();
    // A game reset may already have zeroed the total while this dialog still holds its share: 0 -
    // 2 would give -2, so the result is kept at 0.
    s.totalSceneSetups = std::max(0, s.totalSceneSetups - _sceneSetupCount);
    // With the share at zero a second call gives nothing back, so OnDestroy may follow OnClosed.
    _sceneSetupCount = 0;
}

void PlotPointDialog::Awake() {
    // _handlePlayerTap is read at each press, so changing it needs no new subscription.
    if (Engine::Button* tapArea = _tapArea.Get())
        _tapSubscription = tapArea->onClick.Subscribe([this] {
            if (_handlePlayerTap)
                HandlePlayerTap();
        });
    ApplyTapArea();
}

void PlotPointDialog::OnEnable() {
    DialogBase::OnEnable();
    // A run already going keeps its stage and characters when the dialog is enabled again.
    if (!isRunning())
        ResetDialog();
    // The back key starts out refused for kBackKeyRefusalSeconds, the same pause that follows each
    // handled press.
    _allowBackButtonDuringPlotPoints = false;
    AllowBackButtonDuringPlotPoints(kBackKeyRefusalSeconds);
}

void PlotPointDialog::OnClosed() {
    DialogBase::OnClosed();
    // A closed dialog plays no more: its run is stopped (no onComplete).
    if (_runningRoutine) {
        // Finished explicitly, so the save block is lifted now and does not depend on when the
        // stopped routine is dropped.
        if (const auto scope = _activeScope.lock())
            scope->Finish();
        StopRoutine(_runningRoutine);
        _runningRoutine = {};
        _activeScope.reset();
    }
    // Gives the set-ups back so that the first stage of a later dialog brings the shared total to
    // 1 again and gets its input delay.
    ReleaseSceneSetups();
    // Hidden while still listened to, so a closing dialog offers no share.
    SetShareButtonActive(false, this);
    ReleaseShareButton();
}

// Covers a dialog that is destroyed without having been closed; after OnClosed both calls find
// nothing left to release.
void PlotPointDialog::OnDestroy() {
    ReleaseSceneSetups();
    ReleaseShareButton();
}

// True while taps must not reach the game underneath. A result catches them regardless of the
// other flags.
bool PlotPointDialog::tapAreaCatchesTaps() const {
    return _showingResult || (!_ignoreTaps && _handlePlayerTap && _templateInstance.Get() != nullptr);
}

// Narrower than catching: with a stage up but no routine waiting, for example, the area still
// swallows taps, yet is not offered as a button.
bool PlotPointDialog::tapAreaTakesTaps() const {
    return tapAreaCatchesTaps() && _waitingForInput && !_inputIsDelayed;
}

void PlotPointDialog::ApplyTapArea() {
    const bool catches = tapAreaCatchesTaps();
    if (Engine::CanvasGroup* group = _dialogGroup.Get()) {
        group->interactable = catches;
        group->blocksRaycasts = catches;
    }
    // The area stops taps all the while the stage is up; it offers itself as
    // a button only while a tap moves the scene on.
    if (Engine::Button* tapArea = _tapArea.Get()) {
        if (auto* graphic = tapArea->node()->GetComponent<Engine::Graphic>())
            graphic->raycastTarget = catches;
        // This method runs at many flag changes; the comparison keeps an unchanged state from
        // being set again.
        if (tapArea->interactable() != tapAreaTakesTaps())
            tapArea->SetInteractable(tapAreaTakesTaps());
    }
    // The share button sits in the canvas group: while the group lets taps
    // through to the game it could not be pressed, so it does not show.
    SetShareButtonActive(catches, &_dialogGroup);
}

void PlotPointDialog::ShiftCanvasLayer(bool shiftUp) {
    *_sortingOrder = shiftUp ? kRaisedSortingOrder : kLoweredSortingOrder;
    Engine::Canvas* canvas = _dialogCanvas.Get();
    if (canvas == nullptr && node() != nullptr)
        canvas = node()->GetComponent<Engine::Canvas>();
    // Compared with the canvas itself, not with the previous number: RunScope::Finish may already
    // have lowered the shared number, and the canvas still has to follow.
    if (canvas != nullptr && canvas->sortingOrder != *_sortingOrder) {
        canvas->sortingOrder = *_sortingOrder;
        canvas->SortingChanged();
    }
}

// Takes the place of a running routine, whose own onComplete is then not called. The text is set
// before the display is switched on.
void PlotPointDialog::ShowPlotPointResult(const std::string& description, std::function<void()> onComplete) {
    if (Engine::RichText* text = _resultText.Get())
        text->SetText(description);
    if (Engine::Node* result = _resultDisplay.Get())
        result->SetActive(true);
    if (_runningRoutine)
        StopRoutine(_runningRoutine);
    Engine::RoutineHandle handle = StartRoutine(ResultRoutine(std::move(onComplete)));
    _runningRoutine = handle.IsDone() ? Engine::RoutineHandle{} : handle;
}

// The tap area is required along with the display, because the result stays until a tap is taken.
bool PlotPointDialog::canShowResult() const {
    return _resultDisplay.Get() != nullptr && _tapArea.Get() != nullptr;
}

Engine::Routine PlotPointDialog::ResultRoutine(std::function<void()> onComplete) {
    // The result takes the tap whether or not a stage is up.
    _showingResult = true;
    ApplyTapArea();
    co_yield WaitForInput();
    // Ends only the catching of taps for the result; the display itself stays on until
    // ResetDialog.
    _showingResult = false;
    ApplyTapArea();
    // Cleared before the callback, so that a Run called from it does not try to stop this routine.
    _runningRoutine = {};
    const std::function<void()> done = std::move(onComplete);
    if (done)
        done();
}

// Clears the flag that WaitForInput polls, and the waiting routine goes on at its next advance. A
// tap during the delay, or while nothing waits, is dropped and not kept for the next wait.
void PlotPointDialog::HandlePlayerTap() {
    if (!_inputIsDelayed && _waitingForInput) {
        _waitingForInput = false;
        ApplyTapArea();
    }
}

// The back key counts as a tap, without the _handlePlayerTap test that the tap area's handler
// makes. During a share it does nothing at all.
void PlotPointDialog::HandleBackButtonPressed() {
    if (_isSharing)
        return;
    HandlePlayerTap();
    // Refused again for a moment, so one press is not read twice.
    _allowBackButtonDuringPlotPoints = false;
    AllowBackButtonDuringPlotPoints(kBackKeyRefusalSeconds);
}

// The flag is set just before the loop, so the wait lasts at least one yield, and a tap made
// earlier cannot end it.
Engine::Routine PlotPointDialog::WaitForInput() {
    _waitingForInput = true;
    ApplyTapArea();
    while (_waitingForInput)
        co_yield nullptr;
}

std::string PlotPointDialog::GetSlotName(const std::string& characterName) const {
    // Only characters that went through SetUpSlot since the last reset are known here. For others
    // the result is an empty name, which callers can test for.
    const auto it = _slotsCharacterAliases.find(characterName);
    if (it == _slotsCharacterAliases.end()) {
        Engine::Log(Engine::LogType::Error,
                    "Cannot find slot for character " + characterName + ". No backup option known.");
        return {};
    }
    return it->second;
}

Engine::Node* PlotPointDialog::LookupTemplateRoot() {
    PlotPointTemplate* stage = _templateInstance.Get();
    return stage ? stage->node() : nullptr;
}

Engine::Node* PlotPointDialog::LookupShot(const std::string& shot) {
    PlotPointTemplate* stage = _templateInstance.Get();
    if (stage == nullptr) {
        Engine::Log(Engine::LogType::Error, "Plot point: no stage for the shot " + shot);
        return nullptr;
    }
    return stage->LookupShot(shot);
}

// Goes from the character to its slot and on to the node SetUpSlot placed there, not to the slot's
// own root. Null when the slot has been emptied.
Engine::Node* PlotPointDialog::LookupCharacterRoot(const std::string& characterName) {
    const std::string slotName = GetSlotName(characterName);
    PlotPointTemplate* stage = _templateInstance.Get();
    if (slotName.empty() || stage == nullptr)
        return nullptr;
    const PlotPointTemplate::Slot* slot = stage->GetSlot(slotName);
    return slot ? slot->addedNode.Get() : nullptr;
}

// The old stage goes first, whatever follows: a null blueprint just takes it down, and a refused
// one leaves the dialog without a stage.
void PlotPointDialog::SetTemplate(const std::shared_ptr<Engine::Blueprint>& templateBlueprint) {
    DestroyStage();
    if (templateBlueprint) {
        // Without a holder of its own the stage is hung under the dialog's node.
        Engine::Node* holder = _templateHolder.Get() ? _templateHolder.Get() : node();
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*templateBlueprint, holder, &error);
        PlotPointTemplate* stage = made ? made->GetComponent<PlotPointTemplate>() : nullptr;
        if (stage == nullptr) {
            Engine::Log(Engine::LogType::Error,
                        "Plot point: the stage " + templateBlueprint->name +
                            (made ? " has no PlotPointTemplate" : " is refused: " + error));
            // A node without the template component was still created, so it has to be removed or
            // it would stay in the dialog.
            if (made != nullptr)
                Engine::Node::Destroy(made);
        } else {
            // The stage is prepared before _templateInstance points to it, so the lookups in the
            // other methods do not meet a half-prepared one.
            stage->Initialize();
            const std::shared_ptr<PlotPointSequenceData> last = lastPlotPointSequence();
            // Taken from the last sequence on record, not from _data; without one the foreground
            // objects are on.
            stage->EnableFGObjects(!last || last->useForegroundObjects());
            stage->SetContinueButtonActive(false);
            stage->SetDialogueForSlot({}, {}, OffscreenBubbleType::Normal, false);
            _templateInstance = stage;
        }
        // Having a stage is one of the conditions for catching taps, so the area is brought up to
        // date after the change.
        ApplyTapArea();
    }
    // Only the first stage set-up while no other dialog counts one delays input.
    if (Statics().totalSceneSetups == 1)
        StartRoutine(InputDelayRoutine(_sceneSetupInputDelay));
}

// Removes the character and hides the slot's root. A name the stage does not have is passed over
// quietly; only a missing stage is logged.
void PlotPointDialog::ClearSlot(const std::string& slotName) {
    PlotPointTemplate* stage = _templateInstance.Get();
    PlotPointTemplate::Slot* slot = stage ? stage->GetSlot(slotName) : nullptr;
    if (slot == nullptr) {
        if (stage == nullptr)
            Engine::Log(Engine::LogType::Error, "Plot point: no stage for the slot " + slotName);
        return;
    }
    if (Engine::Node* added = slot->addedNode.Get())
        Engine::Node::Destroy(added);
    slot->addedNode = nullptr;
    if (Engine::Node* root = slot->nodeRoot())
        root->SetActive(false);
}

// Puts a character into a slot of the current stage and records which slot it speaks from. That
// record is made even when nothing could be placed.
void PlotPointDialog::SetUpSlot(const std::string& slotName, const std::string& characterName,
                                const std::shared_ptr<Engine::Blueprint>& blueprint, bool flip) {
    PlotPointTemplate* stage = _templateInstance.Get();
    PlotPointTemplate::Slot* slot = stage ? stage->GetSlot(slotName) : nullptr;
    if (slot != nullptr) {
        // Emptying first keeps two characters from standing in one slot. With a null blueprint
        // this is all that happens, and the slot stays hidden.
        ClearSlot(slotName);
        Engine::Node* root = slot->nodeRoot();
        if (blueprint && root != nullptr) {
            std::string error;
            Engine::Node* made = Engine::Documents::Instantiate(*blueprint, root, &error);
            if (made == nullptr) {
                Engine::Log(Engine::LogType::Error,
                            "Plot point: the character " + blueprint->name + " is refused: " + error);
            } else {
                slot->addedNode = made;
                root->SetActive(true);
                if (Engine::Transform* transform = Engine::GetTransform(root)) {
                    const float magnitude = std::fabs(transform->localScale.x);
                    // The sign is positive when the slot's own flip and the requested one agree.
                    // An x scale of -0.8 has magnitude 0.8: both flipped gives 0.8, only one
                    // flipped gives -0.8. Starting from the magnitude keeps repeated set-ups from
                    // toggling the direction.
                    transform->localScale.x = slot->flipped() == flip ? magnitude : -magnitude;
                }
                if (Engine::Transform* placed = Engine::GetTransform(made))
                    placed->localPosition = {};
            }
        }
    } else if (stage == nullptr) {
        Engine::Log(Engine::LogType::Error, "Plot point: no stage for the slot " + slotName);
    }
    // Other characters mapped to the same slot keep their entries.
    if (!characterName.empty())
        _slotsCharacterAliases[characterName] = slotName;
}

void PlotPointDialog::ShowCharacterBubble(const std::string& characterName, bool show,
                                          OffscreenBubbleType offscreenBubbleType,
                                          bool flipSpeechBubbleTail) {
    (void)show;
    const std::string slotName = GetSlotName(characterName);
    // No text: every bubble goes, whoever speaks.
    if (PlotPointTemplate* stage = _templateInstance.Get())
        stage->SetDialogueForSlot(slotName, {}, offscreenBubbleType, flipSpeechBubbleTail);
}

void PlotPointDialog::SetDialogueText(const std::string& characterName, const std::string& text,
                                      OffscreenBubbleType offscreenBubbleType, bool flipSpeechBubbleTail) {
    // Comes before the checks, so the bloop is heard even when the line cannot be shown.
    PlayVoiceBloop();
    const std::string slotName = GetSlotName(characterName);
    PlotPointTemplate* stage = _templateInstance.Get();
    if (slotName.empty() || stage == nullptr || !stage->HasSlot(slotName)) {
        Engine::Log(Engine::LogType::Error, "Failed to set set dialogue for slot!");
        return;
    }
    stage->SetDialogueForSlot(slotName, text, offscreenBubbleType, flipSpeechBubbleTail);
}

void PlotPointDialog::SetContinueButtonActive(bool state) {
    if (PlotPointTemplate* stage = _templateInstance.Get())
        stage->SetContinueButtonActive(state);
}

// Moves and scales the stage's scene root, not a camera, until the shot's rectangle fits the
// root's.
Engine::Routine PlotPointDialog::TransitionShot(const std::string& shot, ShotTransition transition,
                                                float time, const Engine::AnimationCurve* customCurve) {
    const Engine::Ref<PlotPointTemplate> stage = _templateInstance;
    Engine::Node* target = LookupShot(shot);
    const Engine::Ref<Engine::Node> root = stage ? stage.Get()->sceneRoot() : nullptr;
    const Engine::RectTransform* shotRect = target ? Engine::RectTransform::Of(target) : nullptr;
    const Engine::RectTransform* rootRect = root ? Engine::RectTransform::Of(root.Get()) : nullptr;
    if (shotRect == nullptr || rootRect == nullptr) {
        // With no target there is no second message here: LookupShot has already logged a missing
        // stage.
        if (target != nullptr)
            Engine::Log(Engine::LogType::Error, "Plot point: the stage cannot move to the shot " + shot);
        co_return;
    }
    // The curve is copied before the first yield, so customCurve need not stay valid for the whole
    // movement. A custom transition without a usable curve eases like a pan.
    Engine::AnimationCurve curve;
    if (transition == ShotTransition::Cut)
        curve = Engine::AnimationCurve::Constant(0, 1, 1);
    else if (transition == ShotTransition::Pan || customCurve == nullptr || customCurve->empty())
        curve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    else
        curve = *customCurve;
    Engine::Transform* moved = Engine::GetTransform(root.Get());
    const Engine::Vector3 startPosition = moved->localPosition;
    const Engine::Vector3 startScale = moved->localScale;
    const Engine::Matrix4x4 fit =
        Moorfield::Core::LayoutRectExtensions::GetLayoutRectFitMatrix(*shotRect, *rootRect, true);
    // The last column of the matrix is the translation and the diagonal the scale; reading it this
    // way relies on the fit containing no rotation.
    const Engine::Vector3 targetPosition{fit.m[0][3], fit.m[1][3], fit.m[2][3]};
    const Engine::Vector3 targetScale{fit.m[0][0], fit.m[1][1], fit.m[2][2]};
    const float shotWidth = shotRect->rect().width;
    Engine::Node* leftmost = stage.Get()->leftmostShot();
    Engine::Node* rightmost = stage.Get()->rightmostShot();
    const float leftX = leftmost ? Engine::GetTransform(leftmost)->localPosition.x : 0.0f;
    // Stays 0 when either outer shot is missing, and the parallax is then left alone.
    const float distance =
        leftmost && rightmost ? Engine::GetTransform(rightmost)->localPosition.x - leftX : 0.0f;
    // A time that is not a positive number moves at once, as a cut does.
    const bool atOnce = transition == ShotTransition::Cut || !(time > 0) || !std::isfinite(time);
    // With a time of 2 seconds and frames of 0.5, t takes the values 0.25, 0.5, 0.75 and 1, so
    // four passes move the stage. A cut starts at 1 and needs a single pass.
    float t = atOnce ? 1.0f : 0.0f;
    do {
        if (!atOnce)
            t = std::min(1.0f, t + float(Engine::Time::deltaTime()) / time);
        // Looked up afresh on each pass, because the stage may be destroyed between two yields;
        // the movement then ends without a message.
        Engine::Node* rootNode = root.Get();
        if (rootNode == nullptr || !stage)
            co_return;
        const float e = curve.Evaluate(t);
        Engine::Transform* transform = Engine::GetTransform(rootNode);
        transform->localPosition = startPosition + (targetPosition - startPosition) * e;
        transform->localScale = startScale + (targetScale - startScale) * e;
        // Gives the root's place between the outer shots as a fraction: with shots at -1000 and
        // 1000, a root at x = 0 yields 1000 / 2000 = 0.5.
        if (distance > 0)
            stage.Get()->UpdateFGParallax((transform->localPosition.x - leftX) / distance, shotWidth);
        // Yields after the last placement too, so even a cut takes one advance before the routine
        // ends.
        co_yield nullptr;
    } while (t < 1.0f);
}

void PlotPointDialog::RegisterType() {
    // The static's initializer runs a single time, so repeated calls register nothing twice. The
    // types this dialog works with are registered before it.
    static const bool once = [] {
        using Engine::Fields;
        PlotPointTemplate::RegisterType();
        ShareButton::RegisterType();
        ShareButtonSlot::RegisterType();
        Fields::Register<PlotPointDialog, Engine::SerializableComponent>(
            "PlotPointDialog", {Fields::Field("_dialogCanvas", &PlotPointDialog::_dialogCanvas),
                                Fields::Field("_resultDisplay", &PlotPointDialog::_resultDisplay),
                                Fields::Field("_resultText", &PlotPointDialog::_resultText),
                                Fields::Field("_dialogGroup", &PlotPointDialog::_dialogGroup),
                                Fields::Field("_tapArea", &PlotPointDialog::_tapArea),
                                Fields::Field("_templateHolder", &PlotPointDialog::_templateHolder),
                                Fields::Field("_continueButton", &PlotPointDialog::_continueButton),
                                Fields::Field("_shareButton", &PlotPointDialog::_shareButton),
                                Fields::Field("_shareButtonSlot", &PlotPointDialog::_shareButtonSlot)});
        return true;
    }();
    (void)once;
}
