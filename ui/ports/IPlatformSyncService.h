#pragma once
// IPlatformSyncService: the link between the player's save and the platform's
// game-services account, as the settings dialog uses it, together with the
// few calls of the native game-services kit the dialog makes (the signed-in
// query, the achievements view and the kit's sign-in outcome).
//
// The accounts subsystem installs the implementation; with none installed,
// instance() is null and the dialog treats the player as signed out.
//
// Threading: main thread; the kit's outcomes arrive on it.

#include <functional>
#include <string>

#include "engine/Event.h"

class IPlatformSyncService {
public:
    virtual ~IPlatformSyncService() = default;

    static IPlatformSyncService* instance();
    // Installs the service (null removes it); the caller keeps ownership.
    static void SetInstance(IPlatformSyncService* service);

    // Raised whenever the link between the save and the account changes.
    virtual Engine::Subscribable<>& OnAccountLinkedUpdate() = 0;

    // Starts the interactive sign-in; its outcome is raised on
    // onGameServicesAuthStatusChanged.
    virtual void AuthenticateWithGameServices() = 0;
    // Hands the outcome of a sign-in to the linking: completion runs once the
    // link is settled; the race handler (may be empty) runs when another
    // device's save wins.
    virtual void OnGameServicesAuthResponseReceivedHandler(bool success, const std::string& error,
                                                           std::function<void()> completion,
                                                           std::function<void()> raceHandler) = 0;
    // Unlinks the account from the save and signs out.
    virtual void UnlinkGameServicesId() = 0;
    // The flow that links this device to a save of another device.
    virtual void StartLinkDeviceWorkflow() = 0;

    // --- the game-services kit ---
    virtual bool isSignedInToGameServices() const = 0;
    // Raised with (signed in, error text; empty on success) when the kit's sign-in state changes.
    virtual Engine::Subscribable<bool, std::string>& onGameServicesAuthStatusChanged() = 0;
    // Shows the kit's achievements view; its result is not reported.
    virtual void ShowAchievements() = 0;
};
