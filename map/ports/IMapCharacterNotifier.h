#pragma once
// A source that can ask for a character slot's notification on the map (a
// repeater ready to collect, a trade waiting): the slot asks every notifier
// it holds whenever one of them raises its refresh.
//
// Threading: main thread.

#include "engine/Event.h"

class IMapCharacterNotifier {
public:
    virtual ~IMapCharacterNotifier() = default;

    virtual Engine::Subscribable<>& RefreshNotification() = 0;
    virtual bool ShouldShowNotification() = 0;
};
