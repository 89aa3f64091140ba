#pragma once
// What a first start shows through the program's services: the first
// season's announcement (the HUD hidden, the new-season dialog over the
// black), the game's intro scene in the story dialog, the map with its HUD
// for the season's intro scene, and the trades' schedule once the first start
// is over. Fills the first-start members of GameController::startUpHooks().
//
// Threading: main thread.

#include <functional>

class GameController;
class HudManager;
class SeasonService;
class TradeService;

namespace BootFirstStart {

struct Parts {
    std::function<SeasonService*()> seasons;
    std::function<HudManager*()> hud;
    std::function<TradeService*()> trades;
    std::function<GameController*()> controller;
    // Off: a scripted first start without its tutorial has no announcement
    // (the intro scene is off with the story scenes).
    bool announce = true;
};

void Install(Parts parts);

}  // namespace BootFirstStart
