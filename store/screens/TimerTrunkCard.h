#pragma once
// TimerTrunkCard: the store's card of the season's free timer crate, which
// the player may open once per interval. While the interval runs it counts
// down (a bar and the time left, stepped once a second); once it has run out
// it shows its claim look and ready mark. A tap checks the device clock
// against the backend's time and opens the crate when the interval has
// passed; every attempt is reported to OnTimerTrunkCardPressed, so that a
// tutorial can force the first opening. Opening counts the crate, which
// restarts the interval; the crate dialog's close redraws the card into its
// count-down.
//
// The card is ready from the instant the last collection plus the interval
// is reached (the refresh and the count-down agree on that instant); opening
// cuts the interval to whole seconds.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "app/ServerSyncChecker.h"
#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "store/screens/IStoreTrunkCardDisplay.h"

class TimerTrunkCard : public Engine::SerializableComponent, public IStoreTrunkCardDisplay {
public:
    enum class OpenResult { Success = 0, ClockError = 1, ConnectionError = 2, Cooldown = 3 };

    // What the card reaches of the game; empty members use the program's own.
    struct Services {
        // TimerService::now.
        std::function<Engine::DateTime()> now;
        // UserData::lastCrateCollectTime of the current content, and its setter.
        std::function<Engine::DateTime()> lastCrateCollectTime;
        std::function<void(Engine::DateTime)> setLastCrateCollectTime;
        // The interval in seconds (the event balance's in the event).
        std::function<double()> intervalSeconds;
        // TimerService::ForceUpdateNow; false when there is no game clock.
        std::function<bool()> forceUpdateNow;
        // ServerSyncChecker::DoCallbackIfSynced with the design data's settings.
        std::function<void(std::function<void()>, ServerSyncChecker::ErrorAction, bool showErrorDialogs)>
            checkClock;
        // RewardAndShowCrateDialog with the card's arguments; onClosed when the dialog closes.
        std::function<void(const std::shared_ptr<CrateData>&, std::function<void()> onClosed)> openCrate;
        // The "TimerCrateReset" action with its source.
        std::function<void(const std::string& source)> sendReset;
    };
    static Services& services();

    // Raised after every open attempt, with the card and the result.
    static Engine::Event<TimerTrunkCard*, OpenResult>& OnTimerTrunkCardPressed();
    // Whether the clock check shows its error dialogs (a tutorial clears it).
    static bool& showErrorDialogs();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _background;
    Engine::ComponentReference<Engine::RichText> _cardQuantityText;
    Engine::ComponentReference<Engine::RichText> _liquorQuantityText;
    Engine::ComponentReference<Engine::Image> _liquorIcon;
    Engine::ComponentReference<Engine::RichText> _trunkNameText;
    Engine::ComponentReference<Engine::Image> _frameBackground;
    Engine::ComponentReference<Engine::Image> _trunkImage;
    Engine::ComponentReference<Engine::Slider> _progressBar;
    Engine::ComponentReference<Engine::RichText> _timerText;
    float _minPercentToShowProgress = 0.015f;
    Engine::NodeReference _claimButton;
    Engine::ComponentReference<Engine::Image> _notificationImage;
    Engine::ComponentReference<Engine::Button> _trunkButton;
    // Optional: opens what the crate may give and its odds ("CrateContentsDialog").
    Engine::ComponentReference<Engine::Button> _oddsButton;
    Engine::ComponentReference<Engine::RichText> _oddsButtonText;
    // Optional: the caption over the count-down, and the claim look's text.
    Engine::ComponentReference<Engine::RichText> _nextText;
    Engine::ComponentReference<Engine::RichText> _claimText;

    // IStoreTrunkCardDisplay
    void Setup(const SeasonalStoreCrateData& data, CrateCallback callback) override;
    void Refresh() override;
    void OnScreenEnter() override { Refresh(); }
    // Hides the ready mark until the next refresh.
    void UpdateNotifications() override;
    bool CompareCrateData(const CrateData* crate) const override;
    std::shared_ptr<CrateData> GetCrateData() const override;
    void OnCardPressed(std::function<void()> onComplete = nullptr) override;
    Engine::Node* cardNode() override { return node(); }
    Engine::RectTransform* cardTransform() override;

    void TryOpenTrunk(std::function<void(OpenResult)> onResult);
    void AttemptOpenTrunk(const std::function<void(OpenResult)>& onResult);
    // Opens the crate without any check.
    void ForceOpenTrunk();
    // Repairs a last collection in the future: sets it to now.
    void ResetCreateTimer();
    // The most liquor one liquor item of the crate gives; 0 without one.
    double GetLiquorReward() const;
    void UpdateLiquorText();

    bool isReady() const { return _ready; }
    bool isCountingDown() const { return _updateRoutine && !_updateRoutine.IsDone(); }
    bool waitingForServerResponse() const { return _waitingForServerResponse; }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    Engine::Routine CountDown();
    double Interval() const;
    Engine::DateTime Now() const;
    Engine::DateTime LastCollect() const;

    SeasonalStoreCrateData _seasonalStoreCrateData;
    bool _hasEntry = false;
    CrateCallback _callback;
    Engine::RoutineHandle _updateRoutine;
    bool _waitingForServerResponse = false;
    bool _ready = false;
    Engine::Subscription _buttonClick, _oddsClick;
};
