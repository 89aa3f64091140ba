/*
 * Plays story scenes in dialogs and calls the caller back when they end, giving a breakpoint's
 * reward on the way if there is one. The Show methods find a sequence and hand it to Play or, with
 * a reward, to Open and StartReward. Open gets a dialog from the configured opener, now or later,
 * or builds a bare one, then starts the run on it once. Started dialogs are kept in _runners, and
 * a shared generation number, raised by Stop, tells late callbacks that their request is void.
 */
#include "story/scenes/StoryScenes.h"

#include <algorithm>
#include <utility>

#include "data/records/ConfigurationReferences.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "story/PlotPointDialog.h"
#include "story/records/PlotPointData.h"
#include "story/rewards/PlotPointInfo.h"

// One story then its reward: the reward is given at most once and the caller
// called back at most once, whichever way the flow ends.
struct StoryScenes::RewardFlow {
    std::string name;
    std::shared_ptr<PlotPointReward> reward;
    std::function<void()> onComplete;
    // The subscription to the dialog's closing; it is emptied when the flow ends, so a later close
    // has no handler to run.
    Engine::Subscription closed;
    bool ended = false;

    void Give() {
        // Taken out of the flow before Perform runs, so a nested or later Give finds nothing to
        // give.
        const std::shared_ptr<PlotPointReward> given = std::move(reward);
        reward = nullptr;
        if (given)
            given->Perform();
    }
    // The caller hears of the end; nothing of the flow is used after.
    void Complete() {
        if (ended)
            return;
        // Marked before the callback runs: if the callback leads back here, the second call
        // returns at once.
        ended = true;
        closed = {};
        // Held in a local so the call does not depend on the flow staying alive.
        const std::function<void()> done = std::move(onComplete);
        onComplete = nullptr;
        if (done)
            done();
    }
    // Torn down: neither the reward nor the call back.
    void Abandon() {
        ended = true;
        closed = {};
        reward = nullptr;
        onComplete = nullptr;
    }
};

StoryScenes::StoryScenes(Settings settings) : _settings(std::move(settings)) {}

PlotPointDialog* StoryScenes::Play(std::shared_ptr<PlotPointSequenceData> sequence,
                                   std::function<void()> onComplete) {
    return Play(std::move(sequence), std::move(onComplete), {});
}

PlotPointDialog* StoryScenes::Play(std::shared_ptr<PlotPointSequenceData> sequence,
                                   std::function<void()> onComplete, PlotPointDialog::RunOptions options) {
    PlotPointDialog::SetLastPlotPointSequence(sequence);
    // Having no story counts as a story already over: the caller goes on at once. The Show methods
    // rely on this when a business, character or level has no scene.
    if (!sequence) {
        if (onComplete)
            onComplete();
        return nullptr;
    }
    // The lambda moves its captures into Start, so it is good for one call; Open makes sure of
    // that.
    return Open(_settings.openDialog,
                [this, sequence = std::move(sequence), onComplete = std::move(onComplete),
                 options = std::move(options)](PlotPointDialog* runner) mutable {
                    return Start(runner, std::move(sequence), std::move(onComplete), std::move(options));
                });
}

// Returns the started dialog when the opener answers within the call or a bare one is used, and
// null while the opener is still at work.
PlotPointDialog* StoryScenes::Open(const Opener& opener,
                                   std::function<PlotPointDialog*(PlotPointDialog*)> start) {
    // Dialogs that are gone leave empty references behind; dropping them at each opening keeps the
    // list from growing.
    _runners.erase(std::remove_if(_runners.begin(), _runners.end(),
                                  [](const Engine::Ref<PlotPointDialog>& runner) { return !runner; }),
                   _runners.end());
    // The request's own copy: whichever way it ends, it starts once.
    struct Request {
        std::function<PlotPointDialog*(PlotPointDialog*)> start;
        PlotPointDialog* runner = nullptr;
    };
    // Shared, because the opener may answer after this method has returned.
    auto request = std::make_shared<Request>(Request{std::move(start)});
    const auto begin = [this, request](PlotPointDialog* dialog) {
        if (!request->start)
            return;
        // Emptied before it is called, so an opener that calls back twice, or calls back and then
        // returns false, cannot start the scene again.
        const auto go = std::move(request->start);
        request->start = nullptr;
        // An opener that answers with no dialog still gets the story played, on a bare one.
        request->runner = go(dialog != nullptr ? dialog : MakeBare());
    };
    if (!opener) {
        begin(nullptr);
        return request->runner;
    }
    // The number at the time of the request. If it was 3 and Stop raises it to 4 while the dialog
    // loads, the callback closes the dialog and the scene never starts, nor is the caller called
    // back.
    const uint64_t generation = *_generation;
    // Weak, so the callback can tell that the service is gone before it touches begin, which uses
    // this.
    const std::weak_ptr<uint64_t> current = _generation;
    const bool opening = opener([begin, generation, current](PlotPointDialog* dialog) {
        const auto live = current.lock();
        if (!live || *live != generation) {
            // Stopped (or the service gone) while the dialog opened.
            if (dialog != nullptr)
                dialog->CloseWithoutSound();
            return;
        }
        begin(dialog);
    });
    // False means the opener will not deliver a dialog, so the scene starts on a bare one now.
    if (!opening)
        begin(nullptr);
    return request->runner;
}

