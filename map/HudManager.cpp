/*
 * Keeps one HUD in force and connects its bars, buttons and strips to the game. The constructor
 * enters each HUD in a shared table; instance() picks a live one from it, and Awake uses that to
 * turn away a second HUD. Initialize hands rules to the bars and screen buttons and subscribes to
 * the wallet, offsets, content mode and screen transitions. Balance and offset changes end in
 * UpdateHud; content changes also retint the strips and re-enable the buttons. The add buttons go
 * through OpenStoreFor unless a bar's interaction override takes the press.
 */
#include "map/HudManager.h"
#include "map/VideoAdButton.h"

#include <stdexcept>

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/ports/Wallet.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "map/CurrencyBars.h"
#include "map/GameBadgeNotificationService.h"
#include "map/OfferWallMapScreen.h"
#include "map/ScreenButton.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "promos/GlobalPromoButton.h"
#include "promos/PromoAttract.h"
#include "seasonpass/ui/SeasonPassButton.h"
#include "ui/GameScreenManager.h"
#include "ui/SettingsDialog.h"
#include "ui/ports/AudioController.h"

using Moorfield::Core::Debug;
using Moorfield::Services::Telvar::GameActionEvent;
using Moorfield::Services::Telvar::Telvar;

namespace {

HudManager*& Stored() {
    return Engine::Wired<HudManager*>("map");
}

// Holds every HUD from constructor to destructor, in construction order, awake or not, so
// instance() can find one that has not stored itself yet.
std::vector<HudManager*>& Live() {
    return Engine::Wired<std::vector<HudManager*>, struct LiveTable>("map");
}

void PlayOpenMenu() {
    if (AudioController* audio = AudioController::instance())
        if (DataManager* data = DataManager::instance(); data != nullptr && data->audioConfigurationData)
            if (auto clip = data->audioConfigurationData->openMenu.asset())
                audio->PlayOneShot(clip, 1);
}

// Raycast blocking follows interaction, not visibility: ShowTopHud(false) gives alpha 1 with
// interactable and blocksRaycasts both false.
void Show(Engine::CanvasGroup* group, bool visible, bool interaction) {
    if (group == nullptr)
        return;
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = interaction;
    group->blocksRaycasts = interaction;
}

Engine::RectTransform* RectOf(ScreenButton* button) {
    return button != nullptr ? button->node()->GetComponent<Engine::RectTransform>() : nullptr;
}

void Glow(ScreenButton* button) {
    if (button != nullptr)
        if (Engine::Animator* animator = button->animator.Get())
            animator->SetTrigger("GlowOnce");
}

}  // namespace

HudManager::HudManager() {
    Live().push_back(this);
}

// The stored pointer is cleared only if it is this HUD, so destroying a rejected second one leaves
// the running HUD in place.
HudManager::~HudManager() {
    std::erase(Live(), this);
    if (Stored() == this)
        Stored() = nullptr;
}

void HudManager::RegisterType() {
    Engine::Fields::Register<HudManager, Engine::SerializableComponent>(
        "HudManager", {Engine::Fields::Field("cashBar", &HudManager::cashBar),
                       Engine::Fields::Field("zoltCoinBar", &HudManager::zoltCoinBar),
                       Engine::Fields::Field("liquorBar", &HudManager::liquorBar),
                       Engine::Fields::Field("effectsContainer", &HudManager::effectsContainer),
                       Engine::Fields::Field("videoAdButton", &HudManager::videoAdButton),
                       Engine::Fields::Field("topHudCanvasGroup", &HudManager::topHudCanvasGroup),
                       Engine::Fields::Field("bottomHudCanvasGroup", &HudManager::bottomHudCanvasGroup),
                       Engine::Fields::Field("headerBG", &HudManager::headerBG),
                       Engine::Fields::Field("headerBGExtension", &HudManager::headerBGExtension),
                       Engine::Fields::Field("footerBG", &HudManager::footerBG),
                       Engine::Fields::Field("footerBGExtension", &HudManager::footerBGExtension),
                       Engine::Fields::Field("businessScreenButton", &HudManager::businessScreenButton),
                       Engine::Fields::Field("characterScreenButton", &HudManager::characterScreenButton),
                       Engine::Fields::Field("storeScreenButton", &HudManager::storeScreenButton),
                       Engine::Fields::Field("settingsButton", &HudManager::settingsButton),
                       Engine::Fields::Field("promoAttractButton", &HudManager::promoAttractButton),
                       Engine::Fields::Field("GlobalPromoButton", &HudManager::GlobalPromoButton),
                       Engine::Fields::Field("seasonPassButton", &HudManager::seasonPassButton)});
}

