#include "core/files/PlayerID.h"

#include <mutex>
#include <stdexcept>

#include "core/crypto/Crypto.h"
#include "engine/Device.h"
#include "engine/Prefs.h"
#include "engine/Wiring.h"

namespace Moorfield::Services::PlayerID {

namespace {

using Moorfield::Core::Crypto;

struct State {
    std::mutex mutex;
    std::optional<std::string> playerIDCache;
    std::optional<std::string> advertisingIDCache;
    PlayerID::AdvertisingIdRequest advertisingIdRequest;
};

State& state() {
    return Engine::Wired<State>("core");
}

// A random version-4 UUID in its lower-case text form.
std::string NewUuidText() {
    Moorfield::Core::Bytes bytes = Crypto::RandomBytes(16);
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
    const std::string hex = Crypto::ToHex(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

// The device id, or this install's own random id where the platform has none.
std::string DeviceOrInstallId() {
    const std::string deviceId = Engine::Device::facts().deviceUniqueIdentifier;
    if (!deviceId.empty())
        return deviceId;
    std::string installId = Engine::Prefs::GetString(PlayerID::DEVICE_ID_PREF_KEY);
    if (!installId.empty())
        return installId;
    // An id kept by an earlier build names this install's account and every
    // encrypted cache: it moves to the new key rather than being replaced.
    installId = Engine::Prefs::GetString(PlayerID::LEGACY_INSTALL_ID_PREF_KEY);
    if (installId.empty())
        installId = NewUuidText();
    Engine::Prefs::SetString(PlayerID::DEVICE_ID_PREF_KEY, installId);
    Engine::Prefs::DeleteKey(PlayerID::LEGACY_INSTALL_ID_PREF_KEY);
    // Written now: an id lost to a crash would orphan every encrypted cache.
    Engine::Prefs::Save();
    return installId;
}

}  // namespace

std::string PlayerID::GetPlayerID() {
    State& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (s.playerIDCache)
            return *s.playerIDCache;
    }
    const std::string id = GetMd5Hash(DeviceOrInstallId());
    const std::lock_guard lock(s.mutex);
    if (!s.playerIDCache)
        s.playerIDCache = id;
    return *s.playerIDCache;
}

std::string PlayerID::GetMd5Hash(std::string_view input) {
    std::string salted(input);
    salted += SALT;
    return Crypto::ToHex(Crypto::Md5(Crypto::AsBytes(salted)));
}

void PlayerID::CacheAdvertisingID(const std::function<void(bool)>& isCached) {
    if (!isCached)
        throw std::invalid_argument("isCached must be given");
    State& s = state();
    if (s.advertisingIDCache) {
        isCached(true);
        return;
    }
    const bool accepted =
        s.advertisingIdRequest &&
        s.advertisingIdRequest([isCached](const std::string& advertisingId, bool, const std::string&) {
            // Whatever the platform delivered is kept, an error answer included.
            state().advertisingIDCache = advertisingId;
            isCached(true);
        });
    if (!accepted)
        isCached(false);
}

std::optional<std::string> PlayerID::GetAdvertisingID() {
    return state().advertisingIDCache;
}

void PlayerID::SetAdvertisingIdRequest(AdvertisingIdRequest request) {
    state().advertisingIdRequest = std::move(request);
}

void PlayerID::ClearCaches() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.playerIDCache.reset();
    s.advertisingIDCache.reset();
}

}  // namespace Moorfield::Services::PlayerID
