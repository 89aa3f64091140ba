#pragma once
// The remote store service: the backend's cloud save behind the save store's
// IStoreService. Load asks the backend for the account's save and its choice
// between the local and the remote copy; Save splits the serialised root into
// one text per category and sends them to the save route. The backend client
// supplies the implementation; this is the shape the store relies on.
//
// Threading: Load on the main thread, completing on the main thread; Save on
// the store's save thread, completing when the backend replies.

#include "save/IStoreService.h"

class BackendServiceCallStoreWrapper : public Moorfield::GenericStore::IStoreService {
public:
    bool isRemote() const override { return true; }
};
