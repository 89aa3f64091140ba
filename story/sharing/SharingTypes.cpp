/*
 * Forwards to each sharing component's own RegisterType, so one call makes all four known to
 * blueprints by name.
 */
#include "story/sharing/SharingTypes.h"

#include "story/sharing/ShareButton.h"
#include "story/sharing/ShareButtonSlot.h"
#include "story/sharing/ShareDialog.h"
#include "story/sharing/ShareService.h"

void RegisterSharingTypes() {
    ShareService::RegisterType();
    ShareButton::RegisterType();
    ShareButtonSlot::RegisterType();
    ShareDialog::RegisterType();
}