// Returns the cached HUD while it is usable, else caches the first usable one in the table. A HUD
// whose destruction is requested no longer counts, so a replacement can take over before the old
// object is gone.
HudManager* HudManager::instance() {
    if (HudManager* stored = Stored();
        stored != nullptr && stored->IsAlive() && !stored->IsDestroyRequested())
        return stored;
    Stored() = nullptr;
    for (HudManager* hud : Live())
        if (hud->IsAlive() && !hud->IsDestroyRequested() && hud->node() != nullptr) {
            Stored() = hud;
            return hud;
        }
    return nullptr;
}

// With nothing stored yet, instance() searches in construction order, so the HUD constructed first
// wins even if another one's Awake runs earlier. The loser destroys its node and returns before it
// stores itself or looks up the offer wall entrance.
void HudManager::Awake() {
    HudManager* current = instance();
    if (current != nullptr && current != this) {
        Engine::Node::Destroy(node());
        return;
    }
    Stored() = this;
    _offerWallBtnMapScreen = node()->GetComponentInChildren<OfferWallMapScreen>();
}

void HudManager::CheckOfferWallVisibility() {
    if (OfferWallMapScreen* entrance = _offerWallBtnMapScreen.Get())
        entrance->CheckVisibility();
}

// The callbacks capture this HUD, so their subscriptions are dropped with it.
void HudManager::OnDestroy() {
    _subscriptions.clear();
}

// A slot is null when its scene reference is not set, hence the check in each loop over the array.
std::array<ScreenButton*, 3> HudManager::screenButtons() const {
    return {characterScreenButton.Get(), businessScreenButton.Get(), storeScreenButton.Get()};
}

// The hook is asked on each call, so the bars and OpenStoreFor see an unlock as soon as the hook
// reports it.
bool HudManager::StoreUnlocked() const {
    return !hooks.canHudButtonBeEnabled || hooks.canHudButtonBeEnabled(ScreenID::Store);
}

// The guard makes a second call do nothing, so a service missing on the first call (wallet,
// offsets, content mode, screen manager) is not followed later either. Call it once those exist
// and the hooks are installed.
void HudManager::Initialize() {
    if (_initialized)
        return;
    _initialized = true;
    const auto unlocked = [this] { return StoreUnlocked(); };
    // The list type is spelled out because the three bars are different classes, from which no
    // common pointer type would be deduced.
    for (CurrencyBar* bar :
         std::initializer_list<CurrencyBar*>{cashBar.Get(), zoltCoinBar.Get(), liquorBar.Get()})
        if (bar != nullptr)
            bar->storeUnlocked = unlocked;
    for (ScreenButton* button : screenButtons()) {
        if (button == nullptr)
            continue;
        // This copies the hook, so installing another one after Initialize changes StoreUnlocked
        // but not the buttons.
        button->rules.canBeEnabled = hooks.canHudButtonBeEnabled;
        button->rules.playOpenMenu = PlayOpenMenu;
        // The service is looked up at each query, so it may appear after Initialize. The
        // subscription below is made only if its service exists now.
        button->rules.badgeFlag = [](ScreenID screen) {
            const GameBadgeNotificationService* badges = GameBadgeNotificationService::instance();
            return badges != nullptr && badges->FlagForScreen(screen);
        };
        if (BadgeNotificationService* badges = BadgeNotificationService::instance())
            button->Subscribe(badges->OnAffordableItemChanged());
    }
    if (Engine::Button* settings = settingsButton.Get())
        _subscriptions.push_back(settings->onClick.Subscribe([this] { OnSettingsButtonPressed(); }));
    if (VideoAdButton* video = videoAdButton.Get()) {
        video->Initialize();
        if (Engine::Button* tap = video->node()->GetComponent<Engine::Button>()) {
            // The video button can go before the HUD does, so the tap holds a checked reference
            // instead of a pointer.
            const Engine::Ref<VideoAdButton> button(video);
            _subscriptions.push_back(tap->onClick.Subscribe([button] {
                if (VideoAdButton* alive = button.Get())
                    alive->HandleButtonClicked();
            }));
        }
    }
    if (Wallet* wallet = Wallet::instance()) {
        // The amounts in the event are ignored: UpdateHud has all three bars redraw, whichever
        // balance changed.
        const auto redraw = [this](double, double) { UpdateHud(); };
        _subscriptions.push_back(wallet->onCashChanged().Subscribe(redraw));
        _subscriptions.push_back(wallet->onZoltCoinsChanged().Subscribe(redraw));
        _subscriptions.push_back(wallet->onLiquorsChanged().Subscribe(redraw));
    }
    if (CurrencyOffsets* offsets = CurrencyOffsets::instance())
        _subscriptions.push_back(offsets->onCurrencyOffsetChanged().Subscribe(
            [this](UserDataCurrency, UserDataContent) { UpdateHud(); }));
    if (ContentMode* content = ContentMode::instance())
        _subscriptions.push_back(content->onContentChanged().Subscribe(
            [this](UserDataContent now, UserDataContent old) { OnContentChangedHandler(now, old); }));
    if (GameScreenManager* screens = GameScreenManager::instance()) {
        // Shrink gets the screen being left as the transition starts, Grow the screen reached once
        // it has finished. Both go to all three buttons; none is picked out here.
        _subscriptions.push_back(
            screens->onScreenTransitionStarted.Subscribe([this](ScreenID previous, ScreenID) {
                for (ScreenButton* button : screenButtons())
                    if (button != nullptr)
                        button->Shrink(previous);
            }));
        _subscriptions.push_back(
            screens->onScreenTransitionFinished.Subscribe([this](ScreenID, ScreenID current) {
                for (ScreenButton* button : screenButtons())
                    if (button != nullptr)
                        button->Grow(current);
            }));
    }
    UpdateHud();
}

