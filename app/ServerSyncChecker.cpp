/*
 * Fetches the backend's time, compares it with the device's UTC clock and ends in the callback, a
 * clock error or a connection error. A normal reply and a backend error that carries a server time
 * go through the same comparison; no backend, no readable time or an error without one counts as a
 * connection error. Throughout, DateTime::MinValue stands for "no server time". The installed
 * dialog is the one thing kept between checks.
 */
#include "app/ServerSyncChecker.h"

#include <cmath>
#include <optional>

#include "app/ports/BackendServiceCallManager.h"
#include "core/files/PlayerID.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Wiring.h"

namespace {

ServerSyncChecker::ErrorDialog& InstalledDialog() {
    return Engine::Wired<ServerSyncChecker::ErrorDialog, struct ServerSyncCheckerErrorDialogTable>("app");
}

// The reply's "serverTime" as text, or none.
std::optional<std::string> ServerTimeText(const Engine::Json& reply) {
    const Engine::Json* value = Engine::JsonMember(reply, "serverTime");
    if (!value || value->is_null())
        return std::nullopt;
    // A JSON string is returned without its quotes; any other kind is written out as JSON text, so
    // the number 1700 becomes "1700" and the date parser decides whether it is usable.
    if (value->is_string())
        return value->get<std::string>();
    return Engine::WriteJson(*value);
}

}  // namespace

void ServerSyncChecker::SetErrorDialog(ErrorDialog dialog) {
    InstalledDialog() = std::move(dialog);
}

double ServerSyncChecker::MaxServerTimeDifferenceSeconds(const Settings& settings) {
    const double tolerance = settings.maxServerTimeDifferenceSeconds;
    // NaN needs its own test: every comparison with it is false, so the later "difference >
    // tolerance" would accept any clock. The fallback of 0 accepts an exact match only.
    if (std::isnan(tolerance) || tolerance < 0) {
        Engine::Log(Engine::LogType::Error, "ServerSyncChecker: the clock tolerance " +
                                                std::to_string(tolerance) + " is not usable; it counts as 0");
        return 0;
    }
    return tolerance;
}

void ServerSyncChecker::DoCallbackIfSynced(std::function<void()> callback, ErrorAction onError,
                                           bool showErrorDialogs, Settings settings) {
    BackendServiceCallManager* backend = BackendServiceCallManager::instance();
    if (!backend) {
        InvokeConnectionError(onError, settings, showErrorDialogs);
        return;
    }
    // Both handlers capture copies, because the answer may arrive after this function has returned
    // and its arguments are gone.
    backend->GetServerTime(
        Moorfield::Services::PlayerID::PlayerID::GetPlayerID(),
        [callback, onError, settings, showErrorDialogs](const Engine::Json& reply) {
            // Starts at MinValue, so a reply without a time and one that fails to parse end in the
            // same branch below. The try covers the parsing only; an exception from the caller's
            // callback is not turned into a connection error.
            Engine::DateTime serverTime;
            try {
                if (std::optional<std::string> text = ServerTimeText(reply))
                    serverTime = BackendServiceCallManager::ParseServerDateLocal(*text);
            } catch (const std::exception&) {
                serverTime = Engine::DateTime::MinValue();
            }
            if (serverTime == Engine::DateTime::MinValue()) {
                InvokeConnectionError(onError, settings, showErrorDialogs);
                return;
            }
            CalculateServerSyncStatus(serverTime, callback, onError, settings, showErrorDialogs);
        },
        [callback, onError, settings, showErrorDialogs](const BackendError& error) {
            // A failed call can still tell the server's time. The clock is then checked as usual,
            // and the callback runs if it agrees.
            if (error.serverTime == Engine::DateTime::MinValue()) {
                InvokeConnectionError(onError, settings, showErrorDialogs);
                return;
            }
            CalculateServerSyncStatus(error.serverTime, callback, onError, settings, showErrorDialogs);
        });
}

void ServerSyncChecker::CalculateServerSyncStatus(Engine::DateTime serverTime,
                                                  const std::function<void()>& callback,
                                                  const ErrorAction& onError, const Settings& settings,
                                                  bool showErrorDialogs) {
    // Positive when the device is ahead, negative when it is behind; fabs treats both alike. With
    // a tolerance of 300, a device 120 s ahead passes, one 301 s behind gives -301 and fails, and
    // a difference of exactly 300 still passes.
    const double difference = (Engine::DateTime::UtcNow() - serverTime).TotalSeconds();
    if (std::fabs(difference) > MaxServerTimeDifferenceSeconds(settings)) {
        InvokeClockError(onError, settings, showErrorDialogs);
        return;
    }
    if (callback)
        callback();
}

void ServerSyncChecker::InvokeClockError(const ErrorAction& onError, const Settings& settings,
                                         bool showErrorDialogs) {
    // The dialog and onError are independent: either may be absent without stopping the other.
    if (showErrorDialogs)
        ShowErrorDialog(settings, true);
    if (onError)
        onError(ServerSyncResult::ClockError);
}

void ServerSyncChecker::InvokeConnectionError(const ErrorAction& onError, const Settings& settings,
                                              bool showErrorDialogs) {
    if (showErrorDialogs)
        ShowErrorDialog(settings, false);
    if (onError)
        onError(ServerSyncResult::ConnectionError);
}

void ServerSyncChecker::ShowErrorDialog(const Settings& settings, bool clockError) {
    // A copy: the dialog may replace the installed one while it opens.
    const ErrorDialog dialog = InstalledDialog();
    if (!dialog) {
        Engine::Log(Engine::LogType::Warning, "ServerSyncChecker: no dialog to show the error in");
        return;
    }
    // Missing texts suppress only the dialog; the caller still calls onError afterwards.
    if (!settings.texts) {
        Engine::Log(Engine::LogType::Warning, "ServerSyncChecker: the error dialog has no dialog or texts");
        return;
    }
    const ErrorTexts& texts = *settings.texts;
    dialog(texts.title, clockError ? texts.clockOutOfSync : texts.cannotContactServer, texts.ok);
}
