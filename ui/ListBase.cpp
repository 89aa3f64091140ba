/*
 * Feeds data items into a list view and hands each item to its row's content once the row is
 * shown. Start subscribes to the view's visibility event and adds the column; SetItems and Clear
 * then work on the rows and share the saved scroll value. Without a view these methods do nothing.
 * The row content keeps its own subscription to cash changes between enable and disable.
 */
#include "ui/ListBase.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/Fields.h"
#include "engine/RectTransform.h"
#include "player/records/UserData.h"

void ListBase::Start() {
    Engine::ListView* view = listView.Get();
    if (view == nullptr)
        return;
    _visible =
        view->itemBecameVisible.Subscribe([this](Engine::ListViewRow& row) { OnItemBecameVisible(row); });
    view->SuspendLayout();
    Engine::ListView::Column& column = view->AddColumn("");
    const auto* rect = node()->GetComponent<Engine::RectTransform>();
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    // Converting NaN or infinity to int is undefined, so such a width becomes 0; a finite 320.7
    // becomes 320.
    column.width = std::isfinite(width) ? int(width) : 0;
    view->ResumeLayout();
}

void ListBase::UseRowTemplate(Engine::Node* rowBlueprint) {
    Engine::ListView* view = listView.Get();
    if (view == nullptr || rowBlueprint == nullptr)
        return;
    const auto* rect = rowBlueprint->GetComponent<Engine::RectTransform>();
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    view->rowHeight = std::isfinite(height) ? int(height) : 0;
    view->rowTemplate.Set(rowBlueprint);
}

void ListBase::SetItems(const std::vector<std::any>& items, bool maintainScrollPosition) {
    Engine::ListView* view = listView.Get();
    if (view == nullptr)
        return;
    view->SuspendLayout();
    for (const std::any& item : items)
        AddItemTag(item);
    view->ResumeLayout();
    // Done last, with the rows in place: a value of 0.25 saved by Clear is set as 0.75.
    if (maintainScrollPosition)
        view->SetVerticalScrollValue(1 - verticalScrollValue);
}

void ListBase::AddItemTag(std::any item) {
    if (Engine::ListView* view = listView.Get())
        view->AddRow(std::move(item));
}

void ListBase::Clear() {
    Engine::ListView* view = listView.Get();
    if (view == nullptr)
        return;
    // Read before the rows go, since an emptied list no longer has the old position.
    const float value = view->verticalScrollValue();
    verticalScrollValue = std::isnan(value) ? 0 : value;
    view->ClearRows();
}

void ListBase::OnItemBecameVisible(Engine::ListViewRow& row) {
    if (row.view == nullptr)
        return;
    auto* button = row.view->GetComponent<ListViewItemButtonBase>();
    ListPanelItemBase* item = button != nullptr ? button->listItem() : nullptr;
    if (item == nullptr)
        return;
    const std::any tag = row.tag;  // the handler may change the rows
    // SetData may destroy the item, so the reference is asked again before Refresh.
    Engine::Ref<ListPanelItemBase> alive = item;
    item->SetData(tag);
    if (ListPanelItemBase* still = alive.Get())
        still->Refresh();
}

void ListBase::RegisterFields() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<ListBase, Engine::SerializableComponent>(
            "ListBase", {Fields::Field("listView", &ListBase::listView)});
        return true;
    }();
    (void)once;
}

void ListPanelItemBase::OnEnable() {
    // Dropped first, so that without a player no older subscription stays.
    _cashChanged = {};
    if (const std::shared_ptr<UserData> player = UserData::current())
        _cashChanged = player->onCashChanged.Subscribe([this](UserData&, double, double) { Refresh(); });
}

void ListPanelItemBase::OnDisable() {
    // The handler captures this, so it must not stay subscribed once the row is disabled.
    _cashChanged = {};
}

void ListViewItemButtonBase::Awake() {
    _listItem = node()->GetComponent<ListPanelItemBase>();
}
