#pragma once
// ListBase: binds a list of data items to a list widget (Engine::ListView).
// Every row carries its item as its tag; a row's content (ListPanelItemBase)
// learns its item only when the row becomes visible, through the row's button
// (ListViewItemButtonBase), and refreshes again on every change of the
// player's cash while it is enabled.
//
// SetData appends: callers Clear first. Clear remembers the scroll bar's
// value, and SetData with maintainScrollPosition puts the bar at 1 minus it.
//
// Threading: main thread.

#include <any>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/ui/ListView.h"

class ListPanelItemBase;

class ListBase : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::ListView> listView;
    float verticalScrollValue = 0;

    // Row height from the row template's rectangle, the template itself, then SetData.
    template <class T>
    void Initialize(const std::vector<T>& data, Engine::Node* rowBlueprint, bool maintainScrollPosition) {
        UseRowTemplate(rowBlueprint);
        SetData(data, maintainScrollPosition);
    }
    template <class T>
    void SetData(const std::vector<T>& data, bool maintainScrollPosition) {
        std::vector<std::any> items(data.begin(), data.end());
        SetItems(items, maintainScrollPosition);
    }
    template <class T>
    void AddItem(const T& itemData) {
        AddItemTag(std::any(itemData));
    }

    virtual void Clear();
    virtual void OnItemBecameVisible(Engine::ListViewRow& row);

    static void RegisterFields();

protected:
    void Start() override;
    void OnDestroy() override { _visible = {}; }

    virtual void UseRowTemplate(Engine::Node* rowBlueprint);
    virtual void SetItems(const std::vector<std::any>& items, bool maintainScrollPosition);
    virtual void AddItemTag(std::any item);

private:
    Engine::Subscription _visible;
};

// The content of a list row.
class ListPanelItemBase : public Engine::SerializableComponent {
public:
    virtual void SetData(const std::any& data) = 0;
    virtual void Refresh() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription _cashChanged;
};

// The row button of a list row: finds the row's content on its own node.
class ListViewItemButtonBase : public Engine::ListViewItemButton {
public:
    ListPanelItemBase* listItem() const { return _listItem.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<ListPanelItemBase> _listItem;
};
