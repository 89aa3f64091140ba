/*
 * Keeps one non-owning pointer to the installed view; installing replaces it and null removes it.
 */
#include "data/ports/ContentModeView.h"

namespace {
const ContentModeView* installedContentModeView = nullptr;
}  // namespace

const ContentModeView* ContentModeView::instance() {
    return installedContentModeView;
}

void ContentModeView::SetInstance(const ContentModeView* content) {
    installedContentModeView = content;
}
