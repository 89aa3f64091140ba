/*
 * Serves goal data straight from public fields, so a test changes an answer by assigning to a
 * field. An empty slot pointer means no goal there, and hasCurrentGoals is worked out from the
 * three slots. The read counter sits in the easy slot's getter alone, so it equals the number of
 * refreshes as long as a refresh asks for that slot once. Instances may nest, but must be
 * destroyed in reverse order of creation, since each puts back the instance it found.
 */
#pragma once
// The tracked goals for tests: three goal slots, the season's counts and the
// panel events, all the test's; installs itself while it lives and counts how
// often the goals were read (one read of each slot per panel refresh).

#include <memory>
#include <string>

#include "engine/Event.h"
#include "goals/ports/TrackedGoals.h"

namespace Testing {

class FakeTrackedGoal final : public TrackedGoal {
public:
    std::string text = "Collect cash";
    bool claimable = false;
    double required = 100, current = 0;
    std::shared_ptr<const Engine::Sprite> goalIcon, rewardIcon;

    std::string GetRequirementText() const override { return text; }
    std::shared_ptr<const Engine::Sprite> GetGoalIcon(bool) const override { return goalIcon; }
    std::shared_ptr<const Engine::Sprite> GetRewardIcon() const override { return rewardIcon; }
    bool CanClaimGoal() const override { return claimable; }
    // Two results: progress is overwritten with current, and the target is returned. With the
    // defaults a caller gets 0 of 100.
    double GetRequiredAmount(double& progress) const override {
        progress = current;
        return required;
    }
};

class FakeTrackedGoals final : public TrackedGoals {
public:
    // The old instance is saved in the initializer list, before the body replaces it.
    FakeTrackedGoals() : previous_(instance()) { SetInstance(this); }
    ~FakeTrackedGoals() override { SetInstance(previous_); }
    FakeTrackedGoals(const FakeTrackedGoals&) = delete;
    FakeTrackedGoals& operator=(const FakeTrackedGoals&) = delete;

    std::shared_ptr<TrackedGoal> easyGoalTargetData() const override {
        ++reads;
        return easy;
    }
    std::shared_ptr<TrackedGoal> mediumGoalTargetData() const override { return medium; }
    std::shared_ptr<TrackedGoal> hardGoalTargetData() const override { return hard; }
    bool hasCurrentGoals() const override { return easy || medium || hard; }
    void CheckGoalRequirements() override { ++checks; }
    void SetAutomateDisplay(bool automate) override { automateDisplay = automate; }
    // Just raises the event; the slots keep their goals.
    void HideGoal() override { hideGoal.Invoke(); }
    int32_t goalsUntilComplete() const override { return untilComplete; }
    int32_t totalGoalsInSeason() const override { return total; }
    bool seasonHasGoals() const override { return hasGoals; }
    Engine::Subscribable<>& onHideGoal() override { return hideGoal; }
    Engine::Subscribable<>& onGoalReady() override { return goalReady; }
    Engine::Subscribable<>& onGoalCompleted() override { return goalCompleted; }

    std::shared_ptr<TrackedGoal> easy, medium, hard;
    int32_t untilComplete = 3, total = 9;
    bool hasGoals = true, automateDisplay = false;
    int checks = 0;
    // Mutable because the const getter of the easy slot counts in it.
    mutable int reads = 0;
    Engine::Event<> hideGoal, goalReady, goalCompleted;

private:
    TrackedGoals* previous_;
};

}  // namespace Testing
