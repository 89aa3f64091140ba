/*
 * Holds the season view as an unowned pointer; passing null to SetInstance uninstalls it.
 */
#include "economy/ports/SeasonEconomy.h"

namespace {
SeasonEconomy* installedSeasonEconomy = nullptr;
}  // namespace

SeasonEconomy* SeasonEconomy::instance() {
    return installedSeasonEconomy;
}

void SeasonEconomy::SetInstance(SeasonEconomy* season) {
    installedSeasonEconomy = season;
}
