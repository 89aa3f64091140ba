#pragma once
// One silent sign-in to the platform game services at boot: the boot waits
// while waitForGameServices holds; the account flow clears it when it is done
// with the result.
//
// Threading: main thread.

struct SilentBootRaceHandler {
    SilentBootRaceHandler() = default;
    explicit SilentBootRaceHandler(bool silent) : isSilentBoot(silent), waitForGameServices(silent) {}
    void StopWaitingForGameServices() { waitForGameServices = false; }

    bool isSilentBoot = true;
    volatile bool waitForGameServices = true;
};
