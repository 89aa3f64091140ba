#pragma once
// The rewards of an event's milestones as the event gives them out: one
// EventReward per threshold of the list in force, each with the reward it
// picked (a fallback when the player already owns the primary) and the
// quantity drawn for it, and the featured ones apart for the cards that show
// them in advance.
//
// Threading: main thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "engine/Bundles.h"

class IEventMilestoneList;

class EventReward {
public:
    EventReward(bool isFeatured, double threshold, std::shared_ptr<Engine::Asset> plotpoint,
                std::shared_ptr<CrateItemDataBase> reward, std::shared_ptr<CrateItemDataBase> altReward)
        : isFeatured(isFeatured),
          threshold(threshold),
          plotpoint(std::move(plotpoint)),
          reward(std::move(reward)),
          altReward(std::move(altReward)) {}

    // Picks the reward (EventRewardChoice::Choose) and draws its quantity;
    // without a primary it logs and keeps what it had.
    void GenerateReward();

    bool isFeatured = false;
    double threshold = 0;
    std::shared_ptr<Engine::Asset> plotpoint;
    std::shared_ptr<CrateItemDataBase> reward;
    std::shared_ptr<CrateItemDataBase> altReward;
    std::optional<DrawnCrateItem> generatedReward;
};

class EventRewards {
public:
    explicit EventRewards(std::vector<EventReward> rewards);
    // One entry per threshold of the list, in its use order.
    explicit EventRewards(IEventMilestoneList& list);

    // GenerateReward on every entry in order, then the featured entries' draws.
    void GenerateRewards();

    const std::vector<const EventReward*>& featuredRewards() const { return _featured; }
    const DrawnCrateItems& featuredRewardCrateItemDatas() const { return _featuredDrawn; }
    const EventReward& operator[](size_t index) const { return _eventRewards.at(index); }
    size_t Count() const { return _eventRewards.size(); }
    std::vector<EventReward>::const_iterator begin() const { return _eventRewards.begin(); }
    std::vector<EventReward>::const_iterator end() const { return _eventRewards.end(); }

private:
    void SelectFeatured();

    std::vector<EventReward> _eventRewards;
    std::vector<const EventReward*> _featured;
    DrawnCrateItems _featuredDrawn;
};
