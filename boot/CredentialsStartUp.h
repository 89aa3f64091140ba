#pragma once
// What the app shell does with the credentials at start-up, before the save
// store's first load: the save store gets its file-signing key. Without a
// credentials asset (or with an empty key) the store gets an empty key, so
// every local load and save fails with its error rather than signing with a
// guess; start-up goes on.
//
// Threading: main thread.

// Hands the credentials' file-signing key to the save store's local files.
// Returns whether a non-empty key was handed over. Logs no value.
bool HandFileSigningKeyToStore();
