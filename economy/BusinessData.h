#pragma once
// The design data of a business, as far as the configuration assets hold and
// compare it; the economy subsystem fills in the rest.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "engine/Bundles.h"

class BusinessData : public Engine::Asset {
public:
    // The business's small icon; null until the business's art is known.
    virtual std::shared_ptr<Engine::Sprite> smallIconSprite() const { return nullptr; }
};

// A tunable multiplier of the economy (held by the boss configuration).
class EconomyModifier : public Engine::Record {
public:
    std::string name;
    double value = 0;
};

// A trade rule the developer tools offer.
class DynamicTradeData : public Engine::Asset {};

// Registers the records above with the field registry. Idempotent.
void RegisterBusinessRecordTypes();
