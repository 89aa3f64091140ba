/*
 * Defines the shared service pointer, null until something assigns it.
 */
#include "data/ports/RemoteConfigService.h"

namespace Services::RemoteConfig {

RemoteConfigService* RemoteConfigService::instance = nullptr;

}  // namespace Services::RemoteConfig
