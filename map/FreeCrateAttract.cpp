/*
 * Polls each frame until the game data and the screen manager are there, then lives on events: a
 * finished screen transition, a collected crate, a content switch and a game-clock trigger. A
 * collected crate hides the hint and arms the trigger; the trigger's firing and the other events
 * lead to the subclass's TryActivate. A tap takes its own path through OnButtonClicked to the
 * store. The event and trigger callbacks hold an Engine::Ref and test it first, so one that
 * outlives the component does nothing.
 */
#include "map/FreeCrateAttract.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "core/Debug.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "player/ports/ContentMode.h"
#include "ui/GameScreenManager.h"

using Moorfield::Core::Debug;

FreeCrateAttract::Rules& FreeCrateAttract::rules() {
    return Engine::Wired<Rules>("map");
}

// Asks for the frame walk only until the data is ready.
FreeCrateAttract::FreeCrateAttract() {
    SetUpdateEnabled(true);
}

FreeCrateAttract::~FreeCrateAttract() = default;

void FreeCrateAttract::Update() {
    if (_started)
        return;
    if (rules().dataReady && !rules().dataReady())
        return;
    // Begin subscribes to the screen manager and checks the current screen, so the start waits for
    // it and tries again on the next update.
    if (GameScreenManager::instance() == nullptr)
        return;
    Begin();
}

void FreeCrateAttract::Begin() {
    // Raised first, so that a further Update returns early and the subscriptions are made once.
    _started = true;
    SetUpdateEnabled(false);
    OnStarted();
    Engine::Ref<FreeCrateAttract> self(this);
    if (GameScreenManager* screens = GameScreenManager::instance()) {
        _subscriptions.push_back(
            screens->onScreenTransitionFinished.Subscribe([self](ScreenID, ScreenID current) {
                if (FreeCrateAttract* alive = self.Get())
                    alive->OnScreenTransitionFinished(current);
            }));
    }
    if (rules().freeCrateCollected) {
        if (Engine::Subscribable<>* collected = rules().freeCrateCollected()) {
            _subscriptions.push_back(collected->Subscribe([self] {
                if (FreeCrateAttract* alive = self.Get())
                    alive->OnFreeCrateCollected();
            }));
        }
    }
    if (ContentMode* content = ContentMode::instance()) {
        _subscriptions.push_back(
            content->onContentChanged().Subscribe([self](UserDataContent, UserDataContent) {
                if (FreeCrateAttract* alive = self.Get())
                    alive->OnContentChangedHandler();
            }));
    }
    // The screen already open sends no new transition event, so the first check is made by hand,
    // once OnStarted has run.
    TryActivate(CurrentScreen());
}

void FreeCrateAttract::OnDestroy() {
    // The subscriptions end themselves; a pending trigger only re-checks a hint
    // that still lives.
    _subscriptions.clear();
}

// With 3600 seconds left the re-check falls due in an hour; without a timeUntilFreeCrate rule the
// wait is 0 and it is due at once.
void FreeCrateAttract::OnFreeCrateCollected() {
    Hide();
    CreateCrateReadyTrigger(RemainingSeconds());
}

void FreeCrateAttract::OnContentChangedHandler() {
    // An exception from the check is logged here and does not travel back into the content event.
    try {
        TryActivate(CurrentScreen());
    } catch (const std::exception& e) {
        Debug::LogError(std::string(LogName()) + ".OnContentChangedHandler:\n" + e.what());
    }
}

void FreeCrateAttract::OnButtonClicked() {
    if (rules().goalPlotPointPending && rules().goalPlotPointPending())
        return;
    GameScreenManager* screens = GameScreenManager::instance();
    // An installed rule decides alone, even without a screen manager, so the pointer still needs
    // its own test below.
    const bool safe = rules().isSafeForInterruption ? rules().isSafeForInterruption()
                                                    : screens != nullptr && screens->IsSafeForInterruption();
    if (!safe || screens == nullptr)
        return;
    screens->ShowScreen(ScreenID::Store);
    if (rules().playOpenMenu)
        rules().playOpenMenu();
    if (rules().playRedArrow)
        rules().playRedArrow();
    OnStoreOpened();
}

void FreeCrateAttract::Hide() {
    if (Engine::Node* box = container.Get())
        box->SetActive(false);
}

ScreenID FreeCrateAttract::CurrentScreen() const {
    const GameScreenManager* screens = GameScreenManager::instance();
    return screens != nullptr ? screens->currentScreenID() : ScreenID::None;
}

bool FreeCrateAttract::ContentIsPermanent() const {
    // Without a content mode the game counts as permanent.
    const ContentMode* content = ContentMode::instance();
    return content == nullptr || content->contentMode() == UserDataContent::Permanent;
}

double FreeCrateAttract::RemainingSeconds() const {
    const double seconds = rules().timeUntilFreeCrate ? rules().timeUntilFreeCrate() : 0.0;
    // A remaining time that is not a number counts as ready rather than arming
    // a trigger at no definite time.
    return std::isnan(seconds) ? 0.0 : seconds;
}

void FreeCrateAttract::CreateCrateReadyTrigger(double seconds) {
    TimerService* clock = TimerService::instance();
    if (clock == nullptr) {
        Debug::LogWarning(std::string(LogName()) + ": no game clock for the crate-ready trigger");
        return;
    }
    // An infinite wait is clamped to the largest span the clock can hold.
    const double span = std::isfinite(seconds) ? std::max(seconds, 0.0) : 10.0 * 365 * 24 * 3600;
    const Engine::DateTime now = clock->now();
    Engine::Ref<FreeCrateAttract> self(this);
    // Each arming takes the next number and its callback keeps a copy. If trigger 1 still fires
    // after trigger 2 was armed, 1 no longer matches 2 and the stored handle is not cleared.
    const uint64_t generation = ++_triggerGeneration;
    _crateReadyTrigger = clock->CreateTrigger(
        now, now.AddSeconds(span),
        [self, generation] {
            if (FreeCrateAttract* alive = self.Get()) {
                // A trigger replaced by a newer one only re-checks; the newer handle stays.
                if (generation == alive->_triggerGeneration)
                    alive->_crateReadyTrigger = nullptr;
                alive->TryActivate(alive->CurrentScreen());
            }
        },
        false, {}, false, false, -1);
    if (_crateReadyTrigger)
        _crateReadyTrigger->id = kCrateReadyTriggerId;
}
