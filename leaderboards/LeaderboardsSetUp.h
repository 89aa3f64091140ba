#pragma once
// The leaderboards module's set-up: registers its data kinds and its dialogs.
//
// Threading: main thread, before the first blueprint is read.

void SetUpLeaderboards();
