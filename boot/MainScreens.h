#pragma once
// The "Main" scene's screens: the GameScreenManager on a canvas of its own
// with its containers (screens, dialogs, effects), the dim overlay and the tap
// blocker, and what the boot installs around the screens subsystem: its
// hooks (intro, music, last screen, sequences), the exit dialog's quit, the
// game's sound settings over the player's record, the deep-link schemes, the
// countdown widgets' hooks and the help dialog's support link.
//
// Threading: main thread.

class GameController;
class GameScreenManager;

// Builds the manager in the running "Main" scene; null (logged) when it cannot.
GameScreenManager* BuildMainScreens();

// What the UI reads of the game, installed once the player is loaded (the
// bootstrap): the sound settings over the player's music and effects flags,
// the manager's hooks; then the manager's start-up routine runs. Nothing
// without a manager (a host without screens).
void StartMainScreens(GameController& controller);

// The process-wide UI hooks that need no player (idempotent): the exit
// dialog's quit, the deep-link schemes, the countdown widgets, the help
// dialog's support link.
void InstallUiHooks();
