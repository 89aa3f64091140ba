// The identity values the store keeps in the device preferences, and the
// session file. The preferences are main-thread only, so every access but the
// direct read of loadDataUsingGameServiceID goes through the dispatcher (inline
// on the main thread, blocking elsewhere), and every write is flushed at once.

#include "core/Debug.h"
#include "core/crypto/StringCipher.h"
#include "core/files/PlayerID.h"
#include "core/tasks/ThreadUtility.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "save/GenericStore.h"

namespace Moorfield::GenericStore {

namespace {
std::string PlayerId() {
    return ThreadUtility::RunOnMainThread([] { return Services::PlayerID::PlayerID::GetPlayerID(); });
}
}  // namespace

std::string GenericStore::ReadPref(const char* key) {
    return ThreadUtility::RunOnMainThread([key] { return Engine::Prefs::GetString(key, ""); });
}

void GenericStore::WritePref(const char* key, const std::string& value) {
    ThreadUtility::RunOnMainThread([key, &value] {
        Engine::Prefs::SetString(key, value);
        Engine::Prefs::Save();
    });
}

void GenericStore::NotePref(const char* key, const std::string& value) {
    ThreadUtility::RunOnMainThread([key, &value] { Engine::Prefs::SetString(key, value); });
}

std::string GenericStore::uid() {
    return ReadPref(KEY_UID);
}
void GenericStore::SetUid(const std::string& value) {
    WritePref(KEY_UID, value);
}
std::string GenericStore::previousUID() {
    return ReadPref(KEY_PREVIOUS_UID);
}
void GenericStore::SetPreviousUID(const std::string& value) {
    WritePref(KEY_PREVIOUS_UID, value);
}
std::string GenericStore::localDataLastSavedTime() {
    return ReadPref(KEY_LAST_SAVED_TIME);
}
void GenericStore::SetLocalDataLastSavedTime(const std::string& value) {
    WritePref(KEY_LAST_SAVED_TIME, value);
}

std::string GenericStore::cloudSaveTime() {
    return ReadPref(KEY_CLOUD_SAVE_TIME);
}
void GenericStore::SetCloudSaveTime(const std::string& value) {
    WritePref(KEY_CLOUD_SAVE_TIME, value);
}

std::string GenericStore::gameServicesID() {
    const std::string stored = ReadPref(KEY_GAME_SERVICES_ID);
    if (stored.empty())
        return "";
    try {
        return StringCipher::Decrypt(stored, PlayerId());
    } catch (const std::exception& e) {
        // Made under another pass phrase (another install's id): unreadable for
        // good, so it reads as no id and the next write stores a new one.
        Core::Debug::LogErrorFormat("[GenericStore] The stored game-services id does not decrypt: {0}",
                                    e.what());
        return "";
    }
}

void GenericStore::SetGameServicesID(const std::string& value) {
    if (!gameServicesID().empty())
        return;  // the first readable id stays
    ThreadUtility::RunOnMainThread([&value] {
        Engine::Prefs::SetString(KEY_GAME_SERVICES_ID,
                                 StringCipher::Encrypt(value, Services::PlayerID::PlayerID::GetPlayerID()));
        Engine::Prefs::Save();
    });
}

bool GenericStore::loadDataUsingGameServiceID() const {
    return Engine::Prefs::GetInt(KEY_LOAD_USING_GAME_SERVICES_ID, 0) != 0;
}

void GenericStore::SetLoadDataUsingGameServiceID(bool value) {
    ThreadUtility::RunOnMainThread([value] {
        Engine::Prefs::SetInt(KEY_LOAD_USING_GAME_SERVICES_ID, value ? 1 : 0);
        Engine::Prefs::Save();
    });
}

GenericStore::UserBanInfo GenericStore::userbanned() {
    return UserBanInfo(
        ThreadUtility::RunOnMainThread([] { return Engine::Prefs::GetInt(KEY_USER_BANNED, 0); }));
}

void GenericStore::SetUserbanned(UserBanInfo value) {
    ThreadUtility::RunOnMainThread([value] {
        Engine::Prefs::SetInt(KEY_USER_BANNED, int32_t(value));
        Engine::Prefs::Save();
    });
}

std::shared_ptr<SessionInfo> GenericStore::sessionInfo() {
    return ThreadUtility::RunOnMainThread([this] {
        if (!_serializedSessionInfoFile) {
            _serializedSessionInfoFile = std::make_unique<Core::SerializedFile<SessionInfo>>(
                Engine::Application::persistentDataPath() + "/", SESSION_INFO_FILENAME);
            // The backend session key: for this user's eyes only.
            _serializedSessionInfoFile->SetPrivate(true);
        }
        if (!_sessionInfo)
            _sessionInfo = _serializedSessionInfoFile->Load([] { return std::make_shared<SessionInfo>(); });
        return _sessionInfo;
    });
}

std::string GenericStore::sessionKey() {
    std::shared_ptr<SessionInfo> info = sessionInfo();
    return ThreadUtility::RunOnMainThread([this, info] {
        if (!_sessionKeyWasBlank && info->key.empty())
            _sessionKeyWasBlank = true;
        return info->key;
    });
}

void GenericStore::SetSessionKey(const std::string& key) {
    std::shared_ptr<SessionInfo> info = sessionInfo();
    ThreadUtility::RunOnMainThread([this, info, &key] {
        info->key = key;
        _serializedSessionInfoFile->Save(*info, true);
    });
}

}  // namespace Moorfield::GenericStore
