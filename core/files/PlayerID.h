#pragma once
// Moorfield::Services::PlayerID::PlayerID: the device's stable, anonymous
// player id (32 lower-case hexadecimal characters) and the advertising id once
// the platform has reported it. The player id names the player to the backend,
// the analytics service and the caches, and is the pass phrase of every
// encrypted file, so it must not change for an install.
//
// The id is the MD5 of the device id followed by a fixed salt. Where the
// platform has no device id (Device::facts().deviceUniqueIdentifier empty) a
// random UUID text is made once per install, kept in the preferences under
// "player_device_id" and hashed in its place, so no two installs share an id.
// An id kept under the earlier key "player_install_id" is moved to the new key
// once and goes on being used.
//
// Threading: the first GetPlayerID runs on the main thread (it may touch the
// preferences); afterwards any thread may read the cached id. The advertising
// id is asked for and answered on the main thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Moorfield::Services::PlayerID {

class PlayerID {
public:
    static constexpr const char* SALT = "~qrtmzw";
    static constexpr const char* DEVICE_ID_PREF_KEY = "player_device_id";
    // Where earlier builds kept the same id; read once and moved.
    static constexpr const char* LEGACY_INSTALL_ID_PREF_KEY = "player_install_id";

    // The platform's answer to an advertising id request.
    using AdvertisingIdAnswer =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
    // Asks the platform; false when the platform cannot answer (not supported).
    using AdvertisingIdRequest = std::function<bool(AdvertisingIdAnswer answer)>;

    // Computed on the first call, then cached for the process.
    static std::string GetPlayerID();
    // Lower-case hexadecimal MD5 of the input followed by the salt.
    static std::string GetMd5Hash(std::string_view input);

    // Makes sure the advertising id is cached, then calls isCached: true once an
    // answer is cached (at once when it already is), false when the platform
    // refuses the request.
    static void CacheAdvertisingID(const std::function<void(bool)>& isCached);
    // The cached advertising id; none until the platform answered.
    static std::optional<std::string> GetAdvertisingID();

    // The platform's advertising id request; the host installs it. Without one
    // the platform refuses.
    static void SetAdvertisingIdRequest(AdvertisingIdRequest request);
    // Forgets both cached ids (a fresh process, for tests).
    static void ClearCaches();
};

}  // namespace Moorfield::Services::PlayerID
