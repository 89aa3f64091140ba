/*
 * Keeps one status per promo name in a saved list and finds it through a hash map that shares the
 * list's objects. AfterLoad builds the map, or the first Find does when no load ran; from then on
 * a new status has to go into both. The getters create nothing and answer DEFAULT, the minimum
 * date or false for an unknown name. New statuses come from UpdatePromoStatus, called directly or
 * through the two date setters.
 */
#include "player/records/PromoStatusRepository.h"

#include <exception>
#include <utility>

#include "core/Debug.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(PromoStatusRepository, Moorfield::GenericStore::GSObject, "PromoStatusRepository");
MOORFIELD_GSOBJECT_TYPE(PromoStatusRepository::PromoStatus, Moorfield::GenericStore::GSObject,
                        "PromoStatusRepository+PromoStatus");

namespace {

constexpr const char* kArea = "PromoStatusRepository";

}  // namespace

PromoStatusRepository::PromoStatus::PromoStatus() = default;

PromoRepoState PromoStatusRepository::PromoStatus::state() {
    const int32_t value = PlayerSavedValues::ReadInt(*this, "state", 0, kArea);
    // The test takes the first and last enumerators as bounds, so it relies on the values having
    // no gaps: 4 reads as DISMISSED, while 5 or -1 is logged and reset. A state added after
    // DISMISSED needs the upper bound moved, or it would be reset on its first read.
    if (value >= int32_t(PromoRepoState::DEFAULT) && value <= int32_t(PromoRepoState::DISMISSED))
        return PromoRepoState(value);
    Moorfield::Core::Debug::LogErrorFormat("[{0}] The saved promo state {1} is unknown; DEFAULT is used.",
                                           kArea, value);
    // Written back, so a bad number is logged once and not on every read.
    SetState(PromoRepoState::DEFAULT);
    return PromoRepoState::DEFAULT;
}

Engine::DateTime PromoStatusRepository::PromoStatus::dateActivated() {
    return PlayerSavedValues::ReadDate(*this, "dateActivated", Engine::DateTime::MinValue(), kArea);
}

Engine::DateTime PromoStatusRepository::PromoStatus::dateGenerated() {
    return PlayerSavedValues::ReadDate(*this, "dateGenerated", Engine::DateTime::MinValue(), kArea);
}

PromoStatusRepository::PromoStatusRepository() = default;

void PromoStatusRepository::RebuildLookup() {
    // Emplace keeps an entry that is already there, so statuses from an earlier build would win
    // over the loaded ones without this.
    _lookup.clear();
    // The store's walk that runs AfterLoad holds every record it found by plain
    // pointer: what the list drops below (a repeated name, an entry of another
    // kind, everything when it cannot be read) stays alive with the repository.
    for (Moorfield::GenericStore::GSObject* record : GetAllGSObjects())
        if (record != this)
            _heldFromLoad.push_back(record->shared_from_this());
    // A status that repeats a name would never be found: the first one holds.
    RemoveDuplicatesFrom<PromoStatusPtr>(
        PROMO_LIST_PROPERTY,
        [](const PromoStatusPtr& earlier, const PromoStatusPtr& later) {
            // A null entry never counts as a repeat; the loop that fills the map skips it.
            return earlier && later && earlier->referenceName() == later->referenceName();
        },
        [](const PromoStatusPtr& dropped) {
            Moorfield::Core::Debug::LogErrorFormat("[{0}] Dropped a second status of the promo \"{1}\".",
                                                   kArea, dropped->referenceName());
        });
    for (const PromoStatusPtr& status : GetListProperty<PromoStatusPtr>(PROMO_LIST_PROPERTY))
        if (status)
            _lookup.emplace(status->referenceName(), status);
    // Not reached when reading the list throws. AfterLoad catches that, and its call to Clean sets
    // the flag over an empty list.
    _lookupBuilt = true;
}

PromoStatusRepository::PromoStatusPtr PromoStatusRepository::Find(const std::string& referenceName) {
    if (!_lookupBuilt)
        RebuildLookup();
    const auto found = _lookup.find(referenceName);
    return found != _lookup.end() ? found->second : nullptr;
}

