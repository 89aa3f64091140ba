#include "player/ports/SeasonProgress.h"

namespace {
SeasonProgress* installed = nullptr;
}  // namespace

SeasonProgress* SeasonProgress::instance() {
    return installed;
}

void SeasonProgress::SetInstance(SeasonProgress* service) {
    installed = service;
}
