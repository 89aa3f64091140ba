#include "story/PlotPointDialog.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "story/records/PlotPointActions.h"

namespace {

struct RunnerStatics {
    PlotPointDialog::SaveBlockHooks saveBlock;
    std::shared_ptr<PlotPointSequenceData> lastSequence;
    int32_t activeCount = 0;
    int32_t totalSceneSetups = 0;
    // The save block found by the run that raised the count from 0.
    bool savedBlockSetting = false;
    // Moves on at each game reset; runs of an older generation count no more.
    uint64_t generation = 0;
    Engine::Ref<Engine::Node> dimScreen;
    Engine::Ref<Engine::Node> floatingFinger;
};

RunnerStatics& Statics() {
    static RunnerStatics statics;
    return statics;
}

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

// One run's share of the bookkeeping: counted and blocking from its start
// until it finishes or its routine is dropped, whichever comes first.
class PlotPointDialog::RunScope {
public:
    explicit RunScope(std::shared_ptr<int32_t> sortingOrder)
        : _sortingOrder(std::move(sortingOrder)), _generation(Statics().generation) {
        *_sortingOrder = kRaisedSortingOrder;
        RunnerStatics& s = Statics();
        if (s.activeCount == 0) {
            s.savedBlockSetting = ReadSaveBlock();
            WriteSaveBlock(true);
        }
        ++s.activeCount;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    ~RunScope() { Finish(); }

    void Finish() {
        if (_finished)
            return;
        _finished = true;
        *_sortingOrder = kLoweredSortingOrder;
        RunnerStatics& s = Statics();
        if (_generation != s.generation || s.activeCount <= 0)
            return;
        if (--s.activeCount == 0)
            WriteSaveBlock(s.savedBlockSetting);
    }

private:
    std::shared_ptr<int32_t> _sortingOrder;
    uint64_t _generation;
    bool _finished = false;
};

void PlotPointDialog::SetSaveBlockHooks(SaveBlockHooks hooks) {
    Statics().saveBlock = std::move(hooks);
}

int32_t PlotPointDialog::activePlotPointCount() {
    return Statics().activeCount;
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

void PlotPointDialog::ResetStatics() {
    RunnerStatics& s = Statics();
    if (s.activeCount > 0)
        WriteSaveBlock(s.savedBlockSetting);
    s.lastSequence = nullptr;
    s.activeCount = 0;
    s.totalSceneSetups = 0;
    s.dimScreen = nullptr;
    s.floatingFinger = nullptr;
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

void PlotPointDialog::Run(std::shared_ptr<PlotPointSequenceData> data, std::function<void()> onComplete) {
    if (_runningRoutine) {
        // The stopped run's bookkeeping is done now, before the new run counts.
        if (const auto scope = _activeScope.lock())
            scope->Finish();
        StopRoutine(_runningRoutine);
        _runningRoutine = {};
    }
    _activeScope.reset();
    ResetDialog();
    _data = data;
    // The routine's first advance runs inside StartRoutine: an empty sequence
    // has ended, and called onComplete, by the time it returns.
    Engine::RoutineHandle handle = StartRoutine(SequenceRoutine(std::move(data), std::move(onComplete)));
    if (!handle.IsDone())
        _runningRoutine = handle;
}

Engine::Routine PlotPointDialog::SequenceRoutine(std::shared_ptr<PlotPointSequenceData> data,
                                                 std::function<void()> onComplete) {
    const auto scope = std::make_shared<RunScope>(_sortingOrder);
    _activeScope = scope;
    if (data) {
        // Copied: the run plays the steps it started with.
        const std::vector<EconomyAssetLink<PlotPointAction>> steps = data->actions();
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::shared_ptr<PlotPointAction>& step = steps[i];
            if (!step) {
                Engine::Log(Engine::LogType::Error, "Plot point " + data->name + ": step " +
                                                        std::to_string(i) + " is missing, skipped");
                continue;
            }
            Engine::Routine routine = step->Perform(*this);
            if (step->setsUpStage()) {
                ++_sceneSetupCount;
                ++Statics().totalSceneSetups;
            }
            co_yield std::move(routine);
        }
    }
    ResetDialog();
    _runningRoutine = {};
    _activeScope.reset();
    scope->Finish();
    // The callback may close this dialog: nothing of it is touched afterwards.
    const std::function<void()> done = std::move(onComplete);
    if (done)
        done();
}

Engine::Routine PlotPointDialog::InputDelayRoutine(double seconds) {
    _inputIsDelayed = true;
    if (seconds > 0)
        co_yield Engine::WaitForSeconds{seconds};
    _inputIsDelayed = false;
}

void PlotPointDialog::ResetDialog() {
    _slotsCharacterAliases.clear();
    _data = nullptr;
}

void PlotPointDialog::OnDestroy() {
    RunnerStatics& s = Statics();
    s.totalSceneSetups = std::max(0, s.totalSceneSetups - _sceneSetupCount);
    _sceneSetupCount = 0;
}

void PlotPointDialog::HandlePlayerTap() {
    if (!_inputIsDelayed)
        _waitingForInput = false;
}

void PlotPointDialog::HandleBackButtonPressed() {
    if (_isSharing)
        return;
    HandlePlayerTap();
}

Engine::Routine PlotPointDialog::WaitForInput() {
    _waitingForInput = true;
    while (_waitingForInput)
        co_yield nullptr;
}

std::string PlotPointDialog::GetSlotName(const std::string& characterName) const {
    const auto it = _slotsCharacterAliases.find(characterName);
    if (it == _slotsCharacterAliases.end()) {
        Engine::Log(Engine::LogType::Error,
                    "Cannot find slot for character " + characterName + ". No backup option known.");
        return {};
    }
    return it->second;
}

Engine::Node* PlotPointDialog::LookupShot(const std::string& shot) {
    (void)shot;
    return nullptr;
}

Engine::Node* PlotPointDialog::LookupCharacterRoot(const std::string& characterName) {
    (void)characterName;
    return nullptr;
}

void PlotPointDialog::SetTemplate(const std::shared_ptr<Engine::Blueprint>& templateBlueprint) {
    (void)templateBlueprint;
    // Only the first stage set-up while no other dialog counts one delays input.
    if (Statics().totalSceneSetups == 1)
        StartRoutine(InputDelayRoutine(_sceneSetupInputDelay));
}

void PlotPointDialog::ClearSlot(const std::string& slotName) {
    (void)slotName;
}

void PlotPointDialog::SetUpSlot(const std::string& slotName, const std::string& characterName,
                                const std::shared_ptr<Engine::Blueprint>& blueprint, bool flip) {
    (void)blueprint;
    (void)flip;
    // Other characters mapped to the same slot keep their entries.
    if (!characterName.empty())
        _slotsCharacterAliases[characterName] = slotName;
}

void PlotPointDialog::ShowCharacterBubble(const std::string& characterName, bool show,
                                          OffscreenBubbleType offscreenBubbleType,
                                          bool flipSpeechBubbleTail) {
    (void)characterName;
    (void)show;
    (void)offscreenBubbleType;
    (void)flipSpeechBubbleTail;
}

void PlotPointDialog::SetDialogueText(const std::string& characterName, const std::string& text,
                                      OffscreenBubbleType offscreenBubbleType, bool flipSpeechBubbleTail) {
    (void)text;
    (void)offscreenBubbleType;
    (void)flipSpeechBubbleTail;
    if (GetSlotName(characterName).empty())
        Engine::Log(Engine::LogType::Error, "Failed to set set dialogue for slot!");
}

Engine::Routine PlotPointDialog::TransitionShot(const std::string& shot, ShotTransition transition,
                                                float time, const Engine::AnimationCurve* customCurve) {
    (void)shot;
    (void)transition;
    (void)time;
    (void)customCurve;
    co_return;
}
