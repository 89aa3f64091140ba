#pragma once
// LTERResponseDataCacheManager: the encrypted cache file of the last good
// leaderboard rewards reply of any event, "<data folder>/leaderboardRewardResponseData.json",
// so that a reply that lacks its rewards can still be served for the same
// event. The file is encrypted with the player's id and signed with the
// credentials' file secret (Moorfield::Core::EncryptedSerializedFile); its
// plain form is the reply's cache form, indented. Outside production builds
// the same JSON is also written in the clear beside it
// ("leaderboardRewardResponseData-debug-decrypted.json"), for inspection.
//
// The file object is made on first use and kept; when making it fails (no
// data folder, player id or file secret) that is logged, saving does nothing,
// loading reports failure, and the next use tries again. The folder is fixed
// when the object is made. The boot keeps one manager for the process.
//
// A missing, unreadable or wrongly signed file loads as the default reply
// (the file store logs it), which belongs to no event. A record that loads
// gets its crate contents made again by the parser, and its download time is
// the default, so it always needs a refresh.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "core/PlatformUtility.h"
#include "core/files/EncryptedSerializedFile.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"

class LTERResponseDataCacheManager {
public:
    static constexpr const char* CACHE_FILENAME = "leaderboardRewardResponseData";
    static constexpr const char* DEBUG_FILE_SUFFIX = "-debug-decrypted.json";

    // What the file needs of the program; read when the file object is made.
    struct Location {
        // The application's persistent data folder.
        std::function<std::string()> dataFolder;
        // The device's player id (the passphrase).
        std::function<std::string()> playerId;
        // The credentials' encrypted-file secret (the signing key).
        std::function<std::string()> fileSecret;
        // A production build writes no plain copy.
        bool isProduction = PlatformUtility::isProd;
    };

    LTERResponseDataCacheManager(Location location, LeaderboardRewardCrateParser parser)
        : _location(std::move(location)), _parser(std::move(parser)) {}

    // Writes the encrypted file (and, outside production, the plain copy).
    void SaveCache(const LeaderboardRewardResponseData& reply);
    // TryLoadCache; when that fails, deletes the file and tries once more.
    LeaderboardRewardResponseData LoadCache();
    // The file's record and true; the default reply and false when the file
    // object cannot be made or the load fails outside the file store (logged).
    bool TryLoadCache(LeaderboardRewardResponseData& reply);
    // Deletes the encrypted file.
    void ClearCache();

    // The folder followed by "/" once the file object is made; empty before.
    const std::string& CACHE_PATH() const { return _cachePath; }

private:
    using File = Moorfield::Core::EncryptedSerializedFile<LeaderboardRewardResponseData>;

    File* encryptedSerializedFile();

    Location _location;
    LeaderboardRewardCrateParser _parser;
    std::string _cachePath;
    std::unique_ptr<File> _file;
};
