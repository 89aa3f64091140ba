#include "analytics/remoteconfig/RemoteSettingLookups.h"

#include <exception>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "core/Debug.h"

namespace Services::RemoteConfig::RemoteSettingLookups {

namespace {
std::shared_ptr<AccountDeletionSettings>& kept() {
    static std::shared_ptr<AccountDeletionSettings> setting;
    return setting;
}
}  // namespace

std::shared_ptr<FcmTokenCaptureSettings> fcmTokenCaptureSettings() {
    try {
        if (auto* remote = RemoteConfigComponent::Instance())
            return remote->FindSettings<FcmTokenCaptureSettings>(RemoteConfigKeys::FcmTokenCaptureSettings);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogException(e);
    }
    return nullptr;
}

std::shared_ptr<AccountDeletionSettings> DeleteAccSettings() {
    if (kept())
        return kept();
    try {
        if (auto* remote = RemoteConfigComponent::Instance())
            kept() = remote->FindSettings<AccountDeletionSettings>(RemoteConfigKeys::AccountDeletion);
    } catch (const std::exception&) {
        // The account-deletion feature treats an unreadable setting as none.
        return nullptr;
    }
    return kept();
}

void ResetDeleteAccSettings() {
    kept().reset();
}

}  // namespace Services::RemoteConfig::RemoteSettingLookups
