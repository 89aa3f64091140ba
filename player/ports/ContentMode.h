#pragma once
// The content mode the player is in (the permanent game or the time-limited
// event) and its switch: what nearly every subsystem reads of the
// player-state service.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service); installing it installs the design
// data's narrower view of it too (data/ports/ContentModeView.h).
//
// Threading: main thread.

#include "data/ports/ContentModeView.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"

class ContentMode : public ContentModeView {
public:
    ~ContentMode() override = default;

    // The running service; null when none is installed.
    static ContentMode* instance();
    static void SetInstance(ContentMode* service);

    // The content mode the player is in: contentMode() (ContentModeView).
    // The content switch: nothing when the mode is unchanged; otherwise the
    // worlds are switched and onContentChanged is raised.
    virtual void SetContentMode(UserDataContent mode) = 0;
    // Raised after a switch with (new mode, previous mode).
    virtual Engine::Subscribable<UserDataContent, UserDataContent>& onContentChanged() = 0;
};
