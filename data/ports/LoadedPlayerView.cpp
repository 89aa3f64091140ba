/*
 * Stores the installed view without owning it, so it must be replaced or cleared before
 * destruction.
 */
#include "data/ports/LoadedPlayerView.h"

namespace {
const LoadedPlayerView* installedLoadedPlayerView = nullptr;
}  // namespace

const LoadedPlayerView* LoadedPlayerView::instance() {
    return installedLoadedPlayerView;
}

void LoadedPlayerView::SetInstance(const LoadedPlayerView* player) {
    installedLoadedPlayerView = player;
}
