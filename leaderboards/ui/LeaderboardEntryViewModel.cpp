/*
 * Implements a row's state changes and clicks: the hide and enable methods store a flag and then
 * raise the matching event, while the click methods hand the current record to their subscribers.
 */
#include "leaderboards/ui/LeaderboardEntryViewModel.h"

namespace Leaderboards {

// Each raise holds the view model: a handler may drop the last other owner.

void LeaderboardEntryViewModel::Hide() {
    const auto self = weak_from_this().lock();
    // Stored before the raise, because handlers read the flag back through isHidden.
    _isHidden = true;
    _onHideStatusChanged.Invoke();
}

void LeaderboardEntryViewModel::Show() {
    const auto self = weak_from_this().lock();
    _isHidden = false;
    _onHideStatusChanged.Invoke();
}

void LeaderboardEntryViewModel::EnablePrimaryButton(bool enable) {
    const auto self = weak_from_this().lock();
    _isPrimaryButtonEnabled = enable;
    _onPrimaryButtonStateChanged.Invoke();
}

void LeaderboardEntryViewModel::EnableSecondaryButton(bool enable) {
    const auto self = weak_from_this().lock();
    _isSecondaryButtonEnabled = enable;
    _onSecondaryButtonStateChanged.Invoke();
}

void LeaderboardEntryViewModel::InvokePrimaryButtonClicked() {
    const auto self = weak_from_this().lock();
    // The copy keeps the record alive while handlers run, even if one replaces it through
    // SetLeaderboardEntryRenderData. Without a record the click is dropped.
    const RenderDataPtr data = _renderData;
    if (data)
        _onPrimaryButtonClicked.Invoke(*data);
}

void LeaderboardEntryViewModel::InvokeSecondaryButtonClicked() {
    const auto self = weak_from_this().lock();
    const RenderDataPtr data = _renderData;
    if (data)
        _onSecondaryButtonClicked.Invoke(*data);
}

void LeaderboardEntryViewModel::ShowLoadingDisplay() {
    const auto self = weak_from_this().lock();
    _onLoadStarted.Invoke();
}

}  // namespace Leaderboards
