#pragma once
// The program's hands on the map: where a business panel's buttons are for
// scripted taps, the HUD's texts as a line, and the terminal's press of the
// first business (the same pointer events a tap on the screen makes, so the
// panel's own rules decide what the press does).
//
// Threading: main thread.

#include <optional>
#include <string>

#include "engine/Math.h"

namespace Game {

// The world centre of the child `part` of the map panel of the season's
// business `index` (0: the first; a deeper part by its path, as
// "Characters/Character1"); a part lifted above the tutorial's dim is found
// at its placeholder, where it shows; false while the map, the panel or an
// active part is not there.
bool FindBusinessPart(int index, const std::string& part, Engine::Vector2& world);

// The world centre of the control the tutorial has lifted above its dim (the
// latest lifted that is active); false while no dim is up or nothing shows
// above it.
bool FindTutorialTarget(Engine::Vector2& world);

// "cash TEXT | zoltcoins TEXT | liquor TEXT" as the HUD's bars show them
// (each text on one line); empty without a HUD.
std::string HudLine();

// "payout TEXT" as the map panel of the season's business `index` shows it
// (on one line); empty while the map or the panel is not there.
std::string PanelLine(int index);

// What the tutorial's finger points at, as a terminal line does it: "buy 1
// (or an empty line)" for the first business's BUILD!, "collect N", "level
// N", "automate N"; empty while no finger shows or it points at nothing a
// line can do.
std::string TutorialHint();

// "claim N": presses the claim button of the goal panel's goal N (1 to 3,
// as the panel shows them; "claim" alone: the first that can be claimed), as
// a tap on it does; what it did or why not. None for a line that is no claim.
std::optional<std::string> ClaimGoal(const std::string& line);

// Taps the first business's buy button when it shows, else its collect button
// when cash waits (never a level-up: a typed tap only earns). Gives the part
// tapped ("buy", "collect"), empty when neither shows.
std::string PressFirstBusiness();

}  // namespace Game
