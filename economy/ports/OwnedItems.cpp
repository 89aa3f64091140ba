/*
 * Callers of instance() get null until SetInstance has run, so they must check.
 */
#include "economy/ports/OwnedItems.h"

namespace {
OwnedItems* installedOwnedItems = nullptr;
}  // namespace

OwnedItems* OwnedItems::instance() {
    return installedOwnedItems;
}

void OwnedItems::SetInstance(OwnedItems* service) {
    installedOwnedItems = service;
}
