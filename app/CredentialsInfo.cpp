/*
 * Keeps one loader and one loaded asset in function-local statics. A load that gives null is not
 * remembered, so the next instance() call runs the loader again.
 */
#include "app/CredentialsInfo.h"

namespace {

CredentialsInfo::Loader& CurrentLoader() {
    static CredentialsInfo::Loader loader;
    return loader;
}

std::shared_ptr<CredentialsInfo>& Kept() {
    static std::shared_ptr<CredentialsInfo> kept;
    return kept;
}

}  // namespace

CredentialsInfo* CredentialsInfo::instance() {
    std::shared_ptr<CredentialsInfo>& kept = Kept();
    if (!kept && CurrentLoader())
        kept = CurrentLoader()();
    return kept.get();
}

void CredentialsInfo::SetLoader(Loader loader) {
    CurrentLoader() = std::move(loader);
    Kept().reset();
}