void HudManager::UpdateHud() {
    if (CashBar* bar = cashBar.Get())
        bar->UpdateHud();
    if (ZoltCoinBar* bar = zoltCoinBar.Get())
        bar->UpdateHud();
    if (LiquorsBar* bar = liquorBar.Get())
        bar->UpdateHud();
}

void HudManager::HideTopHud() {
    Show(topHudCanvasGroup.Get(), false, false);
}
void HudManager::HideBottomHud() {
    Show(bottomHudCanvasGroup.Get(), false, false);
}
void HudManager::ShowTopHud(bool allowInteraction) {
    Show(topHudCanvasGroup.Get(), true, allowInteraction);
}
void HudManager::ShowBottomHud(bool allowInteraction) {
    Show(bottomHudCanvasGroup.Get(), true, allowInteraction);
}

// Changes interactable alone. Alpha and blocksRaycasts keep what the last show or hide set, so
// this does not reveal a hidden strip.
void HudManager::SetTopHudInteractable(bool interactable) {
    if (Engine::CanvasGroup* group = topHudCanvasGroup.Get())
        group->interactable = interactable;
}

void HudManager::SetBottomHudInteractable(bool interactable) {
    if (Engine::CanvasGroup* group = bottomHudCanvasGroup.Get())
        group->interactable = interactable;
}

void HudManager::EnableScreenNavigation() {
    for (ScreenButton* button : screenButtons())
        if (button != nullptr)
            button->node()->SetActive(true);
}

void HudManager::DisableScreenNavigation() {
    for (ScreenButton* button : screenButtons())
        if (button != nullptr)
            button->node()->SetActive(false);
}

// Locks the video-ad button both directly and through the hook, then each screen button. Locks are
// not counted: one ConditionalEnableScreenButtons undoes two calls.
void HudManager::DisableScreenButtons() {
    _canUseScreenButtons = false;
    if (VideoAdButton* video = videoAdButton.Get())
        video->canTriggerVideoAd = false;
    if (hooks.setCanTriggerVideoAd)
        hooks.setCanTriggerVideoAd(false);
    for (ScreenButton* button : screenButtons())
        if (button != nullptr)
            button->UnconditionalDisable();
}

void HudManager::ConditionalEnableScreenButtons() {
    if (VideoAdButton* video = videoAdButton.Get())
        video->canTriggerVideoAd = true;
    if (hooks.setCanTriggerVideoAd)
        hooks.setCanTriggerVideoAd(true);
    for (ScreenButton* button : screenButtons())
        if (button != nullptr)
            button->ConditionalEnable();
    // Set last, so if enabling a button throws, canUseScreenButtons() keeps its former value.
    _canUseScreenButtons = true;
}

void HudManager::ActivateNotificationOnScreenButton(ScreenID screen) {
    for (ScreenButton* button : screenButtons())
        if (button != nullptr)
            button->ActivateNotification(screen);
}

void HudManager::DeactivateNotificationOnScreenButton(ScreenID screen) {
    for (ScreenButton* button : screenButtons())
        if (button != nullptr)
            button->DeactivateNotification(screen);
}

void HudManager::PlayBusinessButtonGlow() {
    Glow(businessScreenButton.Get());
}
void HudManager::PlayCharacterButtonGlow() {
    Glow(characterScreenButton.Get());
}
void HudManager::PlayStoreButtonGlow() {
    Glow(storeScreenButton.Get());
}

// Costumes and repeaters share the character button. A button that is not set gives null, while a
// type without a case leaves the switch and throws, so callers have two outcomes to handle.
Engine::RectTransform* HudManager::GetScreenButtonTransfromForUpgradeableType(UpgradeableType type) const {
    switch (type) {
        case UpgradeableType::Business:
            return RectOf(businessScreenButton.Get());
        case UpgradeableType::Character:
        case UpgradeableType::Costume:
        case UpgradeableType::Repeater:
            return RectOf(characterScreenButton.Get());
    }
    throw std::logic_error("HudManager: no screen button for upgradeable type " +
                           std::to_string(static_cast<int32_t>(type)));
}

