#pragma once
// The content mode the player is in, as the design data's look-ups ask it:
// they answer from the permanent or the event world by it.
//
// The player's content-mode port (player/ports/ContentMode.h) extends it, and
// installing that port installs this one too; with none installed the mode is
// None.
//
// Threading: main thread.

#include "data/records/UserDataContent.h"

class ContentModeView {
public:
    virtual ~ContentModeView() = default;

    // The installed one; null when none is.
    static const ContentModeView* instance();
    static void SetInstance(const ContentModeView* content);

    // The content mode the player is in.
    virtual UserDataContent contentMode() const = 0;
};
