#pragma once
// LiquorAdController: Pemble and his camera crew, who pop up beside a business
// panel and offer liquor for a rewarded video. It decides when Pemble may
// appear (a video, the season, the time, the A/B switch), keeps the next
// appearance time in the player's data with the one-shot game-clock trigger
// "LIQUOR AD TIMER", spawns Pemble from his blueprint under a host on the map
// (MapCameraCrewParent), runs the offer and the ad and pays the reward.
//
// What it needs of the ad mediation, its liquor-ad settings, the dialogs, the
// crash reporter and the ascension events comes through its rules, installed
// by the boot; the game clock, the content mode, the season index and the
// wallet are the running services'. Without a video available Pemble stays
// burrowed; without a blueprint or a host nothing is spawned.
//
// Register with RegisterMapTypes; a component of the map screen.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "core/tasks/TaskManager.h"
#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class LiquorAdCameraCrew;
class MapCameraCrewParent;
namespace Engine {
class Blueprint;
}

class LiquorAdController : public Engine::SerializableComponent {
public:
    // The ad mediation's liquor-ad information.
    struct SoftCurrencyAdInfo {
        double softCurrencyVideoAdInterval = 0;  // seconds between appearances
        double softCurrencyVideoAdReward = 0;    // liquor per video
        int32_t softCurrencyVideoAdUnlockSeason = 0;
        bool canVideoCrewAppear = false;
    };
    struct Rules {
        // AdMediation::isAdAvailable (or the editor) and its availability report.
        std::function<bool()> isAdAvailable;
        std::function<Engine::Subscribable<>*()> videoAvailabilityChanged;
        std::function<SoftCurrencyAdInfo()> adInfo;
        // UserData::liquorAdAvailableTime of the current content, read and written.
        std::function<Engine::DateTime()> liquorAdAvailableTime;
        std::function<void(Engine::DateTime)> setLiquorAdAvailableTime;
        // UserDataService::onAscensionStarted and onAscensionFinished.
        std::function<Engine::Subscribable<>*()> ascensionStarted, ascensionFinished;
        // Opens "LiquorAdConfirmDialog" with the watch and decline callbacks and the forced flag.
        std::function<void(std::function<void()>, std::function<void()>, bool)> openConfirmDialog;
        // AdMediation::ShowRewardedVideoAd with the placement of AD_PLACEMENT_TRIGGER; the
        // mediation answers through GiveVideoReward or HandleVideoRewardFailed.
        std::function<void(LiquorAdController&)> showRewardedVideo;
        std::function<void()> openSuccessDialog;
        // The crash report of a failed video, then "BasicDialog" with the video error texts.
        std::function<void(const std::string&)> reportFailure;
        std::function<void()> openVideoErrorDialog;
        std::function<void()> playCameraCrewSound;
        // Pemble's blueprint when the scene sets none (the shipped map's is in the prefabs).
        std::function<std::shared_ptr<Engine::Blueprint>()> pembleBlueprint;
    };
    static Rules& rules();

    static constexpr const char* AD_PLACEMENT_TRIGGER = "LiquorAd";
    static constexpr const char* TIMER_ID = "LIQUOR AD TIMER";
    static constexpr const char* SOURCE = "softCurrencyAd";

    // --- set in the scene ---
    std::shared_ptr<Engine::Blueprint> pembleBlueprint;
    Engine::ComponentReference<MapCameraCrewParent> pembleParent, pembleParentBackup;

    static void RegisterType();

    // Once per map (MapScreen::Initialize).
    void Initialize();
    bool AllRequirementsMet() const;
    void OnPemblePressed(bool forced);
    // The ad mediation's answers.
    const char* Source() const { return SOURCE; }
    void GiveVideoReward(bool hasError);
    void HandleVideoRewardFailed(const std::string& error);
    // The map's sequences hide Pemble and show him again.
    void Hide();
    void Show();
    void SimulateTime(double seconds);
    void SkipTime(double hours);

    // The host Pemble goes under: the primary, else the backup, else the
    // first live host of the scene (which then becomes the primary).
    MapCameraCrewParent* PembleParent();
    void SetPembleParent(MapCameraCrewParent* parent);

    LiquorAdCameraCrew* pembleInstance() const { return _pembleInstance.Get(); }
    const TimerService::TimerEventRequestPtr& timerRequest() const { return _timerRequest; }
    void RefreshPemble();

protected:
    void OnDestroy() override;

private:
    void InitializePemble();
    void ScheduleNextPemblePopup();
    void ListenForTimeRequirement();
    void CreatePemble();
    void DestroyPemble();
    void BurrowPemble();
    void CancelTimer();
    void OnContentChanged();
    double Interval() const;
    bool SeasonRequirementMet(const SoftCurrencyAdInfo& info) const;
    Engine::DateTime AvailableTime() const;
    void SetAvailableTime(Engine::DateTime time);
    void MoveScheduleEarlier(Engine::DateTime available, double seconds);
    static Engine::Routine EndOfFrameThenInitialize(Engine::Ref<LiquorAdController> self);

    Engine::Ref<LiquorAdCameraCrew> _pembleInstance;
    TimerService::TimerEventRequestPtr _timerRequest;
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> _contentSwitchTask;
    std::vector<Engine::Subscription> _subscriptions;
    bool _initialized = false;
};
