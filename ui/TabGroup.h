#pragma once
// TabGroup: keeps one of the SingleTabs below it selected. At its first frame
// (or when its owner calls Setup first) it finds the active tabs, hides every
// page but the selected tab's and blurs the other tabs, and listens to each
// tab's button: a press selects that tab, hiding the old page and showing the
// new one. Pressing the selected tab or a disabled tab changes nothing.
//
// CanvasTabGroup switches the pages' canvases instead of their nodes (the
// pages stay active, so their layout and state are kept) and rebuilds its own
// layout after each switch.
//
// Threading: main thread.

#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RectTransform.h"
#include "engine/ui/Layout.h"
#include "ui/SingleTab.h"

class TabGroup : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<SingleTab> _selected;

    SingleTab* selected() const { return _selected.Get(); }
    const std::vector<Engine::Ref<SingleTab>>& tabs() const { return _tabs; }

    virtual void Setup();
    // Selects the tab on the node or below it.
    void SelectTab(Engine::Node* node);
    void SelectTab(SingleTab* tab);
    void HandleTabButtonPress(Engine::Node* node) { SelectTab(node); }
    void Transition(SingleTab* from, SingleTab* to);

    static void RegisterFields();

protected:
    void Start() override { Setup(); }

    virtual void HandleTabDeselected(SingleTab* tab);
    virtual void HandleTabSelected(SingleTab* tab);

    std::vector<Engine::Ref<SingleTab>> _tabs;
    bool _isSetup = false;

private:
    std::vector<Engine::Subscription> _buttonPresses;
};

class CanvasTabGroup : public TabGroup {
public:
    void Setup() override;

protected:
    void HandleTabDeselected(SingleTab* tab) override;
    void HandleTabSelected(SingleTab* tab) override;

private:
    void ShowPage(SingleTab* tab, bool shown);
    void RebuildLayout();

    Engine::Ref<Engine::RectTransform> _layoutRect;
    Engine::Ref<Engine::LayoutGroup> _layoutGroup;
};
