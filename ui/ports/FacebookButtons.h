#pragma once
// What the screens need of the Facebook pieces: the SDK's log-in state and the
// set-up of the connect, friends and log-out buttons, which are components of
// the social subsystem placed in the screens' blueprints.
//
// The social subsystem installs the session and makes its buttons implement
// FacebookButton; with no session installed, the SDK counts as not
// initialised and not logged in.
//
// Threading: main thread.

class FacebookSession {
public:
    virtual ~FacebookSession() = default;

    static FacebookSession* instance();
    // Installs the session (null removes it); the caller keeps ownership.
    static void SetInstance(FacebookSession* session);

    virtual bool isInitialized() const = 0;
    virtual bool isLoggedIn() const = 0;
};

// A Facebook button's own set-up, run each time the button is switched on.
class FacebookButton {
public:
    virtual ~FacebookButton() = default;
    virtual void Setup() = 0;
};
