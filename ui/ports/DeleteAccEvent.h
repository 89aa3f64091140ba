#pragma once
// The settings dialog's delete-account entry: raised when the player taps it;
// the account-deletion controller listens.
//
// Threading: main thread.

#include "engine/Event.h"

namespace Features::AccountDeletion {

class DeleteAccEvent {
public:
    static Engine::Subscribable<>& OnDeleteAccSettingsClicked();
    // Raises OnDeleteAccSettingsClicked.
    static void OnOnDeleteAccSettingsClicked();
};

}  // namespace Features::AccountDeletion
