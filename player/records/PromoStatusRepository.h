#pragma once
// PromoStatusRepository: what the player did with each promotion, one status
// per promo reference name ("userPromoStatus" and "globalPromoStatus" of a
// progress record). Promotions come and go on the backend; their statuses stay.
//
// The lookup by name is rebuilt from the saved list after a load; a loaded
// list that names one promo twice keeps its first status (the later ones are
// dropped, logged).
//
// Clean resets the repository. The save store runs Clean on category roots
// only, so a repository is emptied only when its owner asks.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"
#include "save/records/GSObject.h"

enum class PromoRepoState : int32_t { DEFAULT = 0, NEW = 1, ACTIVATED = 2, PURCHASED = 3, DISMISSED = 4 };

class PromoStatusRepository : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(PromoStatusRepository)
public:
    class PromoStatus : public Moorfield::GenericStore::GSObject {
        MOORFIELD_GSOBJECT(PromoStatus)
    public:
        PromoStatus();
        std::string referenceName() { return GetProperty<std::string>(std::string(), "referenceName"); }
        void SetReferenceName(const std::string& name) { SetProperty(name, "referenceName"); }
        // Stored as its number; a number that names no state reads as DEFAULT (logged).
        PromoRepoState state();
        void SetState(PromoRepoState state) { SetProperty(int32_t(state), "state"); }
        // UTC; the minimum date when not set or not a date (logged).
        Engine::DateTime dateActivated();
        void SetDateActivated(Engine::DateTime date) { SetProperty(date, "dateActivated"); }
        Engine::DateTime dateGenerated();
        void SetDateGenerated(Engine::DateTime date) { SetProperty(date, "dateGenerated"); }
        bool triggered() { return GetProperty<bool>(false, "triggered"); }
        void SetTriggered(bool value) { SetProperty(value, "triggered"); }
    };
    using PromoStatusPtr = std::shared_ptr<PromoStatus>;

    static constexpr const char* PROMO_LIST_PROPERTY = "_promoList";

    PromoStatusRepository();

    PromoRepoState GetPromoRepoState(const std::string& referenceName);
    Engine::DateTime GetActivatedDate(const std::string& referenceName);
    Engine::DateTime GetGeneratedDated(const std::string& referenceName);
    bool GetPromoRepoTriggered(const std::string& referenceName);

    // Sets the state of the name's status, or creates and appends one.
    PromoStatusPtr UpdatePromoStatus(const std::string& referenceName, PromoRepoState state);
    // NEW with the generation date; ACTIVATED with the activation date.
    void SetGeneratedDate(const std::string& referenceName, Engine::DateTime date);
    void SetActivatedDate(const std::string& referenceName, Engine::DateTime date);
    // A name without a status changes nothing.
    void SetTriggered(const std::string& referenceName, bool triggered);
    // Moves every set activation date earlier by the span.
    void SimulateTime(Engine::TimeSpan span);

    void AfterLoad() override;
    void Clean() override;

private:
    PromoStatusPtr Find(const std::string& referenceName);
    void RebuildLookup();

    bool _lookupBuilt = false;
    // The records the list held when the lookup was built (see RebuildLookup).
    std::vector<Moorfield::GenericStore::GSObjectPtr> _heldFromLoad;
    std::unordered_map<std::string, PromoStatusPtr> _lookup;
};
