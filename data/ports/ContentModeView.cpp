#include "data/ports/ContentModeView.h"

namespace {
const ContentModeView* installed = nullptr;
}  // namespace

const ContentModeView* ContentModeView::instance() {
    return installed;
}

void ContentModeView::SetInstance(const ContentModeView* content) {
    installed = content;
}
