/*
 * Holds the installed preloader as a plain pointer, which SetInstance replaces.
 */
#include "app/Preloader.h"

namespace {
Preloader* installed = nullptr;
}  // namespace

Preloader* Preloader::_instance() {
    return installed;
}

void Preloader::SetInstance(Preloader* preloader) {
    installed = preloader;
}
