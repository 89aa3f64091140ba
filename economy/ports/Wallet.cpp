/*
 * Keeps the current Wallet pointer; whoever installs it keeps ownership.
 */
#include "economy/ports/Wallet.h"

namespace {
Wallet* installedWallet = nullptr;
}  // namespace

Wallet* Wallet::instance() {
    return installedWallet;
}

void Wallet::SetInstance(Wallet* service) {
    installedWallet = service;
}
