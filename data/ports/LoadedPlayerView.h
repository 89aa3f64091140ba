#pragma once
// Whether a player's record is loaded, as the design data's look-ups ask it
// (the current season list is nothing without one).
//
// The player-state port (player/ports/PlayerState.h) extends it, and installing
// that port installs this one too; with none installed no player is loaded.
//
// Threading: main thread.

class LoadedPlayerView {
public:
    virtual ~LoadedPlayerView() = default;

    // The installed one; null when none is.
    static const LoadedPlayerView* instance();
    static void SetInstance(const LoadedPlayerView* player);

    // The loaded player's record: false while there is none.
    virtual bool hasCurrentUser() const = 0;
};
