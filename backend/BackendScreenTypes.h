#pragma once
// Registers the account and social dialogs and buttons (device linking, the
// Facebook buttons, the Facebook bonus and friends dialogs) with the field
// registry, so the screens' blueprints can carry them, and makes the friends
// dialog's yes/no questions the stock yes/no dialog. Idempotent; the screens'
// own types are RegisterScreenTypes's.
//
// Threading: main thread.

void RegisterBackendScreenTypes();
