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

StoryScenes::StoryScenes(Settings settings) : _settings(std::move(settings)) {}

PlotPointDialog* StoryScenes::Play(std::shared_ptr<PlotPointSequenceData> sequence,
                                   std::function<void()> onComplete) {
    PlotPointDialog::SetLastPlotPointSequence(sequence);
    if (!sequence) {
        if (onComplete)
            onComplete();
        return nullptr;
    }
    _runners.erase(std::remove_if(_runners.begin(), _runners.end(),
                                  [](const Engine::Ref<PlotPointDialog>& runner) { return !runner; }),
                   _runners.end());
    if (!_settings.openDialog)
        return PlayBare(std::move(sequence), std::move(onComplete));
    // The request's own copy: whichever way it ends, it plays once.
    struct Request {
        std::shared_ptr<PlotPointSequenceData> sequence;
        std::function<void()> onComplete;
        PlotPointDialog* runner = nullptr;
    };
    auto request = std::make_shared<Request>(Request{std::move(sequence), std::move(onComplete)});
    const uint64_t generation = *_generation;
    const std::weak_ptr<uint64_t> current = _generation;
    const bool opening = _settings.openDialog([this, request, generation, current](PlotPointDialog* dialog) {
        const auto live = current.lock();
        if (!live || *live != generation) {
            // Stopped (or the service gone) while the dialog opened.
            if (dialog != nullptr)
                dialog->CloseWithoutSound();
            return;
        }
        if (!request->sequence)
            return;
        if (dialog == nullptr) {
            request->runner = PlayBare(std::move(request->sequence), std::move(request->onComplete));
            return;
        }
        request->runner = Start(dialog, std::move(request->sequence), std::move(request->onComplete));
    });
    if (!opening && request->sequence)
        return PlayBare(std::move(request->sequence), std::move(request->onComplete));
    return request->runner;
}

PlotPointDialog* StoryScenes::PlayBare(std::shared_ptr<PlotPointSequenceData> sequence,
                                       std::function<void()> onComplete) {
    Engine::Node* parent = _settings.container ? _settings.container() : nullptr;
    Engine::Node* node = Engine::Node::Create(PlotPointDialog::DIALOG_NAME, parent);
    return Start(node->AddComponent<PlotPointDialog>(), std::move(sequence), std::move(onComplete));
}

PlotPointDialog* StoryScenes::Start(PlotPointDialog* runner, std::shared_ptr<PlotPointSequenceData> sequence,
                                    std::function<void()> onComplete) {
    if (_settings.sceneSetupInputDelay)
        runner->SetSceneSetupInputDelay(_settings.sceneSetupInputDelay());
    runner->SetGame(this, _settings.targets);
    _runners.emplace_back(runner);
    const Engine::Ref<PlotPointDialog> held = runner;
    // The dialog closes once its scene has ended; the caller hears of it after.
    runner->Run(std::move(sequence), [held, onComplete = std::move(onComplete)] {
        if (PlotPointDialog* ended = held.Get())
            ended->CloseWithoutSound();
        if (onComplete)
            onComplete();
    });
    return held.Get();
}

void StoryScenes::Stop() {
    ++*_generation;
    std::vector<Engine::Ref<PlotPointDialog>> runners;
    runners.swap(_runners);
    for (const Engine::Ref<PlotPointDialog>& runner : runners)
        if (PlotPointDialog* playing = runner.Get()) {
            // The run goes now, without its callback, before the dialog closes.
            playing->StopAllRoutines();
            playing->CloseWithoutSound();
        }
}

int32_t StoryScenes::playingCount() const {
    return static_cast<int32_t>(std::count_if(_runners.begin(), _runners.end(), [](const auto& runner) {
        const PlotPointDialog* playing = runner.Get();
        return playing != nullptr && playing->isRunning();
    }));
}

int32_t StoryScenes::activeSceneCount() const {
    return PlotPointDialog::activePlotPointCount();
}

void StoryScenes::ShowBusinessUnlockIntroSequence(const std::shared_ptr<BusinessData>& business,
                                                  std::function<void()> onComplete) {
    const std::shared_ptr<Engine::Asset> scene = business ? business->unlockBusinessPlotPoint() : nullptr;
    auto sequence = std::dynamic_pointer_cast<PlotPointSequenceData>(scene);
    if (scene && !sequence)
        Engine::Log(Engine::LogType::Error,
                    "[StoryScenes] the unlock scene of " + business->name + " is not a plot-point sequence");
    Play(std::move(sequence), std::move(onComplete));
}

void StoryScenes::ShowAbstractCharacterUnlockIntroSequence(const AbstractCharacterData& character,
                                                           std::function<void()> onComplete) {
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
    if (const auto* reference = character.GetPlotPointSequenceReferenceForLevel(character.level()))
        sequence = Moorfield::Services::AssetManagement::LoadedAsset(*reference);
    Play(std::move(sequence), std::move(onComplete));
}
