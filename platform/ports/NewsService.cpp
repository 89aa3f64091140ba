#include "platform/ports/NewsService.h"

namespace {
NewsService* installed = nullptr;
}  // namespace

NewsService* NewsService::instance() {
    return installed;
}

void NewsService::SetInstance(NewsService* service) {
    installed = service;
}
