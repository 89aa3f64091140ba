/*
 * Shows a leaderboard as a scrolling list that keeps row nodes only for the entries near the
 * viewport, with the player's own row above or below it. Render wraps the records in view models,
 * hands them to the virtual list, sets the content height, draws the header and footer panels and
 * then starts the scroll to the player's row. The list's Refresh compares the world bounds of
 * content and viewport and binds pooled rows to the entries in view; the chooser in turn gives its
 * node the panel of the entry's board type. Reward clicks come back through the view models'
 * subscriptions and open the rewards dialog.
 */
#include "leaderboards/ui/LeaderboardScroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Debug.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Curve.h"
#include "engine/ui/ScrollRect.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "leaderboards/ui/RewardTierDialogs.h"
#include "ui/GameScreenManager.h"
#include "ui/ScrollRectUtility.h"

namespace Leaderboards {

using Moorfield::Core::Debug;

namespace {

// The lookup goes by interface, so the row template can carry whichever component implements it.
// The first match on the node itself wins; children are not searched.
ILeaderboardListRow* RowComponent(Engine::Node* node) {
    if (node == nullptr)
        return nullptr;
    for (Engine::Component* component : node->components())
        if (auto* row = dynamic_cast<ILeaderboardListRow*>(component))
            return row;
    return nullptr;
}

}  // namespace

// --- the virtual list ------------------------------------------------------------------------------

void LeaderboardVirtualList::SetPadding(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    paddingLeft = left;
    paddingRight = right;
    paddingTop = top;
    paddingBottom = bottom;
    // Forces the next Refresh to lay the rows out again even if the view has not moved. Writing
    // `spacing` or `_rowHeight` directly does not set this flag.
    _dirty = true;
}

// Only queues the entry. Rows appear at the next Refresh, and the caller has to size the content
// from minHeight first, as Render does.
void LeaderboardVirtualList::AddItem(ViewModelPtr item) {
    _items.push_back(std::move(item));
    _dirty = true;
}

// Shown rows are switched off and pooled rather than destroyed, so the next board reuses their
// nodes. References whose node is already gone are dropped.
void LeaderboardVirtualList::ClearItems() {
    _items.clear();
    for (auto& [index, row] : _shown)
        if (Engine::Node* node = row.Get()) {
            node->SetActive(false);
            _spare.push_back(row);
        }
    _shown.clear();
    _dirty = true;
}

// Three items of height 167 with spacing 10 and padding 5 at top and bottom give 501 + 20 + 10 =
// 531. An empty list has no gaps, because n - 1 is clamped to 0, and comes to the padding alone.
// Negative settings count as 0.
float LeaderboardVirtualList::minHeight() const {
    const float n = float(_items.size());
    const float rows = n * std::max(0.0f, _rowHeight) + std::max(0.0f, n - 1) * std::max(0.0f, spacing);
    return float(std::max(0, paddingTop)) + float(std::max(0, paddingBottom)) + rows;
}

// Null means either that the entry has no row now or that its node was destroyed elsewhere;
// Refresh treats both by taking another row.
Engine::Node* LeaderboardVirtualList::RowOf(size_t index) const {
    const auto found = _shown.find(index);
    return found != _shown.end() ? found->second.Get() : nullptr;
}

std::vector<size_t> LeaderboardVirtualList::shownRows() const {
    std::vector<size_t> rows;
    for (const auto& [index, row] : _shown)
        if (row.Get() != nullptr)
            rows.push_back(index);
    return rows;
}

// Prefers a pooled row, discarding dead references on the way, and clones the template under this
// node only when the pool runs out. Returns null when there is no template. The caller has to
// record the row in `_shown`, or it will never return to the pool.
Engine::Node* LeaderboardVirtualList::TakeRow() {
    while (!_spare.empty()) {
        Engine::Ref<Engine::Node> row = _spare.back();
        _spare.pop_back();
        if (Engine::Node* node = row.Get())
            return node;
    }
    Engine::Node* source = _rowTemplate.Get();
    if (source == nullptr)
        return nullptr;
    return Engine::Documents::InstantiateClone(*source, node());
}

// Places the row by its index alone, so rows can be bound in any order. The index must be below
// the item count, since the item is read without a check.
void LeaderboardVirtualList::Bind(Engine::Node* row, size_t index) {
    const float step = std::max(0.0f, _rowHeight) + std::max(0.0f, spacing);
    if (Engine::RectTransform* rect = Engine::RectTransform::Of(row)) {
        // Anchored to the top edge and stretched over the full width, with the pivot at the top
        // centre, so the y position below is simply the distance down from the content's top.
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        // With stretched anchors the width is relative to the parent. Left padding 20 and right
        // padding 10 make the row 30 narrower, and the shift of (20 - 10) / 2 = 5 leaves exactly
        // 20 free on the left and 10 on the right.
        rect->SetSizeDelta({-float(paddingLeft + paddingRight), _rowHeight});
        rect->SetAnchoredPosition(
            {float(paddingLeft - paddingRight) / 2, -(float(paddingTop) + float(index) * step)});
    }
    // A row from the pool is still inactive here, because ClearItems and Refresh switch rows off
    // when they retire them.
    row->SetActive(true);
    if (ILeaderboardListRow* component = RowComponent(row))
        component->SetDataContext(_items[index]);
}

// Works out which entries the viewport covers, retires the rows outside that range and binds the
// rest. Without a viewport reference the parent node serves as the view.
void LeaderboardVirtualList::Refresh() {
    Engine::RectTransform* content = Engine::RectTransform::Of(node());
    if (content == nullptr)
        return;
    Engine::RectTransform* view = _viewport.Get();
    if (view == nullptr && node()->parent() != nullptr)
        view = Engine::RectTransform::Of(node()->parent());
    // How far the content's top has moved up past the view's top, in the content's units.
    const Engine::Rect contentWorld = content->WorldBounds();
    // World units per content unit, used to bring the world distances below back to the units of
    // row height and padding. Content without height gets 1 to avoid a division by zero.
    const float scale = content->rect().height > 0 ? contentWorld.height / content->rect().height : 1.0f;
    // These values stand when there is no view to measure: nothing scrolled, and a view as high as
    // the content itself.
    float offset = 0, viewHeight = content->rect().height;
    if (view != nullptr && scale > 0) {
        const Engine::Rect viewWorld = view->WorldBounds();
        // y + height is a top edge, so this is positive once the content has moved up and negative
        // when it is pulled below the view's top.
        offset = ((contentWorld.y + contentWorld.height) - (viewWorld.y + viewWorld.height)) / scale;
        viewHeight = viewWorld.height / scale;
    }
    // Makes repeated calls cheap: nothing is bound again until the items, the padding, the scroll
    // position or the view height change.
    if (!_dirty && offset == _lastOffset && viewHeight == _lastViewHeight)
        return;
    _dirty = false;
    _lastOffset = offset;
    _lastViewHeight = viewHeight;

    // At least 1, because it is the divisor for the row range and both height and spacing may be
    // 0.
    const float step = std::max(1.0f, std::max(0.0f, _rowHeight) + std::max(0.0f, spacing));
    // Clamped because a pulled-down list gives a negative offset, and converting a negative float
    // to size_t is undefined.
    const float top = std::max(0.0f, offset - float(paddingTop));
    const float bottom = std::max(0.0f, offset + viewHeight - float(paddingTop));
    // The range is half open with a spare row on either side. With step 177, offset 400, view
    // height 600 and no top padding, 400 / 177 = 2.26 gives first 2, widened to 1, and 1000 / 177
    // = 5.65 gives 6, widened to 7: rows 1 to 6 are kept while 2 to 5 are visible.
    size_t first = size_t(std::floor(top / step));
    size_t end = size_t(std::ceil(bottom / step)) + 1;
    first = first > 0 ? first - 1 : 0;
    end = std::min(end, _items.size());

    // Retiring comes before binding, so the rows that leave at one end are in the pool when the
    // other end needs them and no extra clones are made.
    for (auto it = _shown.begin(); it != _shown.end();) {
        // An entry whose node has died is erased even inside the range; the loop below then gives
        // that index a new row.
        if (it->first < first || it->first >= end || it->second.Get() == nullptr) {
            if (Engine::Node* row = it->second.Get()) {
                row->SetActive(false);
                _spare.push_back(it->second);
            }
            it = _shown.erase(it);
        } else {
            ++it;
        }
    }
    // Rows already shown keep their view; a changed list rebinds them all.
    for (size_t index = first; index < end; ++index) {
        Engine::Node* row = RowOf(index);
        if (row == nullptr) {
            row = TakeRow();
            // Without a template no further row can be made either, so the rest of the range is
            // given up.
            if (row == nullptr)
                return;
            _shown[index] = Engine::Ref<Engine::Node>(row);
        }
        // Runs for the whole range, including rows that stayed in view, so a row's SetDataContext
        // has to accept the item it already shows.
        Bind(row, index);
        if (!Engine::Ref<LeaderboardVirtualList>(this))
            return;
    }
}

// Only lets go of the references; the rows are children of this node and are not destroyed here.
void LeaderboardVirtualList::OnDestroy() {
    _items.clear();
    _shown.clear();
    _spare.clear();
}

// --- the scroller ----------------------------------------------------------------------------------

void LeaderboardScroller::Awake() {
    // The header panel is made up front, while the footer waits until a board is taller than its
    // view; see RenderPlayerPanels.
    _activePlayerTopPanel = MakePanel(_playerTopPanelContainer.Get());
    if (LeaderboardVirtualList* list = _virtualVerticalLayoutGroup.Get())
        if (const LeaderboardConfigurationData* config = LeaderboardUiSources::Get().Config()) {
            const LayoutPadding& padding = config->padding();
            // Padding and spacing from the configuration replace the list's own values, but the
            // row padding is added to the height: 167 with a row padding of 10 becomes 177.
            // Running this twice would therefore grow the rows again.
            list->SetPadding(padding.left, padding.right, padding.top, padding.bottom);
            list->spacing = float(config->spacing());
            // Each row's own padding is its height beyond the panel's.
            list->_rowHeight += float(std::max(0, config->rowPadding()));
        }
}

void LeaderboardScroller::OnDestroy() {
    _headerSubscriptions.clear();
    _footerSubscriptions.clear();
    _listSubscriptions.clear();
    if (LeaderboardVirtualList* list = _virtualVerticalLayoutGroup.Get())
        list->ClearItems();
    _activePlayerTopPanelViewModel.reset();
    _activePlayerBottomPanelViewModel.reset();
}

// Returns null after logging when the blueprint, the container or the panel component is missing.
// Callers test the panel before drawing, and a missing footer is tried again at the next Render.
AbstractLeaderboardPanel* LeaderboardScroller::MakePanel(Engine::Node* container) {
    const std::shared_ptr<Engine::Blueprint> blueprint = _leaderboardPanelBlueprint.asset();
    if (container == nullptr || blueprint == nullptr) {
        Debug::LogError(
            "#Leaderboards# The leaderboard list has no panel blueprint or container for the player's row.");
        return nullptr;
    }
    Engine::Node* made = Engine::Documents::Instantiate(*blueprint, container);
    AbstractLeaderboardPanel* panel =
        made != nullptr ? made->GetComponent<AbstractLeaderboardPanel>() : nullptr;
    if (panel == nullptr)
        Debug::LogError("#Leaderboards# The leaderboard panel blueprint carries no panel.");
    return panel;
}

// Each call makes a separate view model, even for the same record. That is what lets the header or
// footer be hidden without hiding the player's row in the list.
ViewModelPtr LeaderboardScroller::MakeViewModel(const RenderDataPtr& record, bool rewardHandler) {
    auto model = std::make_shared<LeaderboardEntryViewModel>(record);
    model->EnableSecondaryButton(CanEnableSecondaryButton(model));
    (void)rewardHandler;
    return model;
}

// The button needs three things together: time-limited event content, the switch set by
// EnableActivePlayerPanelRewardButton, and a record with rewards. List rows go through the same
// test as the header and footer.
bool LeaderboardScroller::CanEnableSecondaryButton(const ViewModelPtr& viewModel) const {
    if (!viewModel)
        return false;
    if (LeaderboardUiSources::Get().ContentMode() != UserDataContent::TimeLimitedEvent)
        return false;
    if (!_enableActivePlayerPanelRewardButton)
        return false;
    const RenderDataPtr& data = viewModel->leaderboardEntryRenderData();
    return data && data->hasRewards();
}

// The footer is of use only when the list can scroll, that is when the content is strictly taller
// than the view; equal heights count as fitting. The content height must be up to date, so Render
// sets it before the player panels are drawn.
bool LeaderboardScroller::CanShowBottomPanel() const {
    const Engine::ScrollRect* scroll = _scrollRect.Get();
    if (scroll == nullptr)
        return false;
    const Engine::RectTransform* content = scroll->content.Get();
    const Engine::RectTransform* view = scroll->viewport.Get();
    if (view == nullptr)
        view = Engine::RectTransform::Of(scroll->node());
    if (content == nullptr || view == nullptr)
        return false;
    return content->rect().height > view->rect().height;
}

void LeaderboardScroller::Render(const RenderDataPtr& activeRecord, const std::vector<RenderDataPtr>& records,
                                 const std::string& noPlayersText, bool enabled) {
    UpdateLocalization(noPlayersText);
    // The player's row is found by pointer identity, so `activeRecord` must be the same object as
    // in `records`; an equal copy leaves -1. Index and size are kept for the footer's button,
    // which scrolls later without the records at hand.
    _cachedActivePlayerIndex = -1;
    for (size_t k = 0; k < records.size(); ++k)
        if (activeRecord && records[k] == activeRecord)
            _cachedActivePlayerIndex = int32_t(k);
    _cachedListSize = int32_t(records.size());

    // The click handlers hold this weak reference instead of `this`, since a view model may
    // outlive the scroller. It also tells, after calls that run row or panel code, whether the
    // scroller still exists.
    const Engine::Ref<LeaderboardScroller> self(this);
    if (LeaderboardVirtualList* list = _virtualVerticalLayoutGroup.Get()) {
        list->ClearItems();
        _listSubscriptions.clear();
        for (const RenderDataPtr& record : records) {
            ViewModelPtr model = MakeViewModel(record, true);
            _listSubscriptions.push_back(
                model->onSecondaryButtonClicked().Subscribe([self](const LeaderboardEntryRenderData& data) {
                    if (LeaderboardScroller* scroller = self.Get())
                        scroller->HandlePanelRewardButtonClicked(data);
                }));
            list->AddItem(std::move(model));
        }
        // The height has to be set before Refresh, which measures the content, and before
        // CanShowBottomPanel and ScrollToPlayer, which rely on it too.
        if (Engine::RectTransform* rect = Engine::RectTransform::Of(list->node()))
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, list->minHeight());
        list->Refresh();
        if (!self)
            return;
    }
    // Without a scroll rect neither the player's own panels nor the scrolling apply, and only the
    // list is drawn.
    if (_scrollRect.Get() != nullptr) {
        RenderPlayerPanels(activeRecord, !records.empty(), enabled);
        if (!self)
            return;
        ScrollToPlayer(_cachedActivePlayerIndex, _cachedListSize);
    }
}

