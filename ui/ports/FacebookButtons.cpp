/*
 * Keeps the installed session in one file-local pointer, null until SetInstance is called.
 */
#include "ui/ports/FacebookButtons.h"

namespace {
FacebookSession* installed = nullptr;
}  // namespace

FacebookSession* FacebookSession::instance() {
    return installed;
}

void FacebookSession::SetInstance(FacebookSession* session) {
    installed = session;
}
