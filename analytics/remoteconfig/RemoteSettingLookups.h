#pragma once
// The data lookups' two remote settings, for the features built after the
// remote configuration (push messaging, account deletion, the settings
// dialog): the push-token capture setting, read afresh on every call, and the
// account-deletion setting, kept once found. Neither throws: an error reading
// the remote configuration gives none.
//
// Threading: main thread only.

#include <memory>

#include "analytics/remoteconfig/RemoteSettings.h"

namespace Services::RemoteConfig::RemoteSettingLookups {

// "FcmTokenCaptureSettings", or none when the key is absent or unreadable.
std::shared_ptr<FcmTokenCaptureSettings> fcmTokenCaptureSettings();
// "AccountDeletion": the kept setting, else a fresh look-up, kept when found;
// none asks again on the next call.
std::shared_ptr<AccountDeletionSettings> DeleteAccSettings();
// Drops the kept setting; a game reset does it too.
void ResetDeleteAccSettings();

}  // namespace Services::RemoteConfig::RemoteSettingLookups