// Draws the panels first and settles their visibility afterwards. Disabled hides both panels and
// the text; with records only the footer may show, if the list scrolls; without records the header
// and the no-players text show.
void LeaderboardScroller::RenderPlayerPanels(const RenderDataPtr& activeRecord, bool hasRecords,
                                             bool enabled) {
    const Engine::Ref<LeaderboardScroller> self(this);
    const auto rewardHandler = [self](const LeaderboardEntryRenderData& data) {
        if (LeaderboardScroller* scroller = self.Get())
            scroller->HandlePanelRewardButtonClicked(data);
    };
    if (activeRecord && _activePlayerTopPanel) {
        // The old subscription goes before its view model is replaced, so each panel has one
        // reward handler at a time however often the board is rendered.
        _headerSubscriptions.clear();
        _activePlayerTopPanelViewModel = MakeViewModel(activeRecord, true);
        _headerSubscriptions.push_back(
            _activePlayerTopPanelViewModel->onSecondaryButtonClicked().Subscribe(rewardHandler));
        _activePlayerTopPanel->RenderEntry(_activePlayerTopPanelViewModel,
                                           AbstractLeaderboardPanel::Type::UserHeader);
    }
    // Made on first need and then kept. A later, shorter board still has the panel, which is why
    // the footer's visibility is decided again below.
    if (!_activePlayerBottomPanel && CanShowBottomPanel())
        _activePlayerBottomPanel = MakePanel(_playerBottomPanelContainer.Get());
    if (activeRecord && _activePlayerBottomPanel) {
        _footerSubscriptions.clear();
        _activePlayerBottomPanelViewModel = MakeViewModel(activeRecord, true);
        // The footer's primary button scrolls the list back to the player's row; the header gets
        // no such handler.
        _activePlayerBottomPanelViewModel->EnablePrimaryButton(true);
        _footerSubscriptions.push_back(_activePlayerBottomPanelViewModel->onPrimaryButtonClicked().Subscribe(
            [self](const LeaderboardEntryRenderData&) {
                if (LeaderboardScroller* scroller = self.Get())
                    scroller->HandleScrollToPanelClicked();
            }));
        _footerSubscriptions.push_back(
            _activePlayerBottomPanelViewModel->onSecondaryButtonClicked().Subscribe(rewardHandler));
        _activePlayerBottomPanel->RenderEntry(_activePlayerBottomPanelViewModel,
                                              AbstractLeaderboardPanel::Type::UserFooter);
    }
    Engine::RichText* noPlayers = _noPlayersText.Get();
    // Visibility goes through the view model, which the panel follows. The model is null until its
    // panel has been drawn once.
    const auto hide = [](const ViewModelPtr& model) {
        if (model)
            model->Hide();
    };
    const auto show = [](const ViewModelPtr& model) {
        if (model)
            model->Show();
    };
    if (!enabled) {
        hide(_activePlayerTopPanelViewModel);
        hide(_activePlayerBottomPanelViewModel);
        if (noPlayers != nullptr)
            noPlayers->node()->SetActive(false);
        return;
    }
    if (hasRecords) {
        if (noPlayers != nullptr)
            noPlayers->node()->SetActive(false);
        // The header is hidden even though it was just drawn: it stands in for the player's row
        // only while the list is empty.
        hide(_activePlayerTopPanelViewModel);
        if (CanShowBottomPanel())
            show(_activePlayerBottomPanelViewModel);
        else
            hide(_activePlayerBottomPanelViewModel);
        return;
    }
    show(_activePlayerTopPanelViewModel);
    // The footer of an earlier, longer board stays out of the way.
    hide(_activePlayerBottomPanelViewModel);
    if (noPlayers != nullptr)
        noPlayers->node()->SetActive(true);
}

