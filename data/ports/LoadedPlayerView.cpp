#include "data/ports/LoadedPlayerView.h"

namespace {
const LoadedPlayerView* installed = nullptr;
}  // namespace

const LoadedPlayerView* LoadedPlayerView::instance() {
    return installed;
}

void LoadedPlayerView::SetInstance(const LoadedPlayerView* player) {
    installed = player;
}
