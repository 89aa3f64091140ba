#pragma once
// BackendServiceCallManager: the signed backend client, as the app shell calls
// it. Each request calls exactly one of its two actions, on the main thread.
// The backend-client subsystem installs the implementation; until then (and in
// tests that install none) instance() is null.
//
// Threading: main thread.

#include <functional>
#include <stdexcept>
#include <string>

#include "app/records/BackendError.h"
#include "engine/DateTime.h"
#include "engine/Json.h"

class BackendServiceCallManager {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;
    using AuxiliaryDataHandler = std::function<void(const Engine::Json& value)>;

    // A backend error as a failure of an awaited call: "[TYPE] description -
    // server time", with the error's type kept as ErrorType.
    class BackendException : public std::runtime_error {
    public:
        explicit BackendException(BackendError error)
            : std::runtime_error("[" + BackendError::TypeName(error.errorType) + "] " +
                                 error.errorDescription + " - " + error.serverTime.ToString()),
              ErrorType(error.errorType),
              Error(std::move(error)) {}
        BackendError::BackendErrorTypeKey ErrorType;
        BackendError Error;
    };

    virtual ~BackendServiceCallManager() = default;

    static BackendServiceCallManager* instance();
    // Installs the client (null removes it); the caller keeps ownership.
    static void SetInstance(BackendServiceCallManager* manager);

    // From now on every successful reply that carries `key` hands its value to
    // the handler; a key that has a handler keeps the first one.
    virtual void AddAuxiliaryDataHandler(const std::string& key, AuxiliaryDataHandler handler) = 0;
    // Drops the handler of `key` (an object that registered one is going away).
    virtual void RemoveAuxiliaryDataHandler(const std::string& key) = 0;

    // The feature flags; the whole reply goes to onReply.
    virtual void GetFeatureSettings(ReplyAction onReply, ErrorAction onError) = 0;
    // The server's time in Unix seconds, under "unixTime".
    virtual void GetUnixTimeStamp(ReplyAction onReply, ErrorAction onError) = 0;
    // The server's UTC time under "serverTime", as "dd/MM/yyyy HH:mm:ss".
    virtual void GetServerTime(const std::string& playerId, ReplyAction onReply, ErrorAction onError) = 0;

    // The server's metadata: "serverVersion".
    virtual void GetServerMetadata(ReplyAction onReply, ErrorAction onError) = 0;
    // The player's season: an integer "seasonIndex".
    virtual void GetUserSeasonIndex(ReplyAction onReply, ErrorAction onError) = 0;
    // The content version for this player: "assetVersion".
    virtual void GetAssetVersion(const std::string& playerId, ReplyAction onReply, ErrorAction onError) = 0;

    // "dd/MM/yyyy HH:mm:ss" (no kind); any other text logs an error and gives
    // the minimum date.
    static Engine::DateTime ParseServerDateLocal(const std::string& text);
};