void LeaderboardScroller::Clear() {
    if (LeaderboardVirtualList* list = _virtualVerticalLayoutGroup.Get())
        list->ClearItems();
    _listSubscriptions.clear();
    // The header turns into a loading row through its view model, or directly on the panel when
    // nothing has been rendered yet. Show comes first because a board with records leaves the
    // header hidden. The local copy keeps the model alive while it notifies its listeners.
    if (const ViewModelPtr header = _activePlayerTopPanelViewModel) {
        header->Show();
        header->ShowLoadingDisplay();
    } else if (AbstractLeaderboardPanel* panel = _activePlayerTopPanel.Get()) {
        panel->RenderLoadState(AbstractLeaderboardPanel::Type::UserHeader);
    }
    if (const ViewModelPtr footer = _activePlayerBottomPanelViewModel)
        footer->Hide();
    if (Engine::RichText* noPlayers = _noPlayersText.Get())
        noPlayers->node()->SetActive(true);
}

// Matches by pointer like Render; a record that is null or not in the list gives -1, which scrolls
// to the first row.
void LeaderboardScroller::ScrollToPlayer(const RenderDataPtr& record,
                                         const std::vector<RenderDataPtr>& records) {
    int32_t index = -1;
    for (size_t k = 0; k < records.size(); ++k)
        if (record && records[k] == record)
            index = int32_t(k);
    ScrollToPlayer(index, int32_t(records.size()));
}

