#pragma once
// MapServices: the running services the map screen and its panels work with,
// given to the map screen at set-up (the boot does it before the map's first
// entry) and handed by the screen to every panel it sets up (through
// MapPanelHost). Each is held by a Ref: a service that goes (a reset tears the
// services down a few frames before the map's scene goes) reads as null, as a
// service the game runs without does.
//
// The player-state ports (the wallet, the content mode, ...) are not here:
// their implementer is no engine object a Ref can watch.
//
// Threading: main thread.

#include "engine/Object.h"

class GameBadgeNotificationService;
class GameScreenManager;
class HudManager;
class MapAutomatedBusinessTraveller;
class MultiBuyService;
class SequenceService;
class TimerService;
class TradeService;

struct MapServices {
    // The screen manager that made the map (its gates and dialogs).
    Engine::Ref<GameScreenManager> screens;
    // The HUD over the screens.
    Engine::Ref<HudManager> hud;
    // The UI sequences' queue (its delay holds the map's presentations back).
    Engine::Ref<SequenceService> sequences;
    // The panels' buy multiplier and level-up prices.
    Engine::Ref<MultiBuyService> multiBuy;
    // The character trades the panels show.
    Engine::Ref<TradeService> trades;
    // The HUD's badge flags.
    Engine::Ref<GameBadgeNotificationService> badges;
    // The game clock the liquor ad schedules on.
    Engine::Ref<TimerService> timers;
    // The character that walks between the automated businesses.
    Engine::Ref<MapAutomatedBusinessTraveller> traveller;
};
