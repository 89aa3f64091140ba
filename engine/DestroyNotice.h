#pragma once
// Engine::IDestroyRequestHandler: a component told that its node (or an
// ancestor) is about to be destroyed, before anything of the tree is marked,
// so that it can take nodes it only borrowed out of the tree (a lent child
// goes back to where it came from). Called once per Destroy of the tree, in
// tree order; the handler may re-parent any node.
//
// Threading: main thread only.

namespace Engine {

class IDestroyRequestHandler {
public:
    virtual ~IDestroyRequestHandler() = default;
    virtual void OnDestroyRequested() = 0;
};

}  // namespace Engine