Engine::RectTransform* HudManager::GetScreenButtonTransfromForShardRewardType(
    ShardData::RewardType type) const {
    switch (type) {
        case ShardData::RewardType::Unlock:
        case ShardData::RewardType::Generic:
            return RectOf(characterScreenButton.Get());
        case ShardData::RewardType::TrunkOpening:
            return RectOf(storeScreenButton.Get());
        // None has no button to fly to and ends in the throw below, as a value without a case
        // does.
        case ShardData::RewardType::None:
            break;
    }
    throw std::logic_error("HudManager: no screen button for shard reward type " +
                           std::to_string(static_cast<int32_t>(type)));
}

// Nothing happens, not even the sound, while the store is locked, there is no screen manager or a
// dialog is still loading. The store is shown before the scroll hook runs, so the hook is not
// called ahead of the screen it scrolls.
void HudManager::OpenStoreFor(UserDataCurrency currency) {
    GameScreenManager* screens = GameScreenManager::instance();
    if (!StoreUnlocked() || screens == nullptr || screens->isLoadingAsyncDialog())
        return;
    PlayOpenMenu();
    screens->ShowScreen(ScreenID::Store);
    if (hooks.scrollStoreTo)
        hooks.scrollStoreTo(currency);
    // Cash opens the store without sending an event.
    if (currency == UserDataCurrency::ZoltCoins)
        Telvar::Instance().SendEvent(GameActionEvent("Initialize Purchase", "Top Hud Add Zolt Coin Button"));
    else if (currency == UserDataCurrency::Liquor)
        Telvar::Instance().SendEvent(GameActionEvent("Initialize Purchase", "Top Hud Add Liquor Button"));
}

// The bar's override is tried first; true from it means the press is used up, and the store stays
// closed. A missing bar goes straight to the store. The other two add buttons work the same way.
void HudManager::HandleAddCashButtonPressed() {
    if (CashBar* bar = cashBar.Get(); bar != nullptr && bar->TriggerInteractionOverride())
        return;
    OpenStoreFor(UserDataCurrency::Cash);
}

void HudManager::HandleAddZoltCoinsButtonPressed() {
    if (ZoltCoinBar* bar = zoltCoinBar.Get(); bar != nullptr && bar->TriggerInteractionOverride())
        return;
    OpenStoreFor(UserDataCurrency::ZoltCoins);
}

void HudManager::HandleAddLiquorsButtonPressed() {
    if (LiquorsBar* bar = liquorBar.Get(); bar != nullptr && bar->TriggerInteractionOverride())
        return;
    OpenStoreFor(UserDataCurrency::Liquor);
}

// The sound plays before the screen manager is looked up, so it is heard even when the dialog
// cannot be opened.
void HudManager::OnSettingsButtonPressed() {
    PlayOpenMenu();
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Debug::LogError("HudManager: no screen manager to open the settings.");
        return;
    }
    screens->ShowDialogAsync(
        "SettingsDialog", true, false,
        [](Engine::Component* dialog) {
            // A null dialog and one of another type both fail the cast and end in the log.
            if (auto* settings = dynamic_cast<SettingsDialog*>(dialog))
                settings->Setup();
            else
                Debug::LogError("HudManager: \"SettingsDialog\" is not the settings dialog.");
        },
        -1);
}

// The tint starts from the default colour, so leaving an event restores it, and an event whose
// hook is missing or gives no colour keeps it.
void HudManager::OnContentChangedHandler(UserDataContent newContent, UserDataContent) {
    Engine::Color tint = defaultHudColor;
    if (newContent == UserDataContent::TimeLimitedEvent && hooks.eventHudColor)
        if (const std::optional<Engine::Color> color = hooks.eventHudColor())
            tint = *color;
    for (Engine::Image* image :
         {headerBG.Get(), headerBGExtension.Get(), footerBG.Get(), footerBGExtension.Get()})
        if (image != nullptr)
            image->color = tint;
    if (CashBar* cash = cashBar.Get())
        cash->OnContentChangedHandler(newContent);
    if (LiquorsBar* liquor = liquorBar.Get())
        liquor->OnContentChangedHandler(newContent);
    // A throw from the redraw skips the enabling, and is logged here instead of reaching the
    // sender of the content event. On success this also lifts an earlier DisableScreenButtons, so
    // a lock does not outlast a content change.
    try {
        UpdateHud();
        ConditionalEnableScreenButtons();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("HudManager.OnContentChangedHandler: ") + e.what());
    }
}
