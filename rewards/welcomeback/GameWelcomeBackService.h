#pragma once
// The welcome back: when the player returns (the start of a session, a switch
// between the permanent game and an event, a return from the background) it
// measures how long they were away and shows what their automated businesses
// earned meanwhile, in the plain dialog or in the one with the video offer.
//
// It pays nothing itself: the player-data service pays the earnings when a
// content becomes active, the automated businesses when they catch up after a
// resume; the dialog only shows the amount that was credited. Two flags are
// read elsewhere: whether the time away of the last resume has been worked
// out (the businesses wait for it) and whether a welcome-back dialog is open
// (the screen manager's interruption checks).
//
// What this service reads of subsystems that come later, or of the boot (the
// game controller, the season's reset and finale, the ad mediation, the
// event-loading dialog), comes through hooks() that the boot installs; an
// empty hook reads as "not running" / "none".
//
// Threading: main thread only.

#include <functional>

#include "core/ServiceBase.h"
#include "data/records/UserDataContent.h"
#include "economy/ports/WelcomeBackService.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"

class DialogBase;

namespace Services {

class GameWelcomeBackService : public ServiceBase, public WelcomeBackService {
public:
    static constexpr const char* DIALOG_NAME = "WelcomeBackDialog";

    struct Hooks {
        // The game controller exists and has finished initializing.
        std::function<bool()> gameControllerReady;
        // The season's last-season reset is running.
        std::function<bool()> lastSeasonResetRunning;
        // Seconds left on the season finale's boss fight (0 or less: none running).
        std::function<double()> bossFightSecondsRemaining;
        // The event-loading dialog is switching the content mode.
        std::function<bool()> switchingContent;
        // An ad mediation that can play a rewarded video is installed. Without
        // one the video offer is never made: the plain dialog opens.
        std::function<bool()> rewardedVideosAvailable;
    };
    static Hooks& hooks();

    // The running service; made on the service manager's node when there is
    // none (null without a service manager).
    static GameWelcomeBackService* instance();

    void Initialize() override;

    bool didCalculateTimeAway() const override { return _didCalculateTimeAway; }
    bool DidCalculateTimeAway() const { return _didCalculateTimeAway; }
    bool IsDialogActive() const { return _dialogIsOpen; }
    void DelayContentWelcomeBack(bool delay) { _shouldDelayContentChangeWelcomeBack = delay; }

    // This session's start minus the previous one's: the time away the start-up shows.
    Engine::TimeSpan SessionTimeAway() const;
    void OnPause(bool paused);
    void CheckWelcomeBack(Engine::TimeSpan timeAway, std::function<void()> onFinished);
    void HandleContentChanged(UserDataContent next, UserDataContent previous);
    bool ShouldShowWelcomeBack(Engine::TimeSpan timeAway, double cashWhileAway) const;
    bool ShouldShowWithAd(Engine::TimeSpan timeAway, UserDataContent content) const;
    void ShowDialog(UserDataContent content, bool allowAd, Engine::TimeSpan timeAway, double cash,
                    std::function<void()> onFinished);

    static Engine::TimeSpan MinTimeSpan(UserDataContent content);
    static Engine::TimeSpan MaxTimeSpan(UserDataContent content);
    static int32_t VideoMultiplier(UserDataContent content);
    static bool AreAdsEnabled(UserDataContent content);

    // Raised with the dialog each time a welcome-back dialog has been filled.
    Engine::Event<DialogBase*> onDialogShown;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine SubscribeWhenPlayerDataReady();
    Engine::Routine DelayedWelcomeBack(Engine::TimeSpan timeAway);
    Engine::Routine PauseRoutine(bool paused);
    void DialogEnded(const std::function<void()>& onFinished);

    bool _initializeCalled = false;
    bool _didCalculateTimeAway = false;
    bool _dialogIsOpen = false;
    bool _shouldDelayContentChangeWelcomeBack = false;
    Engine::RoutineHandle _delayedWelcomeBackRoutine;
    Engine::RoutineHandle _pauseRoutine;
    Engine::Subscription _contentChanged;
    Engine::Subscription _dialogClosed;
};

}  // namespace Services
