#include "analytics/remoteconfig/RemoteSettingLookups.h"

#include <exception>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "app/ports/IResettable.h"
#include "core/Debug.h"
#include "engine/Wiring.h"

namespace Services::RemoteConfig::RemoteSettingLookups {

namespace {

std::shared_ptr<AccountDeletionSettings>& kept() {
    return Engine::Wired<std::shared_ptr<AccountDeletionSettings>, struct KeptTable>("analytics");
}

// A game reset forgets the kept setting, so the next game reads it afresh.
struct KeptSettingReset final : IResettable {
    void Reset() override { kept().reset(); }
};

void Keep(std::shared_ptr<AccountDeletionSettings> setting) {
    // Lives for the process (the wiring's), so the queue never holds a gone object.
    KeptSettingReset& reset = Engine::Wired<KeptSettingReset>("analytics");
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
