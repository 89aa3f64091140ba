#pragma once
// The seasons' content in the game data: the load step that fills the
// repository's permanent season list (registered with the season types), and
// the skin a season shows.
//
// Threading: main thread only.

#include <memory>

#include "data/records/Skins.h"

class DataManager;
class SeasonData;

// Registers the season list's load step with the data load (data/DataKinds.h). Idempotent.
void RegisterSeasonContentSteps();

namespace SeasonContent {

// The entered skin; else the season itself when it is a skin (entered now);
// else nothing.
std::shared_ptr<ISeasonSkin> GetSkin(DataManager& data, const std::shared_ptr<SeasonData>& season);

}  // namespace SeasonContent
