#pragma once
// Doubles of the services the map's panels ask about before their subsystems
// exist: goal progress, story scenes and the coin burst. Each installs itself
// while it lives.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "goals/ports/GoalProgress.h"
#include "rewards/ports/LootExplosion.h"
#include "story/ports/PlotPointScenes.h"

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

private:
    PlotPointScenes* previous_;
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
