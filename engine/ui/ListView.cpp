/*
 * Gives views only to the rows that the scroll position puts inside the widget. Adding or clearing
 * rows, scrolling and resuming layout all end in Refresh, which works out the visible index range,
 * takes views from rows outside it and gives views to rows entering it. Views wait in spareViews_
 * between rows, so they are reused rather than destroyed. Calls made by handlers during a Refresh
 * become another pass through refreshAgain_.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Fields.h"
#include "engine/RectTransform.h"

namespace Engine {

void ListViewItemButton::RegisterFields() {
    static const bool once = [] {
        Fields::Register<ListViewItemButton, SerializableComponent>("ListViewItemButton", {});
        return true;
    }();
    (void)once;
}

void ListView::SuspendLayout() {
    ++suspended_;
}

void ListView::ResumeLayout() {
    // Suspends nest, and a surplus resume leaves the count at zero, so it can't cancel a later
    // suspend.
    if (suspended_ > 0)
        --suspended_;
    Refresh();
}

ListView::Column& ListView::AddColumn(std::string title) {
    columns_.push_back({std::move(title), 0});
    return columns_.back();
}

ListViewRow& ListView::AddRow(std::any tag) {
    rows_.push_back({std::move(tag), nullptr});
    ListViewRow& added = rows_.back();
    Refresh();
    return added;
}

void ListView::ClearRows() {
    // Views go to the spares before the rows are dropped, as a row holds the only link to its
    // view.
    for (ListViewRow& row : rows_)
        if (row.view != nullptr) {
            ReleaseView(row.view);
            row.view = nullptr;
        }
    rows_.clear();
    Refresh();
}

void ListView::SetVerticalScrollValue(float value) {
    scroll_ = std::isnan(value) ? value : std::clamp(value, 0.0f, 1.0f);
    Refresh();
}

std::vector<size_t> ListView::VisibleRows() const {
    std::vector<size_t> visible;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].view != nullptr)
            visible.push_back(i);
    return visible;
}

// Null without a template, even if spares wait; the row then stays without a view until a later
// Refresh tries again.
Node* ListView::TakeView() {
    Node* templateNode = rowTemplate.Get();
    if (templateNode == nullptr)
        return nullptr;
    if (!spareViews_.empty()) {
        Node* view = spareViews_.back();
        spareViews_.pop_back();
        view->SetActive(true);
        return view;
    }
    Node* view = Documents::Clone(*templateNode, node());
    if (view != nullptr)
        view->SetActive(true);
    return view;
}

void ListView::ReleaseView(Node* view) {
    view->SetActive(false);
    spareViews_.push_back(view);
}

void ListView::Refresh() {
    if (suspended_ > 0)
        return;
    // A handler that changes the rows asks for another pass instead of nesting one.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    Ref<ListView> self = this;
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        const auto* rect = node()->GetComponent<RectTransform>();
        const float viewport = rect != nullptr ? std::max(0.0f, rect->rect().height) : 0.0f;
        const float height = float(std::max(rowHeight, 1));
        const float content = height * float(rows_.size());
        const float bar = std::isnan(scroll_) ? 1.0f : scroll_;
        // Distance from the top of the content to the top of the viewport. Ten rows of 30 in a
        // viewport of 100 at value 0.5 give 0.5 * 200 = 100, so first is 3, last is 7 and rows 3
        // to 6 have views.
        const float offset = (1.0f - bar) * std::max(0.0f, content - viewport);
        const size_t first = size_t(std::floor(offset / height));
        const size_t last = size_t(std::ceil((offset + viewport) / height));  // one past
        // Filled first and served afterwards, so that rows leaving the range have released their
        // views before TakeView looks for spares.
        std::vector<size_t> entering;
        for (size_t i = 0; i < rows_.size(); ++i) {
            const bool inside = i >= first && i < last;
            if (!inside && rows_[i].view != nullptr) {
                ReleaseView(rows_[i].view);
                rows_[i].view = nullptr;
            } else if (inside && rows_[i].view == nullptr) {
                entering.push_back(i);
            }
        }
        for (size_t i : entering) {
            if (i >= rows_.size() || rows_[i].view != nullptr)
                continue;
            rows_[i].view = TakeView();
            if (rows_[i].view == nullptr)
                continue;
            if (auto* viewRect = rows_[i].view->GetComponent<RectTransform>())
                viewRect->SetAnchoredPosition({0, -height * float(i) + offset});
            itemBecameVisible.Invoke(rows_[i]);
            // The handler may have destroyed the widget; even refreshing_ must stay untouched
            // then.
            if (self.Get() == nullptr)
                return;
            // The remaining indexes may be stale once rows or scroll changed, so the range is
            // worked out anew.
            if (refreshAgain_)
                break;
        }
    } while (refreshAgain_);
    refreshing_ = false;
}

void ListView::RegisterFields() {
    static const bool once = [] {
        Fields::Register<ListView, SerializableComponent>(
            "ListView", {Fields::Field("rowTemplate", &ListView::rowTemplate),
                         Fields::Field("rowHeight", &ListView::rowHeight, 30)});
        return true;
    }();
    (void)once;
}

}  // namespace Engine
