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
    Engine::Node* parent = _settings.container ? _settings.container() : nullptr;
    Engine::Node* node = Engine::Node::Create("PlotPointDialog", parent);
    auto* runner = node->AddComponent<PlotPointDialog>();
    if (_settings.sceneSetupInputDelay)
        runner->SetSceneSetupInputDelay(_settings.sceneSetupInputDelay());
    runner->SetGame(this, _settings.targets);
    _runners.emplace_back(runner);
    // The runner goes once its scene has ended; the caller hears of it after.
    runner->Run(std::move(sequence),
                [node = Engine::Ref<Engine::Node>(node), onComplete = std::move(onComplete)] {
                    if (Engine::Node* ended = node.Get())
                        Engine::Node::Destroy(ended);
                    if (onComplete)
                        onComplete();
                });
    return runner;
}

void StoryScenes::Stop() {
    std::vector<Engine::Ref<PlotPointDialog>> runners;
    runners.swap(_runners);
    for (const Engine::Ref<PlotPointDialog>& runner : runners)
        if (PlotPointDialog* playing = runner.Get())
            Engine::Node::Destroy(playing->node());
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

void StoryScenes::ShowCharacterLevelSequence(const AbstractCharacterData& character,
                                             std::function<void()> onComplete) {
    std::shared_ptr<PlotPointSequenceData> sequence;
    if (const auto* reference = character.GetPlotPointSequenceReferenceForLevel(character.level()))
        sequence = Moorfield::Services::AssetManagement::LoadedAsset(*reference);
    Play(std::move(sequence), std::move(onComplete));
}
