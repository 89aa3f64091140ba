/*
 * Sets the store's key on the failure path too: a missing asset or key logs an error and still
 * passes on an empty string.
 */
#include "boot/CredentialsStartUp.h"

#include "app/records/CredentialsInfo.h"
#include "engine/Log.h"
#include "save/LocalStoreService.h"

bool HandFileSigningKeyToStore() {
    CredentialsInfo* credentials = CredentialsInfo::instance();
    std::string key = credentials ? credentials->fileSigningKey : std::string();
    // Taken before `key` is moved from.
    bool handed = !key.empty();
    if (!handed)
        Engine::Log(Engine::LogType::Error,
                    "No file-signing key in the credentials: local saves are unavailable");
    Moorfield::GenericStore::LocalStoreService::SetFileSigningKey(std::move(key));
    return handed;
}
