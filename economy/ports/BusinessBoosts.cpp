#include "economy/ports/BusinessBoosts.h"

namespace {
BusinessBoosts* installed = nullptr;
}  // namespace

BusinessBoosts* BusinessBoosts::instance() {
    return installed;
}

void BusinessBoosts::SetInstance(BusinessBoosts* boosts) {
    installed = boosts;
}
