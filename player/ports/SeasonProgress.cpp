/*
 * Holds a borrowed service pointer, with no lock, so use stays on the main thread.
 */
#include "player/ports/SeasonProgress.h"

namespace {
SeasonProgress* installedSeasonProgress = nullptr;
}  // namespace

SeasonProgress* SeasonProgress::instance() {
    return installedSeasonProgress;
}

void SeasonProgress::SetInstance(SeasonProgress* service) {
    installedSeasonProgress = service;
}
