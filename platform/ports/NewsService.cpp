/*
 * Holds the installed news service without owning it; Uninstall compares pointers, so an old
 * service cannot remove its successor.
 */
#include "platform/ports/NewsService.h"

namespace {
NewsService* installedNewsService = nullptr;
}  // namespace

NewsService* NewsService::instance() {
    return installedNewsService;
}

void NewsService::SetInstance(NewsService* service) {
    installedNewsService = service;
}

void NewsService::Uninstall(const NewsService* service) {
    if (installedNewsService == service)
        installedNewsService = nullptr;
}
