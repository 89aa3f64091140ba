#pragma once
// OfferWallMapScreen: the map's entrance to the free premium-currency offers.
// It shows while the store configuration and the player's season allow it,
// asks the backend for a running offerwall sale at start, on every return to
// the map and on every resume, and switches to the sale look (message and a
// once-a-second countdown) while the sale's window is open. A tap opens the
// offerwall in the sale look, otherwise the free-offers dialog until every
// free-offer credit was received, and the offerwall after that.
//
// A sale date that cannot be read never opens the sale look. What it needs
// of the store configuration, the backend route, the offerwall and the
// free-offers dialog comes through its rules, installed by the boot.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "data/records/ScreenID.h"
#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace Engine {
class RichText;
}

class OfferWallMapScreen : public Engine::SerializableComponent {
public:
    struct Rules {
        // StoreConfigurationData::EntranceVisibleOnMapScreen and minimumRequiredSeason.
        std::function<bool()> entranceVisibleOnMapScreen;
        std::function<int32_t()> minimumRequiredSeason;
        // UserProgressData::seasonIndex of the permanent progress.
        std::function<int32_t()> permanentSeasonIndex;
        // The entrance route: the reply object, or the error's description.
        std::function<void(std::function<void(const Engine::Json&)>, std::function<void(const std::string&)>)>
            requestSaleData;
        // OneTimeOffersState::allFreeOfferCreditsReceived.
        std::function<bool()> allFreeOfferCreditsReceived;
        // Shows the live offerwall (or its not-connected info when it is not ready).
        std::function<void()> showOfferwall;
        // Opens "FreeOffersDialog" and sets it up.
        std::function<void()> openFreeOffers;
        // TimerService::utcNow.
        std::function<Engine::DateTime()> utcNow;
    };

    // --- set in the scene ---
    Engine::NodeReference freeStateObj, SaleStateObj, container;
    Engine::ComponentReference<Engine::RichText> timertext, msgtext;
    // Its tap (ShowOfferWall).
    Engine::ComponentReference<Engine::Button> button;

    static Rules& rules();
    static void RegisterType();

    bool IsSalesOn() const { return _isSalesOn; }
    void SetIsSalesOn(bool on);
    bool visibilityInSetting() const { return _visibilityInSetting; }

    void Setup(bool endOfSeason);
    void CheckVisibility() { Setup(true); }
    void ShowOfferWall();
    void ShowOfferWallDirectly();

    // The reply of the entrance route.
    void HandleSaleReply(const Engine::Json& reply);

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void UpdateSaleDataFromServer();
    void RefreshCountdown();
    void OnScreenTransitionFinished(ScreenID current);

    bool _isSalesOn = false;
    bool _visibilityInSetting = true;
    ScreenID _currentScreenID = ScreenID::None;
    Engine::DateTime _startDate, _endDate;
    double _timer = 0;
    Engine::Subscription _transition, _click;
};
