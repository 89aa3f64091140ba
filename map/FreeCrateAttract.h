#pragma once
// FreeCrateAttract: what the map's two free-crate hints share. Both wait for
// the game data, then follow the screen transitions, the collection of the
// free timer crate and the content switches; both keep one game-clock
// trigger that re-checks them when the crate becomes ready, and both lead a
// tap to the store. TimerTrunkAttract and BubbleStoreNotification decide
// what they show.
//
// What the hints need of the player's data, the goals, the audio and the
// store screen comes through the rules, installed by the boot.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/TimerService.h"
#include "data/records/ScreenID.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Fields.h"
#include "engine/Object.h"

class FreeCrateAttract : public Engine::SerializableComponent {
public:
    struct Rules {
        // DataManager exists and is initialized; none: ready.
        std::function<bool()> dataReady;
        // UserData::lastCrateCollectTime is the minimum date.
        std::function<bool()> freeCrateNeverCollected;
        // UserDataService::timeUntilFreeCrate, in seconds.
        std::function<double()> timeUntilFreeCrate;
        // UserData::onFreeCrateCollected of the current player; none: not followed.
        std::function<Engine::Subscribable<>*()> freeCrateCollected;
        // GoalService::goalPlotPointPending.
        std::function<bool()> goalPlotPointPending;
        // ScreenManager::IsSafeForInterruption; none: the screen manager's own.
        std::function<bool()> isSafeForInterruption;
        // The open-menu sound once, then the red-arrow sound.
        std::function<void()> playOpenMenu;
        std::function<void()> playRedArrow;
        // StoreScreen::ScrollToTrunkList of the timer crates after the delay.
        std::function<void(float)> scrollToTrunkList;
    };

    static constexpr const char* kCrateReadyTriggerId = "TRUNK ATTRACT CRATE READY";

    // --- set in the scene ---
    Engine::NodeReference container;
    float storeScrollDelay = 0.1f;

    static Rules& rules();

    FreeCrateAttract();
    ~FreeCrateAttract() override;

    const TimerService::TimerEventRequestPtr& crateReadyTrigger() const { return _crateReadyTrigger; }
    bool started() const { return _started; }

    // Re-checks the hint for the screen shown.
    virtual void TryActivate(ScreenID screen) = 0;
    void OnButtonClicked();

    void OnScreenTransitionFinished(ScreenID current) { TryActivate(current); }
    void OnFreeCrateCollected();
    void OnContentChangedHandler();

protected:
    // The shared designer fields, registered on each hint's own type.
    template <class T>
    static std::vector<Engine::FieldDescription> SharedFields() {
        return {Engine::Fields::Field<T, Engine::NodeReference>("container", &T::container),
                Engine::Fields::Field<T, float>("storeScrollDelay", &T::storeScrollDelay, 0.1f)};
    }

    void Update() override;
    void OnDestroy() override;

    // Runs once the data is ready, before the first TryActivate.
    virtual void OnStarted() {}
    // The tap's last step, after the store was opened.
    virtual void OnStoreOpened() = 0;
    // The name used in the content handler's error.
    virtual const char* LogName() const = 0;

    void Hide();
    ScreenID CurrentScreen() const;
    bool ContentIsPermanent() const;
    double RemainingSeconds() const;
    // Arms the one-shot trigger at now + seconds; the handle replaces the stored one.
    void CreateCrateReadyTrigger(double seconds);
    std::vector<Engine::Subscription>& subscriptions() { return _subscriptions; }

private:
    void Begin();

    bool _started = false;
    uint64_t _triggerGeneration = 0;
    TimerService::TimerEventRequestPtr _crateReadyTrigger;
    std::vector<Engine::Subscription> _subscriptions;
};
