#pragma once
// The base of dialogs, as the game's dialogs extend it: Close closes the
// dialog once, running its closing step (OnClosed, which subclasses extend,
// calling the base first) and taking its node down. A dialog whose node goes
// without Close (the game quitting) runs no closing step. The dialog frame
// (overlay, close sound, layers) comes with the screens subsystem.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Node.h"

class DialogBase : public Engine::SerializableComponent {
public:
    void Close() {
        if (_closed)
            return;
        _closed = true;
        OnClosed();
        if (node() != nullptr)
            Engine::Node::Destroy(node());
    }
    bool isClosed() const { return _closed; }

protected:
    virtual void OnClosed() {}

private:
    bool _closed = false;
};
