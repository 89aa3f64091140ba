#pragma once
// IStoreTrunkCardDisplay: what a crate section asks of each of its crate
// cards (the paid cards and the free timer crate's): set up with the season's
// store entry and the crate callback, redrawn on each store entry, its mark
// kept to the player's balance, compared with a crate, pressed.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "goals/records/SeasonData.h"

class CrateData;
namespace Engine {
class Node;
class RectTransform;
}  // namespace Engine

class IStoreTrunkCardDisplay {
public:
    using CrateCallback = std::function<void(const CrateData&)>;
    using SeasonalStoreCrateData = SeasonData::SeasonalStoreCrateData;

    virtual ~IStoreTrunkCardDisplay() = default;

    virtual void Setup(const SeasonalStoreCrateData& data, CrateCallback callback) = 0;
    virtual void Refresh() = 0;
    virtual void OnScreenEnter() = 0;
    virtual void UpdateNotifications() = 0;
    // True when the card shows that very crate asset; false without an entry.
    virtual bool CompareCrateData(const CrateData* crate) const = 0;
    // The entry's crate; null without an entry.
    virtual std::shared_ptr<CrateData> GetCrateData() const = 0;
    virtual void OnCardPressed(std::function<void()> onComplete = nullptr) = 0;
    virtual Engine::Node* cardNode() = 0;
    virtual Engine::RectTransform* cardTransform() = 0;
};