void LeaderboardScroller::ScrollToPlayer(int32_t index, int32_t count) {
    _lastScrollIndex = index;
    Engine::ScrollRect* scroll = _scrollRect.Get();
    LeaderboardVirtualList* list = _virtualVerticalLayoutGroup.Get();
    // The count check also protects the clamp below, whose bounds would be reversed for an empty
    // list.
    if (scroll == nullptr || list == nullptr || count <= 0)
        return;
    // Without the player's row the list shows its top.
    const int32_t row = std::clamp(index, 0, count - 1);
    const Engine::RectTransform* content = Engine::RectTransform::Of(list->node());
    if (content == nullptr)
        return;
    // The row's centre, from the list's own layout (rows are laid out evenly from the top).
    const Engine::Rect world = content->WorldBounds();
    const float scale = content->rect().height > 0 ? world.height / content->rect().height : 1.0f;
    // Computed from the layout rather than read from a node, because a row far from the view has
    // none. With top padding 5, height 177 and spacing 10, row 2 has its centre at 5 + 2 * 187 +
    // 88.5 = 467.5 below the content's top.
    const float fromTop =
        float(list->paddingTop) + float(row) * (list->_rowHeight + list->spacing) + list->_rowHeight / 2;
    const Engine::Vector3 centre{world.x + world.width / 2, world.y + world.height - fromTop * scale, 0};
    // An earlier scroll still running would pull the same content towards its old target.
    if (_scrollRoutine)
        StopRoutine(_scrollRoutine);
    _scrollRoutine = StartRoutine(ScrollRectUtility::ScrollToCenter(
        scroll, Engine::AnimationCurve::Linear(0, 0, 1, 1), centre, nullptr));
}

