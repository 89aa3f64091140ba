#include "economy/ports/OwnedItems.h"

namespace {
OwnedItems* installed = nullptr;
}  // namespace

OwnedItems* OwnedItems::instance() {
    return installed;
}

void OwnedItems::SetInstance(OwnedItems* service) {
    installed = service;
}
