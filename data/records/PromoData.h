#pragma once
// A promo offer asset, as the promo configuration lists it; the promotions
// subsystem fills in the rest.
//
// Threading: main thread.

#include <string>

#include "engine/Bundles.h"

class PromoData : public Engine::Asset {
public:
    // The promo's unique reference name.
    std::string _promoReferenceName;
    const std::string& promoReferenceName() const { return _promoReferenceName; }
};

// Registers the record with the field registry. Idempotent.
void RegisterPromoDataTypes();
