#pragma once
// Engine::ListView: a list widget of the platform kind: columns, rows that each
// carry a tag (the caller's item), a row template, and a vertical scroll bar.
// Rows are data; the widget makes a view (a copy of the template) only for
// the rows inside its rectangle, recycles the views of rows that scroll out,
// and raises itemBecameVisible with the row each time a row gets a view.
//
// The scroll bar's value runs from 1 (the top row first) to 0 (the bottom
// row last); a value that is no number is kept as it is (as a bar without
// content reports) and shows the top. While the layout is
// suspended, adding rows and scrolling make no views; ResumeLayout does.
//
// A handler of itemBecameVisible may add or remove rows, scroll or destroy
// the widget: the widget looks again at what is visible afterwards and
// touches nothing of itself once destroyed.
//
// Threading: main thread.

#include <any>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Node.h"

namespace Engine {

struct ListViewRow {
    // The caller's item.
    std::any tag;
    // The row's view while it is visible, else null.
    Node* view = nullptr;
};

// The row button of the widget's rows: the component on the row template that
// the row's own content sits beside.
class ListViewItemButton : public SerializableComponent {
public:
    static void RegisterFields();
};

class ListView : public SerializableComponent {
public:
    struct Column {
        std::string title;
        int width = 0;
    };

    // The row template (a node that stays inactive) and the height of a row.
    NodeReference rowTemplate;
    int rowHeight = 30;

    Event<ListViewRow&> itemBecameVisible;

    void SuspendLayout();
    void ResumeLayout();
    bool layoutSuspended() const { return suspended_ > 0; }

    Column& AddColumn(std::string title);
    const std::deque<Column>& columns() const { return columns_; }

    ListViewRow& AddRow(std::any tag);
    void ClearRows();
    size_t rowCount() const { return rows_.size(); }
    const ListViewRow& row(size_t index) const { return rows_.at(index); }

    float verticalScrollValue() const { return scroll_; }
    void SetVerticalScrollValue(float value);

    // The rows that have views, first to last.
    std::vector<size_t> VisibleRows() const;

    static void RegisterFields();

private:
    void Refresh();
    Node* TakeView();
    void ReleaseView(Node* view);

    std::deque<Column> columns_;
    std::deque<ListViewRow> rows_;
    std::vector<Node*> spareViews_;
    float scroll_ = 1;
    int suspended_ = 0;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
};

}  // namespace Engine
