#pragma once
// EventMilestoneListCacheManager: the encrypted cache file of the last
// milestone list the backend sent ("milestoneListCacheRegistry" in the
// application's persistent data folder), so that a failed request can still
// use it. The file is encrypted with the player's id and signed with the
// credentials' file secret; its object is made on first use, and a use after
// a failure to make it tries again.
//
// LoadCache never fails towards the caller: a missing file is the empty cache
// (written at once), a file that cannot be read or decrypted is the empty cache
// (logged; the file stays until the next save); when even that fails the file
// is deleted and loaded once more, and none is returned when that fails too.
// A non-production build also writes the cache in the clear beside it
// ("milestoneListCacheRegistry-debug-decrypted"), for inspection.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/files/EncryptedSerializedFile.h"
#include "events/records/EventReplies.h"

class EventMilestoneListCacheManager {
public:
    static constexpr const char* CACHE_FILENAME = "milestoneListCacheRegistry";

    // Where the file lives and its two keys: the persistent data folder, the
    // player's id and the credentials' file secret (the boot's source). Without a
    // source there is no file.
    struct Location {
        std::string directory;  // ends with "/"
        std::string passphrase;
        std::string hashSecretKey;
    };
    using LocationSource = std::function<Location()>;

    explicit EventMilestoneListCacheManager(LocationSource location = nullptr)
        : _location(std::move(location)) {}

    std::optional<EventMilestoneListCache> LoadCache();
    void SaveCache(const EventMilestoneListCache& cache);
    void ClearCache();

private:
    using File = Moorfield::Core::EncryptedSerializedFile<EventMilestoneListCache>;

    File* encryptedSerializedFile();
    std::optional<EventMilestoneListCache> TryLoad();

    LocationSource _location;
    std::string _directory;
    std::unique_ptr<File> _file;
};
