/*
 * Stores an unowned service pointer and forwards each change, null included, to the base view's
 * slot.
 */
#include "player/ports/ContentMode.h"

namespace {
ContentMode* installedContentMode = nullptr;
}  // namespace

ContentMode* ContentMode::instance() {
    return installedContentMode;
}

void ContentMode::SetInstance(ContentMode* service) {
    installedContentMode = service;
    ContentModeView::SetInstance(service);
}