// Updates the header and footer at once. List rows keep the state they were made with until the
// next Render.
void LeaderboardScroller::EnableActivePlayerPanelRewardButton(bool enable) {
    _enableActivePlayerPanelRewardButton = enable;
    if (const ViewModelPtr header = _activePlayerTopPanelViewModel)
        header->EnableSecondaryButton(CanEnableSecondaryButton(header));
    if (const ViewModelPtr footer = _activePlayerBottomPanelViewModel)
        footer->EnableSecondaryButton(CanEnableSecondaryButton(footer));
}

void LeaderboardScroller::UpdateLocalization(const std::string& noPlayersText) {
    if (Engine::RichText* text = _noPlayersText.Get())
        text->SetText(noPlayersText);
}

// Uses the position stored by the last Render; if the player was not among its records, the index
// is -1 and the list goes to its top.
void LeaderboardScroller::HandleScrollToPanelClicked() {
    ScrollToPlayer(_cachedActivePlayerIndex, _cachedListSize);
}

void LeaderboardScroller::HandlePanelRewardButtonClicked(const LeaderboardEntryRenderData& record) {
    GameScreenManager* screens = LeaderboardUiSources::Get().Screens();
    if (screens == nullptr) {
        Debug::LogError("#Leaderboards# No screen manager to open the rewards dialog.");
        return;
    }
    // Copied out first, so that the dialog callback holds a plain number and not a reference to
    // the record.
    const int32_t placement = record.tierPlacement();
    screens->ShowDialogSync<LeaderboardRewardsDialog>(LeaderboardRewardsDialog::kLookupKey, true, true,
                                                      [placement](LeaderboardRewardsDialog* dialog) {
                                                          if (dialog != nullptr)
                                                              dialog->Setup(placement);
                                                      });
}

