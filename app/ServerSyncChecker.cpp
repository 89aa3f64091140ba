#include "app/ServerSyncChecker.h"

#include <cmath>
#include <optional>

#include "backend/ports/BackendServiceCallManager.h"
#include "core/files/PlayerID.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace {

// The reply's "serverTime" as text, or none.
std::optional<std::string> ServerTimeText(const Engine::Json& reply) {
    const Engine::Json* value = Engine::JsonMember(reply, "serverTime");
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    return Engine::WriteJson(*value);
}

}  // namespace

void ServerSyncChecker::DoCallbackIfSynced(std::function<void()> callback, ErrorAction onError,
                                           bool showErrorDialogs) {
    BackendServiceCallManager* backend = BackendServiceCallManager::instance();
    if (!backend) {
        InvokeConnectionError(onError, showErrorDialogs);
        return;
    }
    backend->GetServerTime(
        Moorfield::Services::PlayerID::PlayerID::GetPlayerID(),
        [callback, onError, showErrorDialogs](const Engine::Json& reply) {
            Engine::DateTime serverTime;
            try {
                if (std::optional<std::string> text = ServerTimeText(reply))
                    serverTime = BackendServiceCallManager::ParseServerDateLocal(*text);
            } catch (const std::exception&) {
                serverTime = Engine::DateTime::MinValue();
            }
            if (serverTime == Engine::DateTime::MinValue()) {
                InvokeConnectionError(onError, showErrorDialogs);
                return;
            }
            CalculateServerSyncStatus(serverTime, callback, onError, showErrorDialogs);
        },
        [callback, onError, showErrorDialogs](const BackendError& error) {
            if (error.serverTime == Engine::DateTime::MinValue()) {
                InvokeConnectionError(onError, showErrorDialogs);
                return;
            }
            CalculateServerSyncStatus(error.serverTime, callback, onError, showErrorDialogs);
        });
}

double ServerSyncChecker::GetMaxServerTimeDifferenceSeconds() {
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* configuration = data ? data->coreConfigurationData() : nullptr;
    return configuration ? double(configuration->maxServerTimeDifferenceSeconds()) : 0.0;
}

void ServerSyncChecker::CalculateServerSyncStatus(Engine::DateTime serverTime,
                                                  const std::function<void()>& callback,
                                                  const ErrorAction& onError, bool showErrorDialogs) {
    const double difference = (Engine::DateTime::UtcNow() - serverTime).TotalSeconds();
    if (std::fabs(difference) > GetMaxServerTimeDifferenceSeconds()) {
        InvokeClockError(onError, showErrorDialogs);
        return;
    }
    if (callback)
        callback();
}

void ServerSyncChecker::InvokeClockError(const ErrorAction& onError, bool showErrorDialogs) {
    if (showErrorDialogs)
        ShowErrorDialog(true);
    if (onError)
        onError(ServerSyncResult::ClockError);
}

void ServerSyncChecker::InvokeConnectionError(const ErrorAction& onError, bool showErrorDialogs) {
    if (showErrorDialogs)
        ShowErrorDialog(false);
    if (onError)
        onError(ServerSyncResult::ConnectionError);
}

void ServerSyncChecker::ShowErrorDialog(bool clockError) {
    ScreenManager* screens = ScreenManager::instance();
    if (!screens) {
        Engine::Log(Engine::LogType::Warning,
                    "ServerSyncChecker: no screen manager to show the error dialog");
        return;
    }
    screens->ShowDialogAsync("BasicDialog", true, false, [clockError](Engine::Component* component) {
        auto* dialog = dynamic_cast<BasicDialog*>(component);
        const DataManager* data = DataManager::instance();
        const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
        if (!dialog || !texts) {
            Engine::Log(Engine::LogType::Warning,
                        "ServerSyncChecker: the error dialog has no dialog or texts");
            return;
        }
        dialog->Initialize(
            texts->error().GetLocalized(),
            (clockError ? texts->clockOutOfSync() : texts->cannotContactServer()).GetLocalized(),
            texts->okButton().GetLocalized(), {}, {}, false, false, true);
    });
}
