/*
 * Stores four separate flags in the record's property bag, each under its own key, and derives a
 * combined answer from them. Setting one flag leaves the others alone.
 */
#pragma once
// OneTimeOffersState: which one-time social credits the player was paid
// ("oneTimeOffersState" of the player's root record).
//
// Threading: main thread.

#include "save/records/GSObject.h"

class OneTimeOffersState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(OneTimeOffersState)
public:
    OneTimeOffersState();

    // A key that was never saved reads as false, so a new record counts as not credited.
    bool facebookLikeCreditReceived() { return GetProperty<bool>(false, "facebookLikeCreditReceived"); }
    void SetFacebookLikeCreditReceived(bool value) { SetProperty(value, "facebookLikeCreditReceived"); }
    bool twitterCreditReceived() { return GetProperty<bool>(false, "twitterCreditReceived"); }
    void SetTwitterCreditReceived(bool value) { SetProperty(value, "twitterCreditReceived"); }
    bool instagramCreditReceived() { return GetProperty<bool>(false, "instagramCreditReceived"); }
    void SetInstagramCreditReceived(bool value) { SetProperty(value, "instagramCreditReceived"); }
    bool emailSignupCreditReceived() { return GetProperty<bool>(false, "emailSignupCreditReceived"); }
    void SetEmailSignupCreditReceived(bool value) { SetProperty(value, "emailSignupCreditReceived"); }

    // Worked out on each call and not saved, so it follows the flags: three true and one false
    // give false.
    bool allFreeOfferCreditsReceived() {
        return facebookLikeCreditReceived() && twitterCreditReceived() && instagramCreditReceived() &&
               emailSignupCreditReceived();
    }
};
