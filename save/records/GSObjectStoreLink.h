#pragma once
// What persisted records need of the save store, and nothing more: the dirty
// mark that every change of a property raises, and the creation of a record by
// its type while a save is read.
//
// The save store installs itself here when it is made. Until one is installed a
// built-in link serves: it drops dirty marks and creates records by their
// registered default constructors, so records also work where no store runs
// (tools, tests of single records).
//
// Threading: Current may be read from any thread (the store's load thread reads
// saves); Install on the main thread.

#include <memory>

#include "core/types/TypeRegistry.h"

namespace Moorfield::GenericStore {

class GSObject;

class IGSObjectStore {
public:
    virtual ~IGSObjectStore() = default;

    // Raises the store's single dirty flag when the record is present.
    virtual void SetDirty(const GSObject* record) = 0;
    // A new record of exactly that type, or null when the type is not a
    // constructible record type.
    virtual std::shared_ptr<GSObject> InstantiateType(const Core::Type& type) = 0;

    // The installed store, or the built-in link.
    static IGSObjectStore& Current();
    // Installs a store (null: back to the built-in link); returns the one before.
    static IGSObjectStore* Install(IGSObjectStore* store);
};

}  // namespace Moorfield::GenericStore
