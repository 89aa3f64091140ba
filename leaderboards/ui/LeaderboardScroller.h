#pragma once
// The list part of every leaderboard view.
//
// - LeaderboardVirtualList: a vertical list of view models whose rows are
//   copies of one row template, made only for the rows inside the viewport
//   (and one row either side) and reused as the list scrolls. Rows are laid
//   out evenly (row height, spacing, padding), so the list's height and the
//   place of any row are known without making it. Each row's component that
//   implements ILeaderboardListRow gets its view model (SetDataContext).
// - LeaderboardScroller: the list, the player's own row above it (header,
//   shown with an empty board) and below it (footer, shown while the list
//   overflows the view; a tap on it scrolls to the player), the empty-board
//   text, and the rows' reward buttons, which open the rewards dialog.
// - LeaderboardPanelChooser: a list row that shows the panel made for the
//   entry's board type, replacing it when a row of another type comes.
//
// Threading: main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Fields.h"
#include "engine/Routine.h"
#include "leaderboards/ui/LeaderboardEntryViewModel.h"
#include "leaderboards/ui/LeaderboardPanels.h"

namespace Engine {
class RectTransform;
class RichText;
class ScrollRect;
}  // namespace Engine

namespace Leaderboards {

class LeaderboardVirtualList : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    // An inactive node copied for each shown row.
    Engine::NodeReference _rowTemplate;
    // The visible part (the scroll view's viewport); the parent's rectangle without one.
    Engine::ComponentReference<Engine::RectTransform> _viewport;
    float _rowHeight = 167;
    float spacing = 0;
    int32_t paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    LeaderboardVirtualList() { SetLateUpdateEnabled(true); }

    void SetPadding(int32_t left, int32_t right, int32_t top, int32_t bottom);
    void AddItem(ViewModelPtr item);
    void ClearItems();
    const std::vector<ViewModelPtr>& items() const { return _items; }
    // The height that holds every row with its padding and spacing.
    float minHeight() const;
    // Brings the shown rows in line with the items and the scroll position.
    void Refresh();
    // The row made for item `index`; null while it is not shown.
    Engine::Node* RowOf(size_t index) const;
    std::vector<size_t> shownRows() const;

    static void RegisterType();

protected:
    void LateUpdate() override { Refresh(); }
    void OnDestroy() override;

private:
    Engine::Node* TakeRow();
    void Bind(Engine::Node* row, size_t index);

    std::vector<ViewModelPtr> _items;
    std::map<size_t, Engine::Ref<Engine::Node>> _shown;
    std::vector<Engine::Ref<Engine::Node>> _spare;
    size_t _firstShown = 1, _endShown = 0;
    float _lastOffset = -1, _lastViewHeight = -1;
    bool _dirty = true;
};

class LeaderboardScroller : public Engine::SerializableComponent {
public:
    struct LocalizationParameters {
        explicit LocalizationParameters(std::string noPlayersText = {})
            : noPlayers(std::move(noPlayersText)) {}
        std::string noPlayers;
    };

    // --- set in the blueprint ---
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _leaderboardPanelBlueprint;
    Engine::NodeReference _playerTopPanelContainer;
    Engine::NodeReference _playerBottomPanelContainer;
    Engine::ComponentReference<Engine::RichText> _noPlayersText;
    Engine::ComponentReference<LeaderboardVirtualList> _virtualVerticalLayoutGroup;
    Engine::ComponentReference<Engine::ScrollRect> _scrollRect;

    void Render(const RenderDataPtr& activeRecord, const std::vector<RenderDataPtr>& records,
                const std::string& noPlayersText, bool enabled);
    void Clear();
    void ScrollToPlayer(const RenderDataPtr& record, const std::vector<RenderDataPtr>& records);
    void ScrollToPlayer(int32_t index, int32_t count);
    void EnableActivePlayerPanelRewardButton(bool enable);
    void UpdateLocalization(const std::string& noPlayersText);

    AbstractLeaderboardPanel* headerPanel() const { return _activePlayerTopPanel.Get(); }
    AbstractLeaderboardPanel* footerPanel() const { return _activePlayerBottomPanel.Get(); }
    const ViewModelPtr& headerViewModel() const { return _activePlayerTopPanelViewModel; }
    const ViewModelPtr& footerViewModel() const { return _activePlayerBottomPanelViewModel; }
    int32_t cachedActivePlayerIndex() const { return _cachedActivePlayerIndex; }
    int32_t cachedListSize() const { return _cachedListSize; }
    // The index the last scroll went to (-2 before any).
    int32_t lastScrollIndex() const { return _lastScrollIndex; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool CanEnableSecondaryButton(const ViewModelPtr& viewModel) const;
    bool CanShowBottomPanel() const;
    void RenderPlayerPanels(const RenderDataPtr& activeRecord, bool hasRecords, bool enabled);
    AbstractLeaderboardPanel* MakePanel(Engine::Node* container);
    ViewModelPtr MakeViewModel(const RenderDataPtr& record, bool rewardHandler);
    void HandlePanelRewardButtonClicked(const LeaderboardEntryRenderData& record);
    void HandleScrollToPanelClicked();

    int32_t _cachedActivePlayerIndex = 0;
    int32_t _cachedListSize = 0;
    int32_t _lastScrollIndex = -2;
    Engine::Ref<AbstractLeaderboardPanel> _activePlayerTopPanel;
    ViewModelPtr _activePlayerTopPanelViewModel;
    Engine::Ref<AbstractLeaderboardPanel> _activePlayerBottomPanel;
    ViewModelPtr _activePlayerBottomPanelViewModel;
    bool _enableActivePlayerPanelRewardButton = false;
    std::vector<Engine::Subscription> _headerSubscriptions, _footerSubscriptions, _listSubscriptions;
    Engine::RoutineHandle _scrollRoutine;
};

class LeaderboardPanelChooser : public Engine::SerializableComponent, public ILeaderboardListRow {
public:
    class PanelChoice : public Engine::Record {
    public:
        PanelChoice() = default;
        int32_t leaderboardType = int32_t(LeaderboardType::GlobalEvent);
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint leaderboardPanel;
    };
    struct CurrentChoice {
        LeaderboardType leaderboardType;
        Engine::Ref<AbstractLeaderboardPanel> leaderboardPanel;
    };

    // --- set in the blueprint ---
    std::vector<PanelChoice> _panelChoices;

    void SetDataContext(const ViewModelPtr& data) override;
    AbstractLeaderboardPanel* currentPanel() const {
        return _currentChoice ? _currentChoice->leaderboardPanel.Get() : nullptr;
    }

    static void RegisterType();

private:
    std::optional<CurrentChoice> _currentChoice;
};

}  // namespace Leaderboards
