#pragma once
// The credits that complete a goal: {"type": "Easy" | "Medium" | "Hard",
// "level": the goal's index in its track}, of the main game's progress or
// of the running event's. A goal credit is valid while that goal is not yet
// complete (an event one also only while the player's event is the running
// one); giving it marks the track that works on that goal as completed by a
// credit, which the goal track then finishes. A goal no track works on is
// completed by none. A type name that is none of the three, or a level that
// is no whole number from 0 to the largest index, makes the credit invalid
// (logged); a "type" that is no text, a missing key or a "level" that is no
// number drops the whole entry.
//
// Threading: main thread.

#include <cstdint>
#include <optional>

#include "player/records/GoalState.h"
#include "rewards/credits/Credit.h"

class GoalCredit : public Credit {
public:
    explicit GoalCredit(UserDataContent content) : _content(content) {}

    void Initialize(const Engine::Json& item) override;
    bool isValid() const override;
    void Give() override;
    int32_t priority() const override { return CreditConstants::GOAL_CREDIT_PRIORITY; }
    std::string GetCreditText() const override;
    // One of the credit dialog's goal line.
    std::string GetDeeplinkCreditText() const override;

    GoalType goalType = GoalType::None;
    std::optional<int32_t> goalIndex;
    UserDataContent content() const { return _content; }

private:
    std::shared_ptr<GoalState> Track(GoalType type) const;
    bool EventAllows() const;

    UserDataContent _content;
};

std::unique_ptr<Credit> MakeGoalCredit();
std::unique_ptr<Credit> MakeEventGoalCredit();