void PromoStatusRepository::AfterLoad() {
    try {
        RebuildLookup();
    } catch (const std::exception& e) {
        // A list that is no list of statuses: the repository starts empty.
        Moorfield::Core::Debug::LogErrorFormat("[{0}] The saved promo list cannot be read: {1}", kArea,
                                               e.what());
        // Replaces the unreadable list, so that later lookups do not run into the same exception.
        Clean();
    }
}

// Leaves _heldFromLoad alone: AfterLoad can come here while the store's walk still uses plain
// pointers to those records.
void PromoStatusRepository::Clean() {
    SetListProperty(std::make_shared<Moorfield::GenericStore::PropertyList>(), PROMO_LIST_PROPERTY);
    _lookup.clear();
    _lookupBuilt = true;
}

PromoRepoState PromoStatusRepository::GetPromoRepoState(const std::string& referenceName) {
    const PromoStatusPtr status = Find(referenceName);
    return status ? status->state() : PromoRepoState::DEFAULT;
}

Engine::DateTime PromoStatusRepository::GetActivatedDate(const std::string& referenceName) {
    const PromoStatusPtr status = Find(referenceName);
    return status ? status->dateActivated() : Engine::DateTime::MinValue();
}

Engine::DateTime PromoStatusRepository::GetGeneratedDated(const std::string& referenceName) {
    const PromoStatusPtr status = Find(referenceName);
    return status ? status->dateGenerated() : Engine::DateTime::MinValue();
}

bool PromoStatusRepository::GetPromoRepoTriggered(const std::string& referenceName) {
    const PromoStatusPtr status = Find(referenceName);
    return status && status->triggered();
}

PromoStatusRepository::PromoStatusPtr PromoStatusRepository::UpdatePromoStatus(
    const std::string& referenceName, PromoRepoState state) {
    // Find also builds a map that is not there yet, so the insertion further down goes into a
    // complete one.
    if (PromoStatusPtr status = Find(referenceName)) {
        status->SetState(state);
        return status;
    }
    auto status = std::make_shared<PromoStatus>();
    status->SetReferenceName(referenceName);
    status->SetState(state);
    // Both insertions are needed. In the map alone the status would not be part of the saved list;
    // in the list alone Find would miss it, and the next update would append a second status of
    // the same name.
    _lookup.emplace(referenceName, status);
    AddItemToListProperty(status, PROMO_LIST_PROPERTY);
    return status;
}

void PromoStatusRepository::SetGeneratedDate(const std::string& referenceName, Engine::DateTime date) {
    // Overwrites whatever state was there and leaves the activation date as it is.
    // UpdatePromoStatus returns an existing or a new status, never null, so the result is used
    // directly.
    UpdatePromoStatus(referenceName, PromoRepoState::NEW)->SetDateGenerated(date);
}

void PromoStatusRepository::SetActivatedDate(const std::string& referenceName, Engine::DateTime date) {
    UpdatePromoStatus(referenceName, PromoRepoState::ACTIVATED)->SetDateActivated(date);
}

void PromoStatusRepository::SetTriggered(const std::string& referenceName, bool triggered) {
    if (const PromoStatusPtr status = Find(referenceName))
        status->SetTriggered(triggered);
}

void PromoStatusRepository::SimulateTime(Engine::TimeSpan span) {
    for (const PromoStatusPtr& status : GetListProperty<PromoStatusPtr>(PROMO_LIST_PROPERTY)) {
        if (!status)
            continue;
        const Engine::DateTime activated = status->dateActivated();
        // The minimum date stands for "not activated"; moving it would make the promo look
        // activated.
        if (activated == Engine::DateTime::MinValue())
            continue;
        // Kept set: a span reaching past the earliest date stops one tick after it.
        const int64_t ticks = activated.Ticks() - span.Ticks();
        // The floor is tick 1 because tick 0 is the "not set" date: an activation at tick 500
        // moved by 800 ticks gives -300 and is stored as 1. A negative span moves the date later,
        // up to MaxTicks. The kind is carried over, so only the ticks change.
        status->SetDateActivated(Engine::DateTime(ticks >= 1 && ticks <= Engine::DateTime::MaxTicks ? ticks
                                                  : ticks < 1                                       ? 1
                                                              : Engine::DateTime::MaxTicks,
                                                  activated.Kind()));
    }
}
