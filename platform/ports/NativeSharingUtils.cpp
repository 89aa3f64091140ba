/*
 * Holds the installed sharing implementation as a plain pointer; callers must expect null before
 * SetInstance or after removal.
 */
#include "platform/ports/NativeSharingUtils.h"

namespace Moorfield::Services::Sharing {

namespace {
NativeSharingUtils* installed = nullptr;
}  // namespace

NativeSharingUtils* NativeSharingUtils::instance() {
    return installed;
}

void NativeSharingUtils::SetInstance(NativeSharingUtils* sharing) {
    installed = sharing;
}

}  // namespace Moorfield::Services::Sharing