// --- the chooser -----------------------------------------------------------------------------------

void LeaderboardPanelChooser::SetDataContext(const ViewModelPtr& data) {
    if (!data)
        return;
    const RenderDataPtr& record = data->leaderboardEntryRenderData();
    // An entry without a record is treated as one of the global event.
    const LeaderboardType type = record ? record->leaderboardType() : LeaderboardType::GlobalEvent;
    // Rebuilds on a change of type or when the panel has been destroyed. On the first call there
    // is no choice yet, so children already under the node are removed as well.
    if (!_currentChoice || _currentChoice->leaderboardType != type || !_currentChoice->leaderboardPanel) {
        for (Engine::Node* child : node()->children())
            Engine::Node::Destroy(child);
        _currentChoice.reset();
    }
    if (!_currentChoice) {
        // Only the first entry for the type is tried. If its blueprint or panel is missing, the
        // choice stays empty, the error below is logged, and the next call starts over.
        for (PanelChoice& choice : _panelChoices) {
            if (choice.leaderboardType != int32_t(type))
                continue;
            const std::shared_ptr<Engine::Blueprint> blueprint = choice.leaderboardPanel.asset();
            Engine::Node* made = blueprint ? Engine::Documents::Instantiate(*blueprint, node()) : nullptr;
            AbstractLeaderboardPanel* panel =
                made != nullptr ? made->GetComponent<AbstractLeaderboardPanel>() : nullptr;
            if (panel != nullptr)
                _currentChoice = CurrentChoice{type, Engine::Ref<AbstractLeaderboardPanel>(panel)};
            break;
        }
        if (!_currentChoice) {
            Debug::LogErrorFormat("#Leaderboards# No leaderboard panel for board type {0}.", int32_t(type));
            return;
        }
    }
    _currentChoice->leaderboardPanel->RenderEntry(data, AbstractLeaderboardPanel::Type::PlayerList);
}

