#pragma once
// BaseInputAction: one thing the simulated player may do (buy customers,
// renovate, upgrade a character, buy the store trunk, claim the goal, watch an
// ad, ...). It knows its costs per currency, decides from the live game model
// whether it can be taken now (Refresh), and takes it through a simulated game
// operation (Perform; callers refresh first and perform only when available).
// Its type flags decide the lists the action manager files it in; category
// and behaviour only describe it.
//
// Threading: main thread.

#include <cstdint>

namespace Moorfield::Simulator {

class BaseInputAction {
public:
    // Flags: what the action depends on.
    enum ConditionType : uint32_t {
        None = 0,
        CashCost = 1,
        ZoltCoinCost = 2,
        LiquorCost = 4,
        CardCost = 8,
        CharacterRequirement = 16,
        ExternalConstraint = 32,
    };
    enum class ConditionBehavior { Fixed = 0, Dynamic = 1 };
    enum class Category {
        BusinessAddCustomers = 0,
        BusinessAutoCollect = 1,
        BusinessPurchase = 2,
        Build = 3,
        Collection = 4,
        StoreAction = 5,
        Upgrade = 6,
        VideoAds = 7,
    };

    BaseInputAction(Category category, uint32_t type, ConditionBehavior behavior)
        : _category(category), _type(type), _behavior(behavior) {}
    virtual ~BaseInputAction() = default;
    BaseInputAction(const BaseInputAction&) = delete;
    BaseInputAction& operator=(const BaseInputAction&) = delete;

    // Recomputes the costs and `available`; whether the availability changed.
    virtual bool Refresh() = 0;
    virtual void Perform() = 0;

    Category category() const { return _category; }
    uint32_t type() const { return _type; }
    ConditionBehavior behavior() const { return _behavior; }
    bool available() const { return _available; }
    double costCash() const { return _costCash; }
    double costCards() const { return _costCards; }
    double costZolt() const { return _costZolt; }
    double costLiquor() const { return _costLiquor; }

protected:
    // Sets `available`; whether it changed.
    bool SetAvailable(bool available) {
        const bool changed = available != _available;
        _available = available;
        return changed;
    }
    double _costCash = 0;
    double _costCards = 0;
    double _costZolt = 0;
    double _costLiquor = 0;

private:
    Category _category;
    uint32_t _type;
    ConditionBehavior _behavior;
    bool _available = false;
};

}  // namespace Moorfield::Simulator
