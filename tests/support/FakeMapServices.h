#pragma once
// Doubles of the services the map's panels ask about before their subsystems
// exist: goal progress, story scenes, the tutorial dim and the coin burst. Each installs itself
// while it lives.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "goals/ports/GoalProgress.h"
#include "rewards/ports/LootExplosion.h"
#include "story/ports/PlotPointScenes.h"
#include "story/ports/TutorialDim.h"

namespace Testing {

class FakeGoalProgress final : public GoalProgress {
public:
    FakeGoalProgress() : previous_(instance()) { SetInstance(this); }
    ~FakeGoalProgress() override { SetInstance(previous_); }
    FakeGoalProgress(const FakeGoalProgress&) = delete;
    FakeGoalProgress& operator=(const FakeGoalProgress&) = delete;

    int32_t completedGoals() const override { return completed; }
    bool goalPlotPointPending() const override { return plotPointPending; }
    Engine::Subscribable<>& onGoalCompleted() override { return goalCompleted; }

    int32_t completed = 0;
    bool plotPointPending = false;
    Engine::Event<> goalCompleted;

private:
    GoalProgress* previous_;
};

class FakePlotPointScenes final : public PlotPointScenes {
public:
    FakePlotPointScenes() : previous_(instance()) { SetInstance(this); }
    ~FakePlotPointScenes() override { SetInstance(previous_); }
    FakePlotPointScenes(const FakePlotPointScenes&) = delete;
    FakePlotPointScenes& operator=(const FakePlotPointScenes&) = delete;

    int32_t activeSceneCount() const override { return active; }
    int32_t active = 0;

    // Unlock scenes are held until the test finishes them.
    void ShowBusinessUnlockIntroSequence(const std::shared_ptr<BusinessData>& business,
                                         std::function<void()> onComplete) override {
        unlockScenes.push_back(business);
        unlockSceneDone = std::move(onComplete);
    }
    std::vector<std::shared_ptr<BusinessData>> unlockScenes;
    std::function<void()> unlockSceneDone;

    // A character's level scene plays at once unless holdCharacterScenes; a held one waits for the test.
    void ShowCharacterLevelSequence(const AbstractCharacterData& character,
                                    std::function<void()> onComplete) override {
        characterScenes.push_back(&character);
        if (holdCharacterScenes)
            characterSceneDone = std::move(onComplete);
        else if (onComplete)
            onComplete();
    }
    bool holdCharacterScenes = false;
    std::vector<const AbstractCharacterData*> characterScenes;
    std::function<void()> characterSceneDone;

private:
    PlotPointScenes* previous_;
};

// Records the nodes each dim lifts and whether the dim is up; the lift is
// ready at once unless holdReady.
class FakeTutorialDim final : public TutorialDim {
public:
    FakeTutorialDim() : previous_(instance()) { SetInstance(this); }
    ~FakeTutorialDim() override { SetInstance(previous_); }
    FakeTutorialDim(const FakeTutorialDim&) = delete;
    FakeTutorialDim& operator=(const FakeTutorialDim&) = delete;

    void CreateDuplicates(const std::vector<Engine::Node*>& nodes, std::function<void()> onReady) override {
        dimmed = true;
        ++dims;
        lastLifted = nodes;
        if (holdReady)
            ready = std::move(onReady);
        else if (onReady)
            onReady();
    }
    void RemoveDim() override {
        dimmed = false;
        ++removals;
    }

    bool holdReady = false;
    bool dimmed = false;
    int dims = 0, removals = 0;
    std::vector<Engine::Node*> lastLifted;
    std::function<void()> ready;

private:
    TutorialDim* previous_;
};

// Keeps every burst in flight until the test lands it.
class FakeLootExplosion final : public LootExplosion {
public:
    struct Burst {
        LootType type;
        double amount;
        std::string sortingLayer;
        int32_t groupId;
        std::function<void()> onAllCollected;
    };

    FakeLootExplosion() : previous_(instance()) { SetInstance(this); }
    ~FakeLootExplosion() override { SetInstance(previous_); }
    FakeLootExplosion(const FakeLootExplosion&) = delete;
    FakeLootExplosion& operator=(const FakeLootExplosion&) = delete;

    void Explode(LootType type, double amount, const Engine::Vector3&, const std::string& sortingLayer,
                 int32_t offsetGroupId, std::function<void()> onAllCollected) override {
        bursts.push_back({type, amount, sortingLayer, offsetGroupId, std::move(onAllCollected)});
    }
    // Lands every burst in flight.
    void LandAll() {
        std::vector<Burst> landing;
        landing.swap(bursts);
        for (Burst& burst : landing)
            if (burst.onAllCollected)
                burst.onAllCollected();
    }

    std::vector<Burst> bursts;

private:
    LootExplosion* previous_;
};

}  // namespace Testing
