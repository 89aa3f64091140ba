#pragma once
// What the store's offer-wall banner and free premium-currency card need of
// the offer wall: whether its SDK is connected and has content ready, asking
// for content and showing it, its sale window (fetched from the backend, the
// time left as text), the service's own sale polling (paused while the
// banner polls), and the older offers service with its free-offer credits.
// The offer wall's subsystem implements it; until then the store has none,
// the banner's parent stays hidden and the free card shows its disabled
// button.
//
// Threading: main thread.

#include <string>

class StoreOfferwall {
public:
    virtual ~StoreOfferwall() = default;

    // The SDK reports itself connected.
    virtual bool IsConnected() const = 0;
    // A placement exists and its content is ready.
    virtual bool CheckOfferwallAvailability() const = 0;
    // Asks for fresh content; the answer comes later.
    virtual void RequestContent() = 0;
    virtual void ShowOfferwall() = 0;
    virtual bool IsInitialized() const = 0;
    // The service's own polling of the sale window.
    virtual void StopSaleAvailabilityRoutine() = 0;
    virtual void StartSaleAvailabilityRoutine() = 0;

    // The sale window: fetched from the backend (the flag changes later),
    // whether a sale runs, the time left as text (refreshed by
    // UpdateTimerText, empty once the sale has run out and its flag cleared).
    virtual void UpdateSaleDataFromServer() = 0;
    virtual bool isSaleActive() const = 0;
    virtual std::string remainingTimeText() const = 0;
    virtual std::string UpdateTimerText() = 0;

    // The older offers service.
    virtual bool offersAreAvailable() const = 0;
    virtual void ShowOffers() = 0;
    // Every free-offer credit was received (OneTimeOffersState).
    virtual bool allFreeOfferCreditsReceived() const = 0;
    // Opens the free-offers dialog, set up.
    virtual void OpenFreeOffersDialog() = 0;
};
