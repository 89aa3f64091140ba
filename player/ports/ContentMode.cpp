#include "player/ports/ContentMode.h"

namespace {
ContentMode* installed = nullptr;
}  // namespace

ContentMode* ContentMode::instance() {
    return installed;
}

void ContentMode::SetInstance(ContentMode* service) {
    installed = service;
    ContentModeView::SetInstance(service);
}