// --- registration ----------------------------------------------------------------------------------

void LeaderboardVirtualList::RegisterType() {
    using F = Engine::Fields;
    using L = LeaderboardVirtualList;
    F::Register<L, Engine::SerializableComponent>(
        "LeaderboardVirtualList",
        {F::Field("_rowTemplate", &L::_rowTemplate), F::Field("_viewport", &L::_viewport),
         F::Field("_rowHeight", &L::_rowHeight, 167.0f), F::Field("spacing", &L::spacing),
         F::Field("paddingLeft", &L::paddingLeft), F::Field("paddingRight", &L::paddingRight),
         F::Field("paddingTop", &L::paddingTop), F::Field("paddingBottom", &L::paddingBottom)});
}

void LeaderboardScroller::RegisterType() {
    using F = Engine::Fields;
    using S = LeaderboardScroller;
    // Covers just the references set in the blueprint; the panels, view models, subscriptions and
    // cached indices are runtime state and stay out.
    F::Register<S, Engine::SerializableComponent>(
        "LeaderboardScroller", {F::Field("_leaderboardPanelBlueprint", &S::_leaderboardPanelBlueprint),
                                F::Field("_playerTopPanelContainer", &S::_playerTopPanelContainer),
                                F::Field("_playerBottomPanelContainer", &S::_playerBottomPanelContainer),
                                F::Field("_noPlayersText", &S::_noPlayersText),
                                F::Field("_virtualVerticalLayoutGroup", &S::_virtualVerticalLayoutGroup),
                                F::Field("_scrollRect", &S::_scrollRect)});
}

void LeaderboardPanelChooser::RegisterType() {
    using F = Engine::Fields;
    using C = LeaderboardPanelChooser;
    // The element type is registered ahead of the component whose `_panelChoices` holds it. The
    // board type is stored as an int32_t, hence the casts here and in SetDataContext.
    F::Register<PanelChoice>(
        "LeaderboardPanelChooser.PanelChoice",
        {F::Field("leaderboardType", &PanelChoice::leaderboardType, int32_t(LeaderboardType::GlobalEvent)),
         F::Field("leaderboardPanel", &PanelChoice::leaderboardPanel)});
    F::Register<C, Engine::SerializableComponent>("LeaderboardPanelChooser",
                                                  {F::Field("_panelChoices", &C::_panelChoices)});
}

}  // namespace Leaderboards
