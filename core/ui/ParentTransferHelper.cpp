/*
 * Moves a node under a borrowing parent and records, in a process-wide map from node to helper,
 * who holds it now. Each Transfer overwrites the node's entry, so an earlier helper stops being
 * its owner. GiveBack consults the map and either returns the node or passes its earlier place to
 * the next borrower.
 */
#include "core/ui/ParentTransferHelper.h"
#include "engine/Wiring.h"

std::unordered_map<const Engine::Node*, Engine::Ref<ParentTransferHelper>>&
ParentTransferHelper::_ownership() {
    return Engine::Wired<std::unordered_map<const Engine::Node*, Engine::Ref<ParentTransferHelper>>,
                         struct OwnershipTable>("core");
}

ParentTransferHelper* ParentTransferHelper::OwnerOf(const Engine::Node* target) {
    auto& ownership = _ownership();
    const auto it = ownership.find(target);
    if (it == ownership.end())
        return nullptr;
    // A key may outlive its node: the entry counts only while its helper still lends that node.
    ParentTransferHelper* owner = it->second.Get();
    if (owner == nullptr || owner->_target.Get() != target) {
        ownership.erase(it);
        return nullptr;
    }
    return owner;
}

ParentTransferHelper* ParentTransferHelper::Transfer(Engine::Node* target, Engine::Node* newParent) {
    if (target == nullptr || newParent == nullptr)
        return nullptr;
    auto* helper = newParent->AddComponent<ParentTransferHelper>();
    helper->_target = target;
    // Parent and place must be read before SetParent changes them.
    helper->_oldParent = target->parent();
    helper->_oldSiblingIndex = target->GetSiblingIndex();
    target->SetParent(newParent);
    helper->_reparentedTo = newParent;
    _ownership()[target] = Engine::Ref<ParentTransferHelper>(helper);
    return helper;
}

void ParentTransferHelper::GiveBack() {
    if (givenBack_)
        return;
    // Set first, because a destroy request and a later OnDestroy can both arrive here and the
    // second must do nothing.
    givenBack_ = true;
    Engine::Node* target = _target.Get();
    if (target == nullptr)
        return;
    ParentTransferHelper* owner = OwnerOf(target);
    if (owner == this) {
        if (Engine::Node* home = _oldParent.Get(); home && !home->IsDestroyRequested()) {
            // The sibling index counts within the current parent, so it is set after the move.
            target->SetParent(home);
            target->SetSiblingIndex(_oldSiblingIndex);
            _ownership().erase(target);
        }
        return;
    }
    // Passed on from here: the next borrower inherits this one's first place.
    if (owner != nullptr && owner->_oldParent.Get() == _reparentedTo.Get()) {
        // Lent from home place 2 to A and then to B: when A goes, B's helper, whose old parent is
        // A, receives home and 2.
        owner->_oldParent = _oldParent;
        owner->_oldSiblingIndex = _oldSiblingIndex;
    }
}
