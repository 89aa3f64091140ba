/*
 * Holds the installed service by raw pointer, so it must be uninstalled before it is destroyed.
 */
#include "economy/ports/WelcomeBackService.h"

namespace Services {

namespace {
WelcomeBackService* installed = nullptr;
}  // namespace

WelcomeBackService* WelcomeBackService::instance() {
    return installed;
}

void WelcomeBackService::SetInstance(WelcomeBackService* service) {
    installed = service;
}

}  // namespace Services
