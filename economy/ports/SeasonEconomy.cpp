#include "economy/ports/SeasonEconomy.h"

namespace {
SeasonEconomy* installed = nullptr;
}  // namespace

SeasonEconomy* SeasonEconomy::instance() {
    return installed;
}

void SeasonEconomy::SetInstance(SeasonEconomy* season) {
    installed = season;
}
