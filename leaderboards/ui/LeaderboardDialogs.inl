// ShowLeaderboardDialog: included by LeaderboardDialogs.h.

#include "core/Debug.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "ui/GameScreenManager.h"

namespace Leaderboards {

template <class T>
void AbstractLeaderboardDialog::ShowLeaderboardDialog(const char* lookupKey, std::function<void()> onClose) {
    GameScreenManager* screens = LeaderboardUiSources::Get().Screens();
    if (screens == nullptr) {
        Moorfield::Core::Debug::LogErrorFormat("#Leaderboards# No screen manager to open {0}.", lookupKey);
        return;
    }
    if (T* open = screens->GetDialog<T>()) {
        AddCloseCallback(open, std::move(onClose));
        return;
    }
    screens->ShowDialogAsync<T>(lookupKey, false, false, [onClose = std::move(onClose)](T* dialog) {
        if (dialog == nullptr)
            return;
        AddCloseCallback(dialog, onClose);
        dialog->Setup();
    });
}

}  // namespace Leaderboards
