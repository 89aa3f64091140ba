#pragma once
// The game program's console side while it runs: the status line (frame,
// scene, services, clock, the player's cash and businesses), printed when
// what it shows changes (at most once a second), the
// boot's time limit, what the player must hear of failing saves and the first
// purchase, and the quit: on a signal (Ctrl-C, a closed terminal or output),
// after --seconds in Main or --frames-in-main frames, or when the boot does
// not reach Main in time. Online the quit saves to the cloud first.
//
// Threading: main thread (the signal handler only raises a flag).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/game/BusinessDesk.h"
#include "apps/game/Terminal.h"
#include "engine/Component.h"

class Business;
namespace Moorfield::GenericStore {
class GSError;
}

namespace Game {

// A boot that has not reached Main this many seconds after it began ends the run.
constexpr double kBootLimitSeconds = 120;

// Ctrl-C, TERM, a closed terminal (HUP) or output (PIPE) quit the game as "q" does.
void InstallQuitSignals();
// Online the quit waits (a while) for the cloud save.
void SetQuitSavesToTheCloud(bool online);
// Saves (online, to the cloud too, waiting for its answer) and ends the
// application: every quit of the player's (q, a signal, a closed window, the
// end of --seconds) comes here. Asked again while the cloud save runs, it
// quits without waiting.
void QuitGame();
// Prints what the cloud got of the quit's save.
void TellCloudSave(const std::optional<Moorfield::GenericStore::GSError>& error);
// Whether the game has reached Main (isInitialized) at least once in this run.
bool EverReachedMain();

// The status line when what it shows changed: frame, scene, services running,
// clock state, the player's cash and businesses; once per boot, what the
// design data load brought.
class StatusLine final : public Engine::Component {
public:
    StatusLine() { SetUpdateEnabled(true); }
    bool reachedMain = false;
    bool dataReported = false;
    // The boot's own dialogs have gone with it and the terminal no longer looks for them.
    bool bootDialogsForgotten = false;
    // Whether the first business was bought when last looked at (a tap lands a frame later).
    bool firstBought = false;
    double bootStartedAt = 0;
    double runSeconds = 0;
    long long framesInMain = -1;

protected:
    void Update() override;

private:
    // Says once when the first business becomes bought, by a tap or a script.
    void TellFirstPurchase();
    // A save that fails is the player's business, not only the log's: told once
    // when saving starts to fail, and once when it works again.
    void TellSaveTrouble();

    // What the line is made of; equal readings make equal lines.
    struct Reading {
        enum class Clock { None, RealTime, Simulated };
        std::string scene;
        int running = 0;
        int total = 0;
        Clock clock = Clock::None;
        bool serverTime = false;
        bool initialized = false;
        PlayerStatusReading player;
        bool operator==(const Reading&) const = default;
    };
    Reading reading_;
    // The reading of the line printed last; none before the first.
    std::optional<Reading> printedReading_;

    int64_t seenReports_ = 0;
    std::weak_ptr<Business> firstBusiness_;
    PlayerStatusRecords statusRecords_;
    bool saveTroubleTold_ = false;
    static constexpr double kCheckSeconds = 0.25;
    double nextCheck_ = 0;
    ChangeGate changes_{1.0};
    double quitAt_ = 0;
    bool quitting_ = false;
};

}  // namespace Game