// A fresh node carrying the dialog component, placed under the settings' container when there is
// one and without a parent otherwise.
PlotPointDialog* StoryScenes::MakeBare() {
    Engine::Node* parent = _settings.container ? _settings.container() : nullptr;
    Engine::Node* node = Engine::Node::Create(PlotPointDialog::DIALOG_NAME, parent);
    return node->AddComponent<PlotPointDialog>();
}

PlotPointDialog* StoryScenes::Start(PlotPointDialog* runner, std::shared_ptr<PlotPointSequenceData> sequence,
                                    std::function<void()> onComplete, PlotPointDialog::RunOptions options) {
    // Asked anew for each scene, so a changed delay applies from the next one started.
    if (_settings.sceneSetupInputDelay)
        runner->SetSceneSetupInputDelay(_settings.sceneSetupInputDelay());
    runner->SetGame(this, _settings.targets);
    // Listed before Run, so a Stop that comes during the run's first steps finds this dialog too.
    _runners.emplace_back(runner);
    const Engine::Ref<PlotPointDialog> held = runner;
    // The dialog closes once its scene has ended; the caller hears of it after.
    runner->Run(
        std::move(sequence),
        [held, onComplete = std::move(onComplete)] {
            // The dialog may already be gone when the run ends; the caller is called back either
            // way.
            if (PlotPointDialog* ended = held.Get())
                ended->CloseWithoutSound();
            if (onComplete)
                onComplete();
        },
        std::move(options));
    // Read through the reference, not the raw pointer: a scene that ends within Run has already
    // closed its dialog.
    return held.Get();
}

void StoryScenes::Stop() {
    // Raised before anything is closed: dialogs still opening are then turned away, and the close
    // handler in StartReward sees a stale number and abandons its reward.
    ++*_generation;
    std::vector<Engine::Ref<PlotPointDialog>> runners;
    // Closing a dialog can run outside code that comes back to this service; working on a separate
    // list keeps the loop valid if _runners changes.
    runners.swap(_runners);
    for (const Engine::Ref<PlotPointDialog>& runner : runners)
        if (PlotPointDialog* playing = runner.Get()) {
            // The run goes now, without its callback, before the dialog closes.
            playing->StopAllRoutines();
            playing->CloseWithoutSound();
        }
}

int32_t StoryScenes::playingCount() const {
    // Counts running scenes of this service; a dialog that is still opening, or is showing a
    // result after its run, may be absent from the count.
    return static_cast<int32_t>(std::count_if(_runners.begin(), _runners.end(), [](const auto& runner) {
        const PlotPointDialog* playing = runner.Get();
        return playing != nullptr && playing->isRunning();
    }));
}

int32_t StoryScenes::activeSceneCount() const {
    // Asked of the dialog class, not worked out from _runners.
    return PlotPointDialog::activePlotPointCount();
}

int32_t StoryScenes::activeStorySceneCount() const {
    return PlotPointDialog::activeStoryScenes();
}

void StoryScenes::ShowBusinessUnlockIntroSequence(const std::shared_ptr<BusinessData>& business,
                                                  std::function<void()> onComplete) {
    const std::shared_ptr<Engine::Asset> scene = business ? business->unlockBusinessPlotPoint() : nullptr;
    // A scene of another type becomes null here, so it is logged and then treated by Play as no
    // story.
    auto sequence = std::dynamic_pointer_cast<PlotPointSequenceData>(scene);
    if (scene && !sequence)
        Engine::Log(Engine::LogType::Error,
                    "[StoryScenes] the unlock scene of " + business->name + " is not a plot-point sequence");
    Play(std::move(sequence), std::move(onComplete));
}

void StoryScenes::ShowAbstractCharacterUnlockIntroSequence(const AbstractCharacterData& character,
                                                           std::function<void()> onComplete) {
    // An unset switch counts as enabled. When switched off, the method returns before loading
    // anything or recording a last sequence.
    if (_settings.unlockStoriesEnabled && !_settings.unlockStoriesEnabled()) {
        if (onComplete)
            onComplete();
        return;
    }
    std::shared_ptr<PlotPointSequenceData> sequence =
        Moorfield::Services::AssetManagement::LoadedAsset(character.unlockCharacterPlotPoint());
    if (sequence)
        Engine::Log(Engine::LogType::Log, "[Story] playing " + sequence->name);
    else if (character.unlockCharacterPlotPoint().IsAssetPathAssigned())
        Engine::Log(Engine::LogType::Error,
                    "[Story] the reveal story of " + character.name + " does not load");
    Play(std::move(sequence), std::move(onComplete));
}

