#pragma once
// The offer to automate one business, as the map panel opens it (lookup key
// "BuyAutoCollectDialog"): the panel hands it the business once the dialog
// exists and redraws itself when the dialog's onClosed fires.
//
// Threading: main thread.

#include <memory>

class Business;

class AutoCollectOffer {
public:
    static constexpr const char* kLookupKey = "BuyAutoCollectDialog";

    virtual ~AutoCollectOffer() = default;

    virtual void Show(std::shared_ptr<Business> business) = 0;
};
