#pragma once
// The observable object behind one leaderboard row: its render record, its two
// buttons (the row itself, and the reward button) with whether each is
// enabled, the loading display and whether the row is hidden. The panel that
// draws the row subscribes to it; the scroller and the dialogs drive it.
// ILeaderboardView is what the dialogs and the scroller know of a board's view.
//
// Handlers may destroy the panel or the dialog that subscribed: each event is
// raised from a copy of the subscriber list and the view model is held by
// whoever raises it.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/Event.h"
#include "leaderboards/LeaderboardFramework.h"
#include "leaderboards/ui/LeaderboardEntryRenderData.h"

namespace Leaderboards {

class IHideable {
public:
    virtual ~IHideable() = default;
    virtual bool isHidden() const = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

class ILeaderboardEntryViewModel : public IHideable {
public:
    using ButtonEvent = Engine::Event<const LeaderboardEntryRenderData&>;

    virtual ButtonEvent& onPrimaryButtonClicked() = 0;
    virtual ButtonEvent& onSecondaryButtonClicked() = 0;
    virtual Engine::Event<>& onLoadStarted() = 0;
    virtual Engine::Event<>& onPrimaryButtonStateChanged() = 0;
    virtual Engine::Event<>& onSecondaryButtonStateChanged() = 0;
    virtual Engine::Event<>& onHideStatusChanged() = 0;
    virtual const RenderDataPtr& leaderboardEntryRenderData() const = 0;
    virtual void EnablePrimaryButton(bool enable) = 0;
    virtual void EnableSecondaryButton(bool enable) = 0;
    virtual bool IsPrimaryButtonEnabled() const = 0;
    virtual bool IsSecondaryButtonEnabled() const = 0;
    virtual void InvokePrimaryButtonClicked() = 0;
    virtual void InvokeSecondaryButtonClicked() = 0;
    virtual void ShowLoadingDisplay() = 0;
};

using ViewModelPtr = std::shared_ptr<ILeaderboardEntryViewModel>;

class ILeaderboardView {
public:
    using ErrorListener = std::function<void(const LeaderboardServiceError&)>;

    virtual ~ILeaderboardView() = default;
    // Returns a key for RemoveErrorListener.
    virtual int AddErrorListener(ErrorListener listener) = 0;
    virtual void RemoveErrorListener(int key) = 0;
    virtual void ClearLeaderboardCaches() = 0;
    virtual void Load() = 0;
    virtual void Reset() = 0;
    virtual void RefreshEventProgress(bool flag) = 0;
    virtual bool isLoaded() const = 0;
};

// A row of the leaderboards' virtual list: it draws the view model it is given.
class ILeaderboardListRow {
public:
    virtual ~ILeaderboardListRow() = default;
    virtual void SetDataContext(const ViewModelPtr& data) = 0;
};

class LeaderboardEntryViewModel final : public ILeaderboardEntryViewModel,
                                        public std::enable_shared_from_this<LeaderboardEntryViewModel> {
public:
    explicit LeaderboardEntryViewModel(RenderDataPtr renderData) : _renderData(std::move(renderData)) {}

    ButtonEvent& onPrimaryButtonClicked() override { return _onPrimaryButtonClicked; }
    ButtonEvent& onSecondaryButtonClicked() override { return _onSecondaryButtonClicked; }
    Engine::Event<>& onLoadStarted() override { return _onLoadStarted; }
    Engine::Event<>& onPrimaryButtonStateChanged() override { return _onPrimaryButtonStateChanged; }
    Engine::Event<>& onSecondaryButtonStateChanged() override { return _onSecondaryButtonStateChanged; }
    Engine::Event<>& onHideStatusChanged() override { return _onHideStatusChanged; }

    const RenderDataPtr& leaderboardEntryRenderData() const override { return _renderData; }
    void SetLeaderboardEntryRenderData(RenderDataPtr data) { _renderData = std::move(data); }

    bool isHidden() const override { return _isHidden; }
    void Hide() override;
    void Show() override;

    void EnablePrimaryButton(bool enable) override;
    void EnableSecondaryButton(bool enable) override;
    bool IsPrimaryButtonEnabled() const override { return _isPrimaryButtonEnabled; }
    bool IsSecondaryButtonEnabled() const override { return _isSecondaryButtonEnabled; }
    void InvokePrimaryButtonClicked() override;
    void InvokeSecondaryButtonClicked() override;
    void ShowLoadingDisplay() override;

private:
    ButtonEvent _onPrimaryButtonClicked;
    ButtonEvent _onSecondaryButtonClicked;
    Engine::Event<> _onLoadStarted;
    Engine::Event<> _onPrimaryButtonStateChanged;
    Engine::Event<> _onSecondaryButtonStateChanged;
    Engine::Event<> _onHideStatusChanged;
    RenderDataPtr _renderData;
    bool _isHidden = false;
    bool _isPrimaryButtonEnabled = false;
    bool _isSecondaryButtonEnabled = false;
};

}  // namespace Leaderboards
