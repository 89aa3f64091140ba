#pragma once
// What the map's promo slot bar (PromoAttract, PromoSlot) and the global
// promo button read of the rest of the game: the screens and sequences that
// may block a promo pop-up, the promo dialog's opener, the story runner, the
// sounds and analytics, the remote and core slot settings and the art. The
// boot fills the table; a hook left empty answers the safe default written
// beside it (nothing opens, nothing is shown over a screen it may not) and
// logs once that it is missing.
//
// Also here: what the bar and the button share (the slot settings and their
// clamps, the "viewPromo" event, the tap rule and the wait until a promo may
// show on the map).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/records/ScreenID.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "promos/IPromoDataProvider.h"

namespace Engine {
class Blueprint;
class Sprite;
}  // namespace Engine

namespace Features::Promos {

// The slot bar's three settings as one record: the remote "PromoSlotSettings"
// record or the core configuration.
struct PromoSlotValues {
    int32_t count = 1;
    float space = 0;
    float moveDuration = 1;
};

// The remote record as the boot reads it (RemoteConfigService::FindSettings).
struct RemotePromoSlotSettings {
    bool isEnabled = false;
    PromoSlotValues values;
};

// One "viewPromo" analytics action.
struct PromoViewEvent {
    std::string actionName;
    std::string source;
    std::string subSource;
    std::string details;
};

struct PromoHudHooks {
    // --- the dialog ---
    // Opens the promo's dialog (its PromoTemplate as a SeasonalPromoDialog, set
    // up with the promo once ready). Empty: nothing opens.
    std::function<void(const PromoPtr&)> showPromoDialog;

    // --- screens and sequences ---
    // GameScreenManager's inCharacterRevealSequence / inBusinessSparkleSequence;
    // empty: true (a tap opens nothing).
    std::function<bool()> inCharacterRevealSequence;
    std::function<bool()> inBusinessSparkleSequence;
    // The map screen exists; its own business sparkle sequence is active.
    // Empty: no map / active.
    std::function<bool()> mapScreenExists;
    std::function<bool()> mapBusinessSparkleActive;
    // CanShowPermanentDialogOnMapScreen / CanShowEventDialogOnMapScreen /
    // IsSafeToShowDialogOnMapScreen; empty: false (the pop-up keeps waiting).
    std::function<bool()> canShowPermanentDialogOnMap;
    std::function<bool()> canShowEventDialogOnMap;
    std::function<bool()> isSafeToShowDialogOnMap;
    // ScreenManager::currentScreenID; empty: None.
    std::function<ScreenID()> currentScreen;
    // The screen manager's onScreenTransitionFinished (previous, current); null
    // while no screen manager exists. Empty: the bar and button follow no screens.
    std::function<Engine::Subscribable<ScreenID, ScreenID>*()> screenTransitions;

    // --- the player ---
    // UserData::eventSummaryState's eventID; empty: "".
    std::function<std::string()> eventId;
    // The event skin's main theme colour; empty or none: the main game's tint stays.
    std::function<std::optional<Engine::Color>()> eventThemeColor;

    // --- sounds, analytics, story ---
    // The audio configuration's openMenu clip once at volume 1; empty: silent.
    std::function<void()> playOpenMenu;
    // Telvar::SendEvent of a GameActionEvent; empty: not sent.
    std::function<void(const PromoViewEvent&)> sendAnalytics;
    // Queues the promo's introductory scene as a UI sequence with that time-out:
    // its start shows the map screen, calls `onStart` and plays the scene as a
    // tutorial overlay that ends the sequence. False when the scene does not
    // exist (nothing queued). Empty: false.
    std::function<bool(const std::string& plotPoint, double timeoutSeconds, std::function<void()> onStart)>
        queueIntroScene;
    // PlotPointDialog::activePlotPointCount; empty: 0.
    std::function<int32_t()> activePlotPointCount;

    // --- settings and art ---
    // The remote-config service exists and is initialised; the data manager's
    // core and art configurations exist. Empty: ready.
    std::function<bool()> remoteConfigReady;
    std::function<bool()> configurationReady;
    // The remote "PromoSlotSettings" record; empty or none: the core values.
    std::function<std::optional<RemotePromoSlotSettings>()> remoteSlotSettings;
    // The core configuration's promoSlotCount, promoSlotSpace and
    // promoSlotMoveAnimationDuration; empty: 1, 0, 1 s.
    std::function<PromoSlotValues()> coreSlotSettings;
    // PromoConfigurationData::canShowPromoCheckIntervalSeconds; empty: 5.
    std::function<double()> canShowPromoCheckIntervalSeconds;
    // The art configuration's seasonPromoSlotBlueprint and seasonPromoSlotSprite;
    // empty: none (no slots are made).
    std::function<std::shared_ptr<const Engine::Blueprint>()> slotBlueprint;
    std::function<std::shared_ptr<const Engine::Sprite>()> slotSprite;
    // The art configuration's globalPromoForeground (false) or
    // globalPromoEventForeground (true); empty: none (the picture stays).
    std::function<std::shared_ptr<const Engine::Sprite>(bool eventContent)> globalPromoForeground;

    static PromoHudHooks& Get() { return Engine::Wired<PromoHudHooks>("promos"); }
};

// The readers of the hooks, with their defaults; a missing hook is logged once.
namespace PromoHud {

inline constexpr const char* VIEWPROMO_TELVAR_NAME = "viewPromo";
inline constexpr const char* ANIMATION_TRIGGER_ATTRACT = "Attract";
inline constexpr const char* ANIMATION_TRIGGER_IDLE = "Idle";
// How long a queued introductory scene may wait for its turn.
inline constexpr double kIntroSceneTimeoutSeconds = 240;
// The most slots the bar makes, whatever a setting says.
inline constexpr int32_t kMaxSlotCount = 16;
// Settings beyond these are clamped: a slot step and a slide stay on screen and in time.
inline constexpr float kMaxSlotSpace = 4096;
inline constexpr float kMaxMoveDuration = 60;

// The remote record when present and enabled, else the core values; clamped
// (count 1..kMaxSlotCount, space finite within ±kMaxSlotSpace, duration
// 0..kMaxMoveDuration), each clamp logged.
PromoSlotValues SlotSettings();
PromoSlotValues Clamped(PromoSlotValues values);

void ShowDialog(const PromoPtr& promo);
// The screen manager's and the map's sequences allow a tap to open a dialog.
bool TapMayOpen();
bool CanShowOnMap(UserDataContent contentMode);
bool IsSafeToShowOnMap();
ScreenID CurrentScreen();
int32_t ActivePlotPointCount();
// The check interval, a positive finite number of seconds (else 5), at most an hour.
double CheckIntervalSeconds();
void PlayOpenMenu();
// "viewPromo": source "mainGame" in the permanent content, else the event id;
// sub-source the product id of an app-store promo, else the reference name;
// details the promo's name.
PromoViewEvent ViewEvent(const Promo& promo);
void SendViewEvent(const Promo& promo);

// Waits `firstDelay` seconds, then until a dialog may show on the map for the
// content mode, testing every CheckIntervalSeconds; another mode ends the wait.
Engine::Routine WaitUntilCanShowPromo(UserDataContent contentMode, double firstDelay);

// Logs, once per program, that a hook is not installed.
void ReportMissing(const char* hook);

}  // namespace PromoHud

}  // namespace Features::Promos
