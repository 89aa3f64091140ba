/*
 * Saves and reloads a single rewards reply through a file object made on demand. Saving and
 * loading both go through encryptedSerializedFile and stop when it gives null, while ClearCache
 * looks at _file directly and so does not cause it to be made. LoadCache ties them together: load,
 * delete on failure, load again.
 */
#include "leaderboards/LTERResponseDataCacheManager.h"

#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "engine/Files.h"

using Moorfield::Core::Debug;

// _file and _cachePath are set together and reset together, so the path is empty whenever there is
// no file object. A null _file is also what makes the next call try again.
LTERResponseDataCacheManager::File* LTERResponseDataCacheManager::encryptedSerializedFile() {
    if (_file)
        return _file.get();
    try {
        const std::string folder = _location.dataFolder ? _location.dataFolder() : std::string();
        const std::string passphrase = _location.playerId ? _location.playerId() : std::string();
        const std::string secret = _location.fileSecret ? _location.fileSecret() : std::string();
        if (folder.empty())
            throw std::runtime_error("there is no data folder to keep the file in");
        if (passphrase.empty())
            throw std::runtime_error("the player has no id to encrypt the file with");
        if (secret.empty())
            throw std::runtime_error("the credentials have no file secret to sign the file with");
        // back() needs a non-empty string, so the folder check above must stay ahead of it. Both
        // "data" and "data/" become "data/".
        _cachePath = folder.back() == '/' ? folder : folder + "/";
        _file = std::make_unique<File>(_cachePath, CACHE_FILENAME, passphrase, secret);
    } catch (const std::exception& e) {
        Debug::LogError(
            std::string("#Leaderboards# There was an error instantiating EncryptedSerializedFile: \n ") +
            e.what());
        _cachePath.clear();
        _file.reset();
    }
    return _file.get();
}

void LTERResponseDataCacheManager::SaveCache(const LeaderboardRewardResponseData& reply) {
    File* file = encryptedSerializedFile();
    if (file == nullptr)
        return;
    file->Save(reply, true);
    if (_location.isProduction)
        return;
    try {
        Engine::Json json;
        to_json(json, reply);
        Engine::Files::WriteAtomic(_cachePath + CACHE_FILENAME + DEBUG_FILE_SUFFIX,
                                   Engine::WriteJson(json, Engine::JsonStyle::Indented));
    } catch (const std::exception& e) {
        Debug::LogError(
            std::string("#Leaderboards# The readable copy of the rewards cache was not written: ") +
            e.what());
    }
}

// The reply is reset first, so an early return cannot leave the caller with its previous contents.
bool LTERResponseDataCacheManager::TryLoadCache(LeaderboardRewardResponseData& reply) {
    reply = LeaderboardRewardResponseData();
    File* file = encryptedSerializedFile();
    if (file == nullptr)
        return false;
    try {
        const std::shared_ptr<LeaderboardRewardResponseData> loaded =
            file->Load([] { return std::make_shared<LeaderboardRewardResponseData>(); });
        if (loaded == nullptr)
            throw std::runtime_error("the file gave no record");
        // Crate contents are made on a copy, and reply is assigned only once that has worked; a
        // throwing parser leaves the default reply.
        LeaderboardRewardResponseData record = *loaded;
        record.BuildCrateContents(_parser);
        reply = std::move(record);
        return true;
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("There was an error loading LeaderboardRewardResponseData: \n {0}", e.what());
        reply = LeaderboardRewardResponseData();
        return false;
    }
}

LeaderboardRewardResponseData LTERResponseDataCacheManager::LoadCache() {
    LeaderboardRewardResponseData reply;
    if (TryLoadCache(reply))
        return reply;
    ClearCache();
    // The result can be ignored, because a failed try leaves the default reply behind.
    TryLoadCache(reply);
    return reply;
}

// Keeps _file, so a later save can use the same object.
void LTERResponseDataCacheManager::ClearCache() {
    if (_file == nullptr)
        return;
    try {
        Engine::Files::Remove(_file->Path());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#Leaderboards# The rewards cache file was not deleted: ") + e.what());
    }
}
