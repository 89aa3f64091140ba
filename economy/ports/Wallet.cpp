#include "economy/ports/Wallet.h"

namespace {
Wallet* installed = nullptr;
}  // namespace

Wallet* Wallet::instance() {
    return installed;
}

void Wallet::SetInstance(Wallet* service) {
    installed = service;
}
