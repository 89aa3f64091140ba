#pragma once
// ParentTransferHelper: lends a node to another parent and gives it back when
// that parent is destroyed. Transfer puts a helper on the borrowing parent;
// when the borrowing parent goes, the target returns to where it was (parent
// and place among the siblings), before the parent's tree is torn down. A
// target lent on again (A lends to B) returns along the chain: destroying B
// gives it back to A; destroying A first hands A's first place on to B's
// helper, so that destroying B later returns it there.
//
// Threading: main thread only.

#include <unordered_map>

#include "engine/Component.h"
#include "engine/DestroyNotice.h"
#include "engine/Node.h"
#include "engine/Object.h"

class ParentTransferHelper : public Engine::Component, public Engine::IDestroyRequestHandler {
public:
    // Lends `target` to `newParent`; the helper made on the new parent.
    static ParentTransferHelper* Transfer(Engine::Node* target, Engine::Node* newParent);
    // The helper that holds the target now; none when it is back home.
    static ParentTransferHelper* OwnerOf(const Engine::Node* target);

    Engine::Node* target() const { return _target.Get(); }
    Engine::Node* oldParent() const { return _oldParent.Get(); }

    void OnDestroyRequested() override { GiveBack(); }

protected:
    void OnDestroy() override { GiveBack(); }

private:
    void GiveBack();
    static std::unordered_map<const Engine::Node*, Engine::Ref<ParentTransferHelper>>& _ownership();

    Engine::Ref<Engine::Node> _target;
    Engine::Ref<Engine::Node> _oldParent;
    Engine::Ref<Engine::Node> _reparentedTo;
    int _oldSiblingIndex = 0;
    bool givenBack_ = false;
};
