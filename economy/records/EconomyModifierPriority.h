#pragma once
// One step of an economy's modifier order: its rank is its position in the
// economy's priority list plus 1 (0 when the list does not hold it).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "data/records/EconomyAssetLink.h"
#include "engine/Bundles.h"

class Economy;

class EconomyModifierPriority : public Engine::Asset {
public:
    // A new in-memory priority of that economy (not yet in its list).
    static std::shared_ptr<EconomyModifierPriority> Create(const std::shared_ptr<Economy>& economy);

    std::shared_ptr<Economy> economy() const { return _economy.lock(); }
    void SetEconomy(const std::shared_ptr<Economy>& economy) { _economy = economy; }
    int32_t rank() const;

private:
    friend void RegisterEconomyAssetTypes();
    EconomyWeakAssetLink<Economy> _economy;
};
