/*
 * Holds the atomic pointer through which records reach the save store. Current reads it on each
 * call and falls back to the detached link while it is null. The acquire load pairs with the
 * exchange in Install, so a thread that sees a new store also sees the writes made before it was
 * installed.
 */
#include "save/records/GSObjectStoreLink.h"

#include <atomic>

#include "engine/Wiring.h"
#include "save/records/GSObjectTypes.h"

namespace Moorfield::GenericStore {

namespace {

class DetachedStore final : public IGSObjectStore {
public:
    void SetDirty(const GSObject*) override {}
    std::shared_ptr<GSObject> InstantiateType(const Core::Type& type) override {
        return GSObjectTypes::Create(type);
    }
};

DetachedStore& Detached() {
    return Engine::Wired<DetachedStore>("save");
}

std::atomic<IGSObjectStore*> installed{nullptr};

}  // namespace

IGSObjectStore& IGSObjectStore::Current() {
    IGSObjectStore* store = installed.load(std::memory_order_acquire);
    return store ? *store : Detached();
}

// The pointer is not owned: an installed store must outlive its time here, until another store or
// null replaces it.
IGSObjectStore* IGSObjectStore::Install(IGSObjectStore* store) {
    return installed.exchange(store, std::memory_order_acq_rel);
}

}  // namespace Moorfield::GenericStore