void StoryScenes::ShowCharacterLevelSequence(const AbstractCharacterData& character,
                                             std::function<void()> onComplete) {
    std::shared_ptr<PlotPointSequenceData> sequence;
    // Goes by the character's level at the time of the call; a level without a reference leaves
    // the sequence null.
    if (const auto* reference = character.GetPlotPointSequenceReferenceForLevel(character.level()))
        sequence = Moorfield::Services::AssetManagement::LoadedAsset(*reference);
    Play(std::move(sequence), std::move(onComplete));
}

// Handles incomplete data without stranding the caller: no action completes at once, no story
// gives the reward and completes, and no reward still plays the story.
void StoryScenes::ShowWithPlotPointAndReward(const std::shared_ptr<PlotPointInfo>& info,
                                             std::function<void()> onComplete) {
    auto flow = std::make_shared<RewardFlow>();
    flow->onComplete = std::move(onComplete);
    flow->name = info ? info->name : "(none)";
    const std::shared_ptr<PlotPointUnlockAction> action = info ? info->plotPointUnlockAction : nullptr;
    if (!action) {
        Engine::Log(Engine::LogType::Error, "[Story] the plot-point info " + flow->name +
                                                " has no story action: nothing to show or give");
        flow->Complete();
        return;
    }
    flow->reward = action->reward();
    std::shared_ptr<PlotPointSequenceData> sequence = action->plotPointData();
    // Recorded here because this path goes to Open directly and does not pass through Play.
    PlotPointDialog::SetLastPlotPointSequence(sequence);
    if (!flow->reward)
        Engine::Log(Engine::LogType::Error,
                    "[Story] the plot-point info " + flow->name + " has no reward: its story plays alone");
    if (!sequence) {
        Engine::Log(Engine::LogType::Error, "[Story] the plot-point info " + flow->name +
                                                " has no story: its reward is given without it");
        flow->Give();
        flow->Complete();
        return;
    }
    // Falls back to the ordinary opener; with neither set, Open builds a bare dialog.
    const Opener& opener = _settings.openRewardDialog ? _settings.openRewardDialog : _settings.openDialog;
    Open(opener, [this, sequence = std::move(sequence), flow](PlotPointDialog* runner) mutable {
        return StartReward(runner, std::move(sequence), flow);
    });
}

// Two routes end the flow: the dialog closing early, and finish after the run. Both give, then
// complete, on the same flow, so whichever comes second finds the reward taken and the flow ended.
PlotPointDialog* StoryScenes::StartReward(PlotPointDialog* runner,
                                          std::shared_ptr<PlotPointSequenceData> sequence,
                                          std::shared_ptr<RewardFlow> flow) {
    if (_settings.sceneSetupInputDelay)
        runner->SetSceneSetupInputDelay(_settings.sceneSetupInputDelay());
    runner->SetGame(this, _settings.targets);
    _runners.emplace_back(runner);
    const Engine::Ref<PlotPointDialog> held = runner;
    // Closed before the reward's tap (the screens closing every dialog, say):
    // the reward is the breakpoint's and is still given; the teardown gives
    // nothing and calls nobody.
    const uint64_t generation = *_generation;
    const std::weak_ptr<uint64_t> current = _generation;
    flow->closed = runner->onClosed.Subscribe([flow, generation, current](DialogBase*) {
        const auto live = current.lock();
        // Stop raises the number before it closes dialogs, so a close caused by it lands here,
        // while a close by anyone else goes on to give the reward.
        if (!live || *live != generation) {
            flow->Abandon();
            return;
        }
        flow->Give();
        flow->Complete();
    });
    runner->Run(std::move(sequence), [held, flow] {
        PlotPointDialog* dialog = held.Get();
        // If the dialog was closed during the run, there is no result left to show.
        if (dialog == nullptr || flow->ended)
            return;
        // The tap on the result: given, the dialog closed, then the caller.
        const auto finish = [held, flow] {
            if (flow->ended)
                return;
            // Dropped before the dialog is closed below; otherwise the close handler would
            // complete the flow and call the caller back in the middle of the closing.
            flow->closed = {};
            flow->Give();
            if (PlotPointDialog* shown = held.Get())
                shown->CloseWithoutSound();
            flow->Complete();
        };
        // With nothing to announce, the result display is skipped and the dialog closes straight
        // after the story.
        if (!flow->reward) {
            finish();
            return;
        }
        if (!dialog->canShowResult()) {
            Engine::Log(Engine::LogType::Warning, "[Story] no result display for the reward of " +
                                                      flow->name + ": it is given without its text");
            finish();
            return;
        }
        // The text is taken while the flow still holds the reward; finish empties it later.
        dialog->ShowPlotPointResult(flow->reward->ToString(), finish);
    });
    return held.Get();
}
