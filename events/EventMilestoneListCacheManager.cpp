/*
 * Keeps the last milestone list on disk through one file object that is built on demand and then
 * reused. Loading makes one attempt, deletes the file if that gives nothing, and makes a second;
 * saving goes through the same object. Failures to build the object, to load or to delete are
 * caught and logged here, so a caller of LoadCache tests the optional and needs no handler for
 * them.
 */
#include "events/EventMilestoneListCacheManager.h"

#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "engine/Files.h"

using Moorfield::Core::Debug;

EventMilestoneListCacheManager::File* EventMilestoneListCacheManager::encryptedSerializedFile() {
    if (_file)
        return _file.get();
    // Without a place (a program that gives none) there is no cache file.
    if (!_location)
        return nullptr;
    try {
        // The source is asked at first use and not again once the object exists, so a player id
        // that changes later does not reach the file's keys.
        const Location location = _location();
        // Thrown into the handler below, so a missing key ends like a failed construction: logged,
        // with null returned.
        if (location.passphrase.empty())
            throw std::runtime_error("the player has no id to encrypt the cache with");
        if (location.hashSecretKey.empty())
            throw std::runtime_error("the credentials have no file secret to sign the cache with");
        _directory = location.directory;
        _file = std::make_unique<File>(location.directory, CACHE_FILENAME, location.passphrase,
                                       location.hashSecretKey);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("There was an error instantiating EncryptedSerializedFile: \n ") +
                        e.what());
        _file.reset();
    }
    return _file.get();
}

std::optional<EventMilestoneListCache> EventMilestoneListCacheManager::TryLoad() {
    File* file = encryptedSerializedFile();
    if (file == nullptr)
        return std::nullopt;
    try {
        const std::shared_ptr<EventMilestoneListCache> cache =
            file->Load([] { return std::make_shared<EventMilestoneListCache>(); });
        // Raised as an error so that a null cache takes the logged path and the dereference below
        // cannot meet it.
        if (cache == nullptr)
            throw std::runtime_error("the file gave no cache");
        return *cache;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("There was an error loading EventMilestoneListCache: \n ") + e.what());
        return std::nullopt;
    }
}

std::optional<EventMilestoneListCache> EventMilestoneListCacheManager::LoadCache() {
    if (std::optional<EventMilestoneListCache> cache = TryLoad())
        return cache;
    ClearCache();
    return TryLoad();
}

void EventMilestoneListCacheManager::SaveCache(const EventMilestoneListCache& cache) {
    File* file = encryptedSerializedFile();
    if (file == nullptr)
        return;
    // The encrypted save comes first and stands even if the readable copy fails. That copy relies
    // on _directory, which is set while the file object is made.
    file->Save(cache, true);
    if constexpr (!PlatformUtility::isProd) {
        try {
            Engine::Json json;
            to_json(json, cache);
            Engine::Files::WriteAtomic(_directory + CACHE_FILENAME + "-debug-decrypted",
                                       Engine::WriteJson(json, Engine::JsonStyle::Indented));
        } catch (const std::exception& e) {
            Debug::LogError(
                std::string("EventMilestoneListCacheManager: the readable copy was not written: ") +
                e.what());
        }
    }
}

// Needs the object already made, since the path comes from it; before that there is nothing to
// delete. The object itself is kept for the next load or save.
void EventMilestoneListCacheManager::ClearCache() {
    if (_file == nullptr)
        return;
    try {
        Engine::Files::Remove(_file->Path());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("EventMilestoneListCacheManager: the cache file was not deleted: ") +
                        e.what());
    }
}
