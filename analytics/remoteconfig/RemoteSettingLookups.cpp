#include "analytics/remoteconfig/RemoteSettingLookups.h"

#include <exception>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "app/ports/IResettable.h"
#include "core/Debug.h"

namespace Services::RemoteConfig::RemoteSettingLookups {

namespace {

std::shared_ptr<AccountDeletionSettings>& kept() {
    static std::shared_ptr<AccountDeletionSettings> setting;
    return setting;
}

// A game reset forgets the kept setting, so the next game reads it afresh.
struct KeptSettingReset final : IResettable {
    void Reset() override { kept().reset(); }
};

void Keep(std::shared_ptr<AccountDeletionSettings> setting) {
    static KeptSettingReset reset;  // lives for the process, so the queue never holds a gone object
    kept() = std::move(setting);
    if (kept())
        IResettableExtensions::RegisterForReset(&reset);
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
            Keep(remote->FindSettings<AccountDeletionSettings>(RemoteConfigKeys::AccountDeletion));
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
