/*
 * Turns a milestone list into reward entries, then draws what each entry gives. Construction fills
 * the entries and marks the featured ones; the draws exist only after GenerateRewards has run, and
 * running it again draws afresh.
 */
#include "events/records/EventRewards.h"

#include "events/records/EventMilestoneLists.h"
#include "events/records/EventRewardChoice.h"

void EventReward::GenerateReward() {
    std::shared_ptr<CrateItemDataBase> chosen =
        EventRewardChoice::Choose(reward, altReward, "The primary feature reward is null");
    if (reward == nullptr)
        return;
    generatedReward = DrawCrateItem(std::move(chosen));
}

EventRewards::EventRewards(std::vector<EventReward> rewards) : _eventRewards(std::move(rewards)) {
    SelectFeatured();
}

EventRewards::EventRewards(IEventMilestoneList& list) {
    for (EventMilestoneThreshold* threshold : list.thresholds()) {
        std::shared_ptr<Engine::Asset> scene = threshold->plotPointScene();
        _eventRewards.emplace_back(threshold->isFeatured(), threshold->requiredAmount(), std::move(scene),
                                   threshold->reward(), threshold->altReward());
    }
    SelectFeatured();
}

// The pointers lead into _eventRewards, so this runs once that vector is full: growing it later
// could move the entries and leave them dangling.
void EventRewards::SelectFeatured() {
    _featured.clear();
    for (const EventReward& reward : _eventRewards)
        if (reward.isFeatured)
            _featured.push_back(&reward);
}

void EventRewards::GenerateRewards() {
    for (EventReward& reward : _eventRewards)
        reward.GenerateReward();
    _featuredDrawn.clear();
    // Entries without a draw are skipped, so with three featured rewards and one undrawn this list
    // holds two and its indexes no longer match _featured.
    for (const EventReward* reward : _featured)
        if (reward->generatedReward)
            _featuredDrawn.push_back(*reward->generatedReward);
}
