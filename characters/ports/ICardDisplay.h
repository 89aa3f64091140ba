#pragma once
// The card views as lists, stores and trades drive them: a list sets a card
// up, refreshes it when data change, tells it when its screen is entered,
// switches its affordable and new badges, and cleans it up before destroying
// it (the clean-up releases everything the card subscribed to). The views are
// in characters/cards/.
//
// Threading: main thread.

#include <memory>

class IProgressData;

class ICardDisplay {
public:
    virtual ~ICardDisplay() = default;
    virtual void Setup(std::shared_ptr<IProgressData> data) = 0;
    virtual void Cleanup() = 0;
    virtual void Refresh() = 0;
    virtual void OnScreenEnter() = 0;
    virtual void SetAffordableNotificationState(bool state) = 0;
    virtual void SetNewNotificationState(bool state) = 0;
};

// A card that shows a reward's or trade item's quantity.
class IRewardableCardDisplay {
public:
    virtual ~IRewardableCardDisplay() = default;
    virtual void SetQuantity(double quantity) = 0;
};
