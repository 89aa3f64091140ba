#pragma once
// The purchase settings a store card reads: from a remote-configuration
// setting or from an A/B resource, whichever the card was given.
//
// Threading: main thread only.

#include <optional>
#include <string>

#include "engine/Cancellation.h"
#include "engine/Routine.h"

class IPurchaseRemoteSetting {
public:
    virtual ~IPurchaseRemoteSetting() = default;
    virtual double RewardAmount() const = 0;
    virtual std::string StoreProductName() const = 0;
    // The store's product id, or none.
    virtual std::optional<std::string> ProductId() const = 0;
    // Adds the product to the store; the handle is done when it is added.
    virtual Engine::RoutineHandle AddProductToTheStore(const std::string& productReferenceName,
                                                       Engine::CancellationToken token) = 0;
};

class IFirstTimeBuyerPackSettings : public virtual IPurchaseRemoteSetting {
public:
    virtual bool ShowPack() const = 0;
};

class IZoltcoinStoreCardSettings : public virtual IPurchaseRemoteSetting {
public:
    virtual bool ShowCard() const = 0;
};
