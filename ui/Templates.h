#pragma once
// Alternative slot layouts ("templates") for a changing number of items: a
// TemplateGroup collects the templates below it, sorted by how many slots
// each has, hides them all, and shows the smallest one that holds the items
// (the largest when none does), putting item i into slot i. A slot takes its
// node in (moving out, not destroying, what it held) and places it: at the
// slot's rotation, position and scale, and with fill layout stretched over
// the slot.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Node.h"
#include "engine/Object.h"

class TemplateSlot : public Engine::SerializableComponent {
public:
    void Display(Engine::Node* node, bool fillLayout);
    // A copy of the blueprint in the slot, placed without fill layout; null for no blueprint.
    Engine::Node* InstantiateAndDisplay(const Engine::Blueprint* blueprint);
    void ApplyDisplayParamteres(Engine::Node* node, bool fillLayout);

    static void RegisterType();

private:
    void DetachChildren();
};

class Template : public Engine::SerializableComponent {
public:
    // --- set in the blueprint, in order ---
    std::vector<Engine::ComponentReference<TemplateSlot>> _slots;

    size_t SlotCount() const { return _slots.size(); }
    void Display(const std::vector<Engine::Node*>& nodes, bool fillLayout);

    static void RegisterType();
};

class TemplateGroup : public Engine::SerializableComponent {
public:
    void DisplayTemplate(const std::vector<Engine::Node*>& nodes, Template* chosen, bool fillLayout);
    void DisplayTemplate(const std::vector<Engine::Node*>& nodes, const std::string& templateName);
    void DisplayTemplate(const std::vector<Engine::Node*>& nodes, bool fillLayout);
    void DisplayTemplate(const std::vector<Engine::Node*>& nodes);

    Template* currentTemplate() const { return _currentTemplate.Get(); }
    const std::vector<Engine::Ref<Template>>& templates() const { return _templates; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    Template* ChooseFor(size_t count) const;

    std::vector<Engine::Ref<Template>> _templates;
    Engine::Ref<Template> _currentTemplate;
};
