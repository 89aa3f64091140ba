/*
 * Turns button presses into a change of the selected tab. Setup collects the tabs once, brings
 * them to their shown or hidden state and subscribes to their buttons; a press then goes through
 * SelectTab to Transition, which deselects the old tab, selects the new one, and leaves SelectTab
 * to store it. The two Handle methods are the virtual steps that CanvasTabGroup replaces. Blur and
 * Focus can run actions that take objects down, so SelectTab and Transition hold Refs across them.
 */
#include "ui/TabGroup.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace {

// Every active SingleTab at or below the node, in hierarchy order.
void CollectTabs(Engine::Node* node, std::vector<Engine::Ref<SingleTab>>& out) {
    // Only the node's own flag counts, so a group below an inactive parent still finds its tabs.
    // An inactive node is skipped with all that is below it, and as Setup runs once, a tab
    // activated later is not added.
    if (!node->activeSelf())
        return;
    for (SingleTab* tab : node->GetComponents<SingleTab>())
        out.emplace_back(tab);
    for (Engine::Node* child : node->children())
        CollectTabs(child, out);
}

}  // namespace

void TabGroup::Setup() {
    if (_isSetup || node() == nullptr)
        return;
    // Set before the work starts, so a Blur or Focus action that calls Setup again returns at once
    // instead of clearing _tabs under the loop.
    _isSetup = true;
    _tabs.clear();
    CollectTabs(node(), _tabs);
    for (const Engine::Ref<SingleTab>& ref : _tabs) {
        SingleTab* tab = ref.Get();
        if (tab == nullptr)
            continue;
        if (tab != selected())
            HandleTabDeselected(tab);
        if (Engine::Button* button = tab->node()->GetComponent<Engine::Button>()) {
            // The press carries the button's node, not the tab, so the tab is looked up at the
            // time of the press. A node that is gone gives null, which SelectTab ignores.
            const Engine::Ref<Engine::Node> pressed = button->node();
            _buttonPresses.push_back(
                button->onClick.Subscribe([this, pressed] { SelectTab(pressed.Get()); }));
        }
    }
    // Comes after the loop so that showing is the last step: if the selected tab shares its page
    // with another tab, the page still ends up shown.
    if (SingleTab* tab = selected())
        HandleTabSelected(tab);
}

void TabGroup::SelectTab(Engine::Node* node) {
    if (node != nullptr)
        SelectTab(node->GetComponentInChildren<SingleTab>());
}

void TabGroup::SelectTab(SingleTab* tab) {
    if (tab == nullptr || !tab->isEnabled() || tab == selected())
        return;
    // An action run by Transition may take the group down, so the Ref decides whether _selected
    // may still be written. Until that write, selected() gives the old tab, also to those actions.
    const Engine::Ref<TabGroup> self = this;
    Transition(selected(), tab);
    if (self)
        _selected.Set(tab);
}

void TabGroup::Transition(SingleTab* from, SingleTab* to) {
    // Blurring the old tab may take the new one down, so the new one is read again through the Ref
    // before it is selected.
    const Engine::Ref<SingleTab> next = to;
    if (from != nullptr)
        HandleTabDeselected(from);
    if (SingleTab* tab = next.Get())
        HandleTabSelected(tab);
}

void TabGroup::HandleTabDeselected(SingleTab* tab) {
    tab->Blur();
    if (Engine::Node* page = tab->tabDisplay())
        page->SetActive(false);
}

void TabGroup::HandleTabSelected(SingleTab* tab) {
    // The page is made active before Focus, so a focus action finds it already showing.
    if (Engine::Node* page = tab->tabDisplay())
        page->SetActive(true);
    tab->Focus();
}

void CanvasTabGroup::Setup() {
    if (_isSetup || node() == nullptr)
        return;
    // Both are looked up before the base Setup, because that already calls the overridden Handle
    // methods, whose RebuildLayout needs them. The base also sets _isSetup; setting it here would
    // make the base return without doing anything.
    _layoutGroup = node()->GetComponent<Engine::LayoutGroup>();
    _layoutRect = node()->GetComponent<Engine::RectTransform>();
    TabGroup::Setup();
}

void CanvasTabGroup::ShowPage(SingleTab* tab, bool shown) {
    if (Engine::Node* page = tab->tabDisplay())
        if (Engine::Canvas* canvas = page->GetComponentInChildren<Engine::Canvas>())
            canvas->SetEnabled(shown);
}

void CanvasTabGroup::RebuildLayout() {
    // Without a layout group or a rect on the node, the switch works but no rebuild is requested.
    if (_layoutGroup && _layoutRect)
        Engine::LayoutRebuilder::MarkLayoutForRebuild(_layoutRect.Get());
}

void CanvasTabGroup::HandleTabDeselected(SingleTab* tab) {
    // The raw pointer may be dead after Blur; the Ref tells whether the tab's page can still be
    // reached.
    const Engine::Ref<SingleTab> self = tab;
    tab->Blur();
    if (self)
        ShowPage(tab, false);
    RebuildLayout();
}

void CanvasTabGroup::HandleTabSelected(SingleTab* tab) {
    ShowPage(tab, true);
    tab->Focus();
    RebuildLayout();
}

void TabGroup::RegisterFields() {
    static const bool once = [] {
        // Registering the group also registers SingleTab, the type _selected refers to. TabGroup
        // goes before CanvasTabGroup, which names it as its base.
        SingleTab::RegisterFields();
        using F = Engine::Fields;
        F::Register<TabGroup, Engine::SerializableComponent>("TabGroup",
                                                             {F::Field("_selected", &TabGroup::_selected)});
        F::Register<CanvasTabGroup, TabGroup>("CanvasTabGroup", {});
        return true;
    }();
    (void)once;
}
