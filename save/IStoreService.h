#pragma once
// A place the save store keeps the persisted graph: the signed local files or
// the backend's cloud save.
//
// Load reads the service's data into a root record shaped like the store's root
// ("user", "progress", "event") and calls its completion exactly once, with no
// error on success. Save stores what the service keeps of the whole serialised
// root text and calls its completion exactly once. Either may complete before
// returning or later, from any thread: the store waits for it without a time-out.
//
// Threading: the store calls Load on the main thread and Save on its save thread.

#include <functional>

#include "save/StoreTypes.h"
#include "save/records/GSObject.h"

namespace Moorfield::GenericStore {

class IStoreService {
public:
    using LoadCompletion = std::function<void(GSSelectionType, LoadMethod, GSObjectPtr, GSErrorOpt)>;
    using SaveCompletion = std::function<void(GSErrorOpt)>;

    virtual ~IStoreService() = default;

    virtual bool isRemote() const = 0;
    virtual void Load(LoadCompletion completion) = 0;
    // The local service keeps the given category; the remote one is called with
    // User and sends every category.
    virtual void Save(Category category, const std::string& data, SaveCompletion completion) = 0;
};

}  // namespace Moorfield::GenericStore
