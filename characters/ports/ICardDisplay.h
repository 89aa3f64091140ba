#pragma once
// The card views that show collectible data (a business, character, costume
// or currency) with a quantity. The views come with the characters subsystem.
//
// Threading: main thread.

#include <memory>

class IProgressData;

class ICardDisplay {
public:
    virtual ~ICardDisplay() = default;
    virtual void Setup(std::shared_ptr<IProgressData> data) = 0;
    virtual void Cleanup() = 0;
};

class IRewardableCardDisplay {
public:
    virtual ~IRewardableCardDisplay() = default;
    virtual void SetQuantity(double quantity) = 0;
};
