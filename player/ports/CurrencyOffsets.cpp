/*
 * Holds one raw pointer to the service; replacing it deletes nothing.
 */
#include "player/ports/CurrencyOffsets.h"

namespace {
CurrencyOffsets* installed = nullptr;
}  // namespace

CurrencyOffsets* CurrencyOffsets::instance() {
    return installed;
}

void CurrencyOffsets::SetInstance(CurrencyOffsets* service) {
    installed = service;
}
