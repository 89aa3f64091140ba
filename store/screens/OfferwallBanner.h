#pragma once
// The store's banner to the offer wall, where the player earns ZoltCoins. It
// greys itself out while the offer wall has no content ready, shows a sale
// pill with a count-down while the offer wall runs a sale, asks for fresh
// content at most once per update interval from store entry, and on a tap
// opens the offer wall, or explains that it is not connected. Whether it shows
// at all is the A/B value of its data (OfferwallBannerData); the store screen
// shows the banner's parent only then (ShouldShowBanner), and while the game
// has no offer wall (StoreSectionServices::offerwall null) it stays hidden.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class GrayScaleUI;
class OfferwallBannerData;
class StoreOfferwall;

class OfferwallBanner : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _titleShadowText, _saleTitleText, _timerText,
        _goBtnText;
    int32_t updateCardInterval = 20;
    Engine::NodeReference _salePill;
    Engine::ComponentReference<Engine::Button> _goButton;
    Engine::Color _grayColor{0.5f, 0.5f, 0.5f, 1};

    void Initialize();
    void OnScreenEnter();
    void OnCardPressed();
    void GrayOutBanner();
    void UpdateSalePillStatus();
    void UpdateGoButtonState();
    // Starts the periodic refresh when it is not running.
    void UpdateBannerCheck();
    void PrintDebugLog(const std::string&) {}

    // Whether the store shows the banner: the offer wall exists and the
    // data's A/B value "ShowFreeZoltcoinBundle" (default on) says so; the
    // value is kept on the data.
    static bool ShouldShowBanner(OfferwallBannerData* data, const StoreOfferwall* offerwall);

    bool isInitialized() const { return _isInitialized; }
    bool periodicRefreshRunning() const { return _refreshRunning; }
    Engine::DateTime lastRequest() const { return _lastRequest; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StopPeriodicRefresh() { _refreshRunning = false; }

    std::vector<GrayScaleUI*> grayScaleObjects;
    Engine::Color _defaultTitleColor{1, 1, 1, 1};
    float _timer = 0;
    bool _shouldGrayOut = false;
    Engine::DateTime _lastRequest;
    bool _refreshRunning = false;
    double _refreshElapsed = 0;
    bool _isInitialized = false;
    Engine::Subscription _goClick;
};
