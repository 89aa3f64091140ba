/*
 * Picks a slot layout by the number of items and moves their nodes into it. Awake gathers and
 * sorts the templates; the DisplayTemplate overloads all end in the one that takes a chosen
 * template, which swaps the visible template and passes the nodes on to its slots. The slots
 * reparent and place the nodes but do not destroy them. ChooseFor relies on the sorted order, so
 * Awake must have run before a template is chosen by count.
 */
#include "ui/Templates.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace {
// The search starts at the children, so a Template on the group's own node is not collected.
// Inactive nodes are searched too, and parents come before their children.
void CollectTemplates(Engine::Node* node, std::vector<Engine::Ref<Template>>& out) {
    for (Engine::Node* child : node->children()) {
        for (Template* found : child->GetComponents<Template>())
            out.emplace_back(found);
        CollectTemplates(child, out);
    }
}
}  // namespace

void TemplateSlot::DetachChildren() {
    for (Engine::Node* child : node()->children())
        child->SetParent(nullptr);
}

void TemplateSlot::Display(Engine::Node* shown, bool fillLayout) {
    // Emptying comes before the null check, so passing null is the way to clear a slot.
    DetachChildren();
    if (shown == nullptr)
        return;
    shown->SetParent(node());
    ApplyDisplayParamteres(shown, fillLayout);
}

Engine::Node* TemplateSlot::InstantiateAndDisplay(const Engine::Blueprint* blueprint) {
    // As in Display, the slot is emptied even when there is nothing to put in.
    DetachChildren();
    if (blueprint == nullptr)
        return nullptr;
    Engine::Node* made = Engine::Documents::InstantiateClone(*blueprint, node());
    if (made != nullptr)
        ApplyDisplayParamteres(made, false);
    return made;
}

// Expects the node to be under this slot already, since the local position and scale are relative
// to the parent. They overwrite what the node brought from its former place.
void TemplateSlot::ApplyDisplayParamteres(Engine::Node* shown, bool fillLayout) {
    Engine::Transform* transform = Engine::GetTransform(shown);
    transform->SetRotation(Engine::GetTransform(node())->rotation());
    transform->localPosition = {0, 0, 0};
    transform->localScale = {1, 1, 1};
    Engine::RectTransform* rect = shown->GetComponent<Engine::RectTransform>();
    // A node without a rect is done here, and fillLayout has no effect on it.
    if (rect == nullptr)
        return;
    if (!fillLayout) {
        rect->SetAnchoredPosition({1, 1});
        return;
    }
    rect->SetAnchoredPosition({0, 0});
    // With the anchors on the slot's opposite corners, an offset of 0 puts each edge on its
    // anchor: in a slot of 300 by 200 the node becomes 300 by 200 and follows the slot when it is
    // resized.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

void Template::Display(const std::vector<Engine::Node*>& nodes, bool fillLayout) {
    // The shorter list sets the limit. Five nodes and three slots place nodes 0 to 2 and leave 3
    // and 4 where they were; two nodes and three slots leave slot 2 as it was. An unset slot is
    // skipped but still uses up its index.
    const size_t shown = std::min(nodes.size(), _slots.size());
    for (size_t i = 0; i < shown; ++i)
        if (TemplateSlot* slot = _slots[i].Get())
            slot->Display(nodes[i], fillLayout);
}

void TemplateGroup::Awake() {
    _templates.clear();
    CollectTemplates(node(), _templates);
    // The stable sort keeps templates with equal slot counts in hierarchy order, so the first of
    // them is the one ChooseFor returns.
    std::stable_sort(_templates.begin(), _templates.end(),
                     [](const Engine::Ref<Template>& a, const Engine::Ref<Template>& b) {
                         return a->SlotCount() < b->SlotCount();
                     });
    // DisplayTemplate hides only the template shown before, so all of them have to start hidden.
    for (const Engine::Ref<Template>& each : _templates)
        each->node()->SetActive(false);
}

void TemplateGroup::DisplayTemplate(const std::vector<Engine::Node*>& nodes, Template* chosen,
                                    bool fillLayout) {
    // Choosing the current template again turns its node off and on. A null choice hides the
    // current one and shows none, and the items stay in its slots.
    if (Template* previous = _currentTemplate.Get())
        previous->node()->SetActive(false);
    _currentTemplate = chosen;
    if (chosen == nullptr)
        return;
    chosen->node()->SetActive(true);
    chosen->Display(nodes, fillLayout);
}

// Pass a std::string: a bare string literal converts to bool first and would pick the fillLayout
// overload. If two templates share the name, the one earlier in the sorted list wins; an unknown
// name hides the current template and shows nothing.
void TemplateGroup::DisplayTemplate(const std::vector<Engine::Node*>& nodes,
                                    const std::string& templateName) {
    Template* named = nullptr;
    for (const Engine::Ref<Template>& each : _templates)
        if (Template* candidate = each.Get();
            candidate != nullptr && candidate->node()->name() == templateName) {
            named = candidate;
            break;
        }
    DisplayTemplate(nodes, named, false);
}

Template* TemplateGroup::ChooseFor(size_t count) const {
    Template* last = nullptr;
    for (const Engine::Ref<Template>& each : _templates) {
        Template* candidate = each.Get();
        if (candidate == nullptr)
            continue;
        // The first fit is the smallest one because the list is sorted. With templates of 1, 3 and
        // 6 slots, a count of 2 gives the 3, a count of 0 gives the 1, and a count of 8 falls
        // through to the 6, which places only the first six items.
        if (candidate->SlotCount() >= count)
            return candidate;
        last = candidate;
    }
    return last;
}

void TemplateGroup::DisplayTemplate(const std::vector<Engine::Node*>& nodes, bool fillLayout) {
    DisplayTemplate(nodes, ChooseFor(nodes.size()), fillLayout);
}

void TemplateGroup::DisplayTemplate(const std::vector<Engine::Node*>& nodes) {
    Template* chosen = ChooseFor(nodes.size());
    // Fill layout is on whenever a template was found; with none the flag does not matter, as the
    // call returns before using it.
    DisplayTemplate(nodes, chosen, chosen != nullptr);
}

void TemplateSlot::RegisterType() {
    Engine::Fields::Register<TemplateSlot, Engine::SerializableComponent>("TemplateSlot", {});
}

void Template::RegisterType() {
    using Engine::Fields;
    Fields::Register<Template, Engine::SerializableComponent>("Template",
                                                              {Fields::Field("_slots", &Template::_slots)});
}

void TemplateGroup::RegisterType() {
    Engine::Fields::Register<TemplateGroup, Engine::SerializableComponent>("TemplateGroup", {});
}
