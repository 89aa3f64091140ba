/*
 * Stores the boosts in a file-local pointer that starts null and is never deleted here.
 */
#include "economy/ports/BusinessBoosts.h"

namespace {
BusinessBoosts* installedBusinessBoosts = nullptr;
}  // namespace

BusinessBoosts* BusinessBoosts::instance() {
    return installedBusinessBoosts;
}

void BusinessBoosts::SetInstance(BusinessBoosts* boosts) {
    installedBusinessBoosts = boosts;
}
