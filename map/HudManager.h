#pragma once
// HudManager: the frame on top of every main screen, the top strip with the
// three currency bars and the bottom strip with the screen buttons. It shows,
// hides and locks the strips for the screens and sequences, keeps the bars
// current (every balance, offset and content change redraws them), routes the
// bars' add buttons to the store, and hands out the screen objects rewards
// fly to. The scene's first HUD is the instance; a second one destroys its
// own node.
//
// It also holds the season promos' slot bar and the global promo's button,
// which follow the promo controllers themselves, and the season pass's
// button, which follows the running pass.
//
// What the HUD needs of subsystems built later comes through its hooks: the
// store's HUD-button rule, the store screen's scroll to a currency section,
// and the video-ad button's lock.
//
// Threading: main thread.

#include <array>
#include <functional>
#include <vector>

#include "data/records/ScreenID.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "economy/records/CharacterData.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

class CashBar;
class LiquorsBar;
class OfferWallMapScreen;
class ScreenButton;
class ZoltCoinBar;
namespace Features::Promos {
class GlobalPromoButton;
class PromoAttract;
}  // namespace Features::Promos
namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {
class SeasonPassButton;
}
namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace Engine

class VideoAdButton;

class HudManager : public Engine::SerializableComponent {
public:
    struct Hooks {
        // CoreConfigurationData::CanHudButtonBeEnabled for the player; none: every button may be.
        std::function<bool(ScreenID)> canHudButtonBeEnabled;
        // The store screen's scroll to the section of a currency (cash: the crate list).
        std::function<void(UserDataCurrency)> scrollStoreTo;
        // The video-ad button's canTriggerVideoAd.
        std::function<void(bool)> setCanTriggerVideoAd;
        // The event skin's strip colour; none: the default colour stays.
        std::function<std::optional<Engine::Color>()> eventHudColor;
    };

    // --- set in the scene ---
    Engine::ComponentReference<CashBar> cashBar;
    Engine::ComponentReference<ZoltCoinBar> zoltCoinBar;
    Engine::ComponentReference<LiquorsBar> liquorBar;
    Engine::NodeReference effectsContainer;
    Engine::ComponentReference<Engine::CanvasGroup> topHudCanvasGroup, bottomHudCanvasGroup;
    Engine::ComponentReference<Engine::Image> headerBG, headerBGExtension, footerBG, footerBGExtension;
    Engine::Color defaultHudColor{1, 1, 1, 1};
    Engine::ComponentReference<ScreenButton> businessScreenButton, characterScreenButton, storeScreenButton;
    // Opens the settings dialog.
    Engine::ComponentReference<Engine::Button> settingsButton;
    // The season promos' slot bar and the global promo's button (a deep link presses them).
    Engine::ComponentReference<Features::Promos::PromoAttract> promoAttractButton;
    Engine::ComponentReference<Features::Promos::GlobalPromoButton> GlobalPromoButton;
    // The season pass's entry (the introduction waits for it, and clears its flag when it ends).
    Engine::ComponentReference<
        Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassButton>
        seasonPassButton;

    // The video-ad button: set up with the HUD, its tap bound, locked with the screen buttons.
    Engine::ComponentReference<VideoAdButton> videoAdButton;

    Hooks hooks;

    HudManager();
    ~HudManager() override;

    static void RegisterType();
    // The scene's HUD; null when none lives.
    static HudManager* instance();

    // Once, at the bootstrap: the bars' listeners and the first redraw.
    void Initialize();
    void UpdateHud();

    void HideTopHud();
    void HideBottomHud();
    void ShowTopHud(bool allowInteraction);
    void ShowBottomHud(bool allowInteraction);
    void SetTopHudInteractable(bool interactable);
    void SetBottomHudInteractable(bool interactable);

    // The screen buttons' nodes on or off.
    void EnableScreenNavigation();
    void DisableScreenNavigation();
    bool canUseScreenButtons() const { return _canUseScreenButtons; }
    void DisableScreenButtons();
    void ConditionalEnableScreenButtons();
    void ActivateNotificationOnScreenButton(ScreenID screen);
    void DeactivateNotificationOnScreenButton(ScreenID screen);
    void PlayBusinessButtonGlow();
    void PlayCharacterButtonGlow();
    void PlayStoreButtonGlow();
    // The button a reward card or shard flies to; throws std::logic_error for a type it does not map.
    Engine::RectTransform* GetScreenButtonTransfromForUpgradeableType(UpgradeableType type) const;
    Engine::RectTransform* GetScreenButtonTransfromForShardRewardType(ShardData::RewardType type) const;
    // In the order character, business, store.
    std::array<ScreenButton*, 3> screenButtons() const;

    void HandleAddCashButtonPressed();
    void HandleAddZoltCoinsButtonPressed();
    void HandleAddLiquorsButtonPressed();
    // The open-menu sound, then "SettingsDialog", set up once it is ready.
    void OnSettingsButtonPressed();

    void OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent);
    // The offerwall entrance found among the HUD's nodes re-checks whether it shows.
    void CheckOfferWallVisibility();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool StoreUnlocked() const;
    void OpenStoreFor(UserDataCurrency currency);

    Engine::Ref<OfferWallMapScreen> _offerWallBtnMapScreen;
    bool _canUseScreenButtons = true;
    bool _initialized = false;
    std::vector<Engine::Subscription> _subscriptions;
};
